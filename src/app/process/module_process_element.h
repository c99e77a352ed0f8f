#pragma once

#include "app/process/process_box.h"
#include "base/ref.h"
#include "models/document/document.h"

namespace quorvik::app {

/// The box of a module: another project brought into this one, joined by arrows to the processes its inbound and
/// outbound mappings name. Its place is kept on the flow it was put beside, as "moduleX" and "moduleY". It has no
/// menu and takes no part in a selection.
class ModuleProcessElement : public ProcessBox
{
    Q_OBJECT

public:
    ModuleProcessElement(models::Module& module, const ProductionStyle::ColorStyle& style, ProcessPane& parent);

    Ref<models::Module> MyModule;
    /// The flow that keeps the box's place; none until the pane has placed the box.
    Ptr<models::ProductionProcess> ConnectProductionProcess;

    void SetPlace(double x, double y);
    void ReloadProductname();
    const QString& TextToolTip() const { return _toolTip; }

    void ModuleProcess_ManipulationDelta(QPointF delta);
    void ModuleProcess_ManipulationCompleted();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void makeActive(ProjectPane& pane) override;
    void completeDrag() override { ModuleProcess_ManipulationCompleted(); }

private:
    void measure();

    QString _moduleName;
    QString _projectName;
    QString _toolTip;
};

/// The tooltip of a module box: each inbound or outbound process mapping as "Type:…", "In : …", "Out : …" and an
/// empty line, the processes written as project, flow and process names joined by dots.
QString ModuleToolTip(const models::Module& module);

} // namespace quorvik::app
