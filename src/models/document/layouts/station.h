/*
 * Holds a station's place, size, capacities and failure data together with its ports and
 * hyperlinks. Changes to the port list come back to the station, which numbers the ports; a port
 * in turn reaches the layout through its station. The working hour group can be set as an object
 * or as an index, both kept in one link.
 */
#pragma once

#include "models/document/core/hyperlink.h"
#include "models/document/layouts/port.h"

namespace quorvik::models {

// A declaration is enough for the pointers and the link below; station.cpp includes the full type,
// which it needs to read the group's Index.
class WorkingHourGroup;

/// A machine, bench or store on a layout.
class Station : public PlacementBase
{
public:
    Station();
    explicit Station(const OptionalText& name, const OptionalText& desc = {});
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The id built from the position, by which a file names the station: "Hall:3".
    OptionalText Gid() const;

    // Null while the station is on no layout, in which case Gid is absent.
    Ptr<Layout> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<Layout> parent);
    double X() const { return _x; }
    void SetX(double x) { _x = x; }
    double Y() const { return _y; }
    void SetY(double y) { _y = y; }
    /// The horizontal extent.
    double H() const { return _h; }
    void SetH(double h) { _h = h; }
    /// The vertical extent.
    double V() const { return _v; }
    void SetV(double v) { _v = v; }
    const OptionalText& Desc() const { return _desc; }
    // Stores the text as given: an empty one stays empty, whereas the constructor turns it into an
    // absent one.
    void SetDesc(OptionalText desc) { _desc = std::move(desc); }
    std::optional<int> Parallel() const { return _parallel; }
    void SetParallel(std::optional<int> parallel) { _parallel = parallel; }
    // Within the class the plain name means this method, so the type has to be written with
    // models:: in front.
    Ptr<models::WorkingHourGroup> WorkingHourGroup() const { return _workingHourGroup.Get(); }
    void SetWorkingHourGroup(Ptr<models::WorkingHourGroup> workingHourGroup);
    // For a linked group this is its Index, which dates from the last write and is -1 before the
    // first.
    int WorkingHourGroupIndex() const;
    void SetWorkingHourGroupIndex(int index) { _workingHourGroup.Store(index); }

    /// Absent capacities are unlimited.
    std::optional<int> TotalBufferSize() const { return _totalBufferSize; }
    void SetTotalBufferSize(std::optional<int> totalBufferSize) { _totalBufferSize = totalBufferSize; }
    std::optional<int> InputBufferSize() const { return _inputBufferSize; }
    void SetInputBufferSize(std::optional<int> inputBufferSize) { _inputBufferSize = inputBufferSize; }
    std::optional<int> OutputBufferSize() const { return _outputBufferSize; }
    void SetOutputBufferSize(std::optional<int> outputBufferSize) { _outputBufferSize = outputBufferSize; }

    /// The mean time between failures, as the user wrote it.
    const OptionalText& MTBF() const { return _mtbf; }
    void SetMTBF(OptionalText mtbf) { _mtbf = std::move(mtbf); }
    /// The mean time to repair, as the user wrote it.
    const OptionalText& MTTR() const { return _mttr; }
    void SetMTTR(OptionalText mttr) { _mttr = std::move(mttr); }

    ObjectList<Port>& Ports() { return _ports; }
    const ObjectList<Port>& Ports() const { return _ports; }
    ObjectList<Hyperlink>& Hyperlinks() { return _hyperlinks; }
    const ObjectList<Hyperlink>& Hyperlinks() const { return _hyperlinks; }

private:
    // Attached to _ports by the default constructor, which any further constructor must therefore
    // delegate to.
    void Ports_CollectionChanged(const ObjectChange<Port>& change);

    // The counter behind the ports' Idx. Gid uses the position in _ports instead, so the two can
    // differ.
    int _portIdx = 0;
    // Weak, so that a station does not keep its layout alive.
    WeakRef<Layout> _parent;
    double _x = 0;
    double _y = 0;
    double _h = 0;
    double _v = 0;
    OptionalText _desc;
    std::optional<int> _parallel;
    StrongLink<models::WorkingHourGroup, int> _workingHourGroup;
    std::optional<int> _totalBufferSize;
    std::optional<int> _inputBufferSize;
    std::optional<int> _outputBufferSize;
    OptionalText _mtbf;
    OptionalText _mttr;
    ObjectList<Port> _ports;
    ObjectList<Hyperlink> _hyperlinks;
};

} // namespace quorvik::models
