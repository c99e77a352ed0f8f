#pragma once

#include "app/controls/floating_content.h"
#include "base/ref.h"

#include <QFont>
#include <QPointer>

namespace quorvik::models {
class Module;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class OutlineTextBlock;

/// The box of a module on the floor: the size of the layout the module stands for, at the module's position, with
/// the module's name. It takes no pointer input and writes nothing back; it keeps its place until the pane rebuilds.
class ModuleElement : public FloatingContent
{
    Q_OBJECT

public:
    /// The size of the name at font height 1.
    static constexpr double DefaultFontSize = 12.0;

    ModuleElement(Ref<models::Module> module, LayoutPane* pane);
    ~ModuleElement() override;

    const Ref<models::Module>& MyModule() const { return _module; }
    LayoutPane* MyParent() const;
    /// True until the first load has filled the texts.
    bool IsNew() const { return _isNew; }
    OutlineTextBlock* DisplayName() const { return _displayName; }
    /// The name as plain text, in the box's corner.
    const QString& ModuleName() const { return _moduleName; }
    /// The name as the corner shows it, shortened with an ellipsis to the box's width.
    QString CornerName() const;

    /// Fills the name and its size, once; a later rename shows after the pane rebuilds.
    void ModuleElement_Loaded();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    static QFont cornerFont();
    void layOutTexts();

    Ref<models::Module> _module;
    QPointer<LayoutPane> _parent;
    bool _isNew = true;
    OutlineTextBlock* _displayName = nullptr;
    QString _moduleName;
};

} // namespace quorvik::app
