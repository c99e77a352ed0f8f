#pragma once

#include "base/signal.h"
#include "models/document/core/document_object.h"

namespace quorvik::models {

/// The background picture of a layout.
class ImageInfo : public DocumentObject
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// Raised by every SetData.
    Signal<> DataUpdated;

    /// The id under which the service stores the picture.
    int Id() const { return _id; }
    void SetId(int id) { _id = id; }
    double Left() const { return _left; }
    void SetLeft(double left) { _left = left; }
    double Top() const { return _top; }
    void SetTop(double top) { _top = top; }
    /// The scale between pixels and metres.
    double PixelMeter() const { return _pixelMeter; }
    void SetPixelMeter(double pixelMeter) { _pixelMeter = pixelMeter; }
    double Opacity() const { return _opacity; }
    void SetOpacity(double opacity) { _opacity = opacity; }
    const std::optional<Bytes>& Data() const { return _data; }
    void SetData(const std::optional<Bytes>& data);

private:
    int _id = 0;
    double _left = 0;
    double _top = 0;
    double _pixelMeter = 0;
    double _opacity = 0;
    std::optional<Bytes> _data;
};

} // namespace quorvik::models
