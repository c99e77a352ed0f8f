#pragma once

#include "models/document/core/extended_values.h"
#include "models/document/core/hyperlink.h"
#include "models/document/processes/in_out.h"

namespace quorvik::models {

class ProductionProcess;

/// One step of a process flow.
///
/// An individual process is the variant of an ordinary one, its base, for a single product. It has a Product and
/// an Index but no name, and follows the links of its base.
class Process : public DocumentObject, public Extensible
{
public:
    Process();
    explicit Process(const OptionalText& name, const OptionalText& desc = {});
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The running number of an ordinary process in its flow.
    int Idx() const { return _idx; }
    void SetIdx(int idx) { _idx = idx; }
    Ptr<ProductionProcess> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<ProductionProcess> parent);
    /// The position of an individual process's base.
    std::optional<int> Index() const { return _index; }
    void SetIndex(std::optional<int> index) { _index = index; }
    Ptr<models::Product> Product() const { return _product.Get(); }
    void SetProduct(Ptr<models::Product> product);
    std::optional<int> ProductIndex() const;
    void SetProductIndex(std::optional<int> index) { _product.Store(index); }

    /// The base of an individual process; an ordinary process itself.
    Ptr<Process> Original();
    Ptr<const Process> Original() const;
    /// The flow's name and the running number of Original: "Flow:2". Absent outside a named flow.
    OptionalText Id() const;
    /// Like Id with the position of Original; files name the process by it.
    OptionalText Gid() const;
    /// The project at the end of the chain of owners, if it is complete.
    Ptr<Project> OwningProject() const;

    /// Trimmed; a blank name is refused.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    const OptionalText& Desc() const { return _desc; }
    void SetDesc(OptionalText desc) { _desc = std::move(desc); }
    double X() const { return _x; }
    void SetX(double x) { _x = x; }
    double Y() const { return _y; }
    void SetY(double y) { _y = y; }
    double Worktime() const { return _worktime; }
    void SetWorktime(double worktime) { _worktime = worktime; }
    double Setup() const { return _setup; }
    void SetSetup(double setup) { _setup = setup; }
    /// Describes work that recurs every so many cycles; the converter reads it.
    const OptionalText& Frequency() const { return _frequency; }
    void SetFrequency(OptionalText frequency) { _frequency = std::move(frequency); }
    const OptionalText& InputProcess() const { return _inputProcess; }
    void SetInputProcess(OptionalText inputProcess) { _inputProcess = std::move(inputProcess); }
    const OptionalText& OutputProcess() const { return _outputProcess; }
    void SetOutputProcess(OptionalText outputProcess) { _outputProcess = std::move(outputProcess); }
    std::optional<bool> Disabled() const { return _disabled; }
    void SetDisabled(std::optional<bool> disabled) { _disabled = disabled; }

    ObjectList<InOut>& Inputs() { return _inputs; }
    const ObjectList<InOut>& Inputs() const { return _inputs; }
    ObjectList<InOut>& Outputs() { return _outputs; }
    const ObjectList<InOut>& Outputs() const { return _outputs; }
    ObjectList<Hyperlink>& Hyperlinks() { return _hyperlinks; }
    const ObjectList<Hyperlink>& Hyperlinks() const { return _hyperlinks; }
    /// The inputs followed by the outputs.
    List<Ref<InOut>> Lines() const;

    /// Links this process to `item` and returns the output that does it. Only a final process can feed another flow.
    Ref<InOut> Connect(Ptr<Process> item);
    /// Removes the link to `item`; false when there is none.
    bool Disconnect(Ptr<Process> item);

    /// Whether the process puts out the finished product.
    bool IsFinal() const;
    void SetIsFinal(bool isFinal);
    /// How many products one cycle finishes; -1 when the process is not final.
    int GetFinalProduction() const;
    /// False when the process has no final material with a production.
    bool SetFinalProduction(int production);

    /// The individual processes of this process, in list order.
    List<Ref<Process>> Individuals() const;
    /// Makes the individual process for `product`.
    Ref<Process> Add(Ptr<models::Product> product);
    /// The individual process for `product`, if any.
    Ref<Process> Get(Ptr<models::Product> product) const;
    /// Gives this individual process another product.
    void Change(Ptr<models::Product> product);
    /// Removes the individual process for `product`.
    bool Remove(Ptr<models::Product> product);

private:
    void checkInOuts(const ObjectChange<InOut>& change) const;
    void InOuts_CollectionChanged(const ObjectChange<InOut>& change);
    void requireOrdinary() const;

    int _idx = 0;
    WeakRef<ProductionProcess> _parent;
    std::optional<int> _index;
    StrongLink<models::Product, std::optional<int>> _product;
    OptionalText _name;
    OptionalText _desc;
    double _x = 0;
    double _y = 0;
    double _worktime = 0;
    double _setup = 0;
    OptionalText _frequency;
    OptionalText _inputProcess;
    OptionalText _outputProcess;
    std::optional<bool> _disabled;
    ObjectList<InOut> _inputs;
    ObjectList<InOut> _outputs;
    ObjectList<Hyperlink> _hyperlinks;
};

} // namespace quorvik::models
