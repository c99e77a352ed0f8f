#pragma once

#include "app/controls/dialog_bases.h"
#include "base/ptr.h"

#include <QCoro/QCoroTask>
#include <QImage>

#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace quorvik::models {
class ImageInfo;
class Layout;
} // namespace quorvik::models

namespace quorvik::app {

class ProjectPane;

/// Sets the picture behind a floor: chooses the file, which is kept as PNG, and edits its scale (picture pixels per
/// unit of length), its offsets and its opacity, or removes it. Every change goes into the layout at once and is
/// announced with OnChangeBackground; there is no apply or cancel.
class LayoutBackgroundDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    static constexpr int RATIO_DECIMALS = 2;
    static constexpr double RATIO_SMALE_CHANGE = 0.05;
    static constexpr double RATIO_MINIMUM = 1.0;
    static constexpr double RATIO_MAXIMUN = 1279.0;
    static constexpr int LEFT_DECIMALS = 1;
    static constexpr double LEFT_SMALE_CHANGE = 0.1;
    static constexpr double LEFT_MINIMUM = -1279.0;
    static constexpr double LEFT_MAXIMUN = 1279.0;
    static constexpr int UPPER_DECIMALS = 1;
    static constexpr double UPPER_SMALE_CHANGE = 0.1;
    static constexpr double UPPER_MINIMUM = -1279.0;
    static constexpr double UPPER_MAXIMUN = 1279.0;
    /// The opacity of a new picture.
    static constexpr double NEW_OPACITY = 0.5;

    explicit LayoutBackgroundDialog(QWidget* pane);
    ~LayoutBackgroundDialog() override;

    /// Shows the picture of the layout; without one only the choice of a picture is enabled.
    void Show(Ptr<models::Layout> layout);
    /// Hides the dialog; everything has been written already.
    void CloseWindow();

    Ptr<models::Layout> MyLayout() const { return _layout; }

    void GetProperty(const models::ImageInfo& background);
    void SetProperty(models::ImageInfo& background);
    void EnableProperty(bool on);
    /// The pixels per unit of length at which a picture of that size fits the floor with its proportions kept;
    /// none when the floor's size is not two positive numbers.
    static std::optional<double> GetPixelMeter(const models::Layout& layout, QSize picture);
    /// Lets the user choose a picture; completes with it as PNG bytes, or with nothing when none was chosen or the
    /// file is no picture.
    QCoro::Task<std::optional<QByteArray>> GetImage();
    QCoro::Task<> BtnChange_Click();
    void BtnDelete_Click();

Q_SIGNALS:
    void OnChangeBackground();

private:
    QLineEdit* Ratio = nullptr;
    QToolButton* RatioUp = nullptr;
    QToolButton* RatioDown = nullptr;
    QLineEdit* LeftPosition = nullptr;
    QToolButton* LeftPositionUp = nullptr;
    QToolButton* LeftPositionDown = nullptr;
    QLineEdit* UpperPosition = nullptr;
    QToolButton* UpperPositionUp = nullptr;
    QToolButton* UpperPositionDown = nullptr;
    QSlider* Opacity = nullptr;
    QPushButton* BtnChange = nullptr;
    QPushButton* BtnDelete = nullptr;

    /// A number box with its limits and step buttons.
    struct Field
    {
        QLineEdit* box;
        int decimals;
        double step;
        double minimum;
        double maximum;
    };

    void buildForm();
    QLineEdit* addField(QGridLayout& grid, int row, const char* label, QToolButton*& up, QToolButton*& down);
    void wire(const Field& field, QToolButton* up, QToolButton* down);
    void step(const Field& field, bool up);
    void leave(const Field& field);
    void write(QLineEdit& box, double value, int decimals);
    /// Writes the fields into the layout's picture and announces it; nothing without a picture.
    void commit();

    Ptr<models::Layout> _layout;
    /// The picture chosen last.
    QImage softBitmap;
    bool _placed = false;
};

} // namespace quorvik::app
