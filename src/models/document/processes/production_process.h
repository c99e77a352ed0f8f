#pragma once

#include "base/date_time.h"
#include "models/document/processes/process.h"

namespace quorvik::models {

/// How a flow is shown in the process editor.
enum class VisibilityEx
{
    Hidden,
    Single,
    Expanded
};

/// The process flow by which a group of products is made.
class ProductionProcess : public DocumentObject, public Extensible
{
public:
    ProductionProcess();
    explicit ProductionProcess(const OptionalText& name, const OptionalText& desc = {});
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<Project> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<Project> parent);
    /// The id that the service gave.
    std::optional<int> Id() const { return _id; }
    void SetId(std::optional<int> id) { _id = id; }
    /// Trimmed; a blank name is refused.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    const OptionalText& Desc() const { return _desc; }
    void SetDesc(OptionalText desc) { _desc = std::move(desc); }

    /// Removing a process also removes its individual processes, the links to it and its activities.
    ObjectList<Process>& Processes() { return _processes; }
    const ObjectList<Process>& Processes() const { return _processes; }
    /// A product that is not yet a master product becomes one.
    ObjectList<Product>& Products() { return _products; }
    const ObjectList<Product>& Products() const { return _products; }
    /// The positions of Products in the master list when the project was last read or written.
    const List<int>& ProductIndexes() const { return _productIndexes; }
    void SetProductIndexes(List<int> productIndexes) { _productIndexes = std::move(productIndexes); }

    VisibilityEx Visibility() const { return _visibility; }
    void SetVisibility(VisibilityEx visibility) { _visibility = visibility; }
    int TabIndex() const { return _tabIndex; }
    void SetTabIndex(int tabIndex) { _tabIndex = tabIndex; }
    /// Visibility and TabIndex packed into one number.
    std::optional<int> VisibilityValue() const;
    void SetVisibilityValue(std::optional<int> packed);

    std::optional<std::int64_t> UpdatedLong() const { return _updatedLong; }
    void SetUpdatedLong(std::optional<std::int64_t> updatedLong) { _updatedLong = CheckedTicks(updatedLong); }
    DateTime Updated() const;

    /// The lines of all processes, in order.
    List<Ref<InOut>> Lines() const;

private:
    void checkProcesses(const ObjectChange<Process>& change) const;
    void Processes_CollectionChanged(const ObjectChange<Process>& change);
    void adopt(Process& process, int position);
    void release(Process& process, int position);
    void releaseAll(const List<Ref<Process>>& processes);
    void checkProducts(const ObjectChange<Product>& change);
    void Products_CollectionChanged(const ObjectChange<Product>& change);

    int _processIdx = 0;
    WeakRef<Project> _parent;
    std::optional<int> _id;
    OptionalText _name;
    OptionalText _desc;
    ObjectList<Process> _processes;
    ObjectList<Product> _products;
    List<int> _productIndexes;
    VisibilityEx _visibility = VisibilityEx::Expanded;
    int _tabIndex = -1;
    std::optional<std::int64_t> _updatedLong;
};

} // namespace quorvik::models
