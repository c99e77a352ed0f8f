/*
 * Shows a module as a dashed, half-transparent box with its name twice: centred in an outlined
 * text item and small in the top left corner. The constructor sizes the box from the module's
 * layout at the pane's pixel scale and then loads the texts, which happens only once. The pane
 * must exist at construction, since its scale is read directly.
 */
#include "app/layout/elements/module_element.h"

#include "app/controls/outline_text_block.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/layout_pane.h"
#include "models/document/document.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quorvik::app {
namespace {

using namespace ElementSupport;

const QColor MODULE_FILL(240, 244, 248, 160);
const QColor MODULE_BORDER(70, 110, 150);
const QColor MODULE_CORNER_TEXT(70, 90, 110);
constexpr double MODULE_BORDER_WIDTH = 1.5;
constexpr double CORNER_FONT_SIZE = 9;
constexpr double CORNER_MARGIN = 4;

/// One number of a layout's "W,H" size; anything that is not a number counts as 0.
double sizePiece(const QStringList& pieces, int index)
{
    // A size text without a comma has only one piece, so the height comes out as 0; a module
    // without a layout gets 0 for both.
    if (index >= pieces.size())
        return 0;
    bool ok = false;
    const double value = pieces[index].trimmed().toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

ModuleElement::ModuleElement(Ref<models::Module> module, LayoutPane* pane) : _module(std::move(module)), _parent(pane)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    _displayName = new OutlineTextBlock(this);
    _displayName->setAcceptedMouseButtons(Qt::NoButton);

    QStringList size;
    if (const Ptr<models::Layout> layout = _module->Layout())
        size = TextOf(layout->Size()).split(QLatin1Char(','));
    const double s = pane->PixelScale;
    // The layout's size is "width,height": the box is as wide as the module's floor and as high as it is deep.
    SetBox(s * _module->X(), s * _module->Y(), s * sizePiece(size, 0), s * sizePiece(size, 1));
    // Runs after SetBox, because centring the name needs H and V.
    ModuleElement_Loaded();
}

ModuleElement::~ModuleElement() = default;

LayoutPane* ModuleElement::MyParent() const
{
    return _parent.data();
}

void ModuleElement::ModuleElement_Loaded()
{
    if (!_isNew)
        return;
    _moduleName = TextOf(_module->Name());
    _displayName->SetText(_moduleName);
    _isNew = false;
    // The font size comes before the layout, which measures the text.
    _displayName->SetFontSize(FontFactorOf(_parent) * DefaultFontSize);
    layOutTexts();
}

void ModuleElement::layOutTexts()
{
    const QRectF label = _displayName->boundingRect();
    // The text's own rectangle need not start at 0, so its offset is taken back: in a box 100
    // wide, a label 44 wide with left -2 goes to 28 + 2 = 30.
    _displayName->setPos((H - label.width()) / 2 - label.left(), (V - label.height()) / 2 - label.top());
}

void ModuleElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF box(0, 0, H, V);
    painter->fillRect(box, MODULE_FILL);
    painter->setPen(QPen(MODULE_BORDER, MODULE_BORDER_WIDTH, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
    // The same font that CornerName measures with; a different one would make the shortened name
    // miss the box's width.
    painter->setFont(cornerFont());
    painter->setPen(MODULE_CORNER_TEXT);
    painter->drawText(box.adjusted(CORNER_MARGIN, CORNER_MARGIN, -CORNER_MARGIN, -CORNER_MARGIN),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, CornerName());
}

QFont ModuleElement::cornerFont()
{
    QFont font;
    font.setPixelSize(static_cast<int>(CORNER_FONT_SIZE));
    return font;
}

QString ModuleElement::CornerName() const
{
    // A name longer than the box ends in an ellipsis, rather than at the box's edge.
    return QFontMetricsF(cornerFont()).elidedText(_moduleName, Qt::ElideRight, std::max(0.0, H - 2 * CORNER_MARGIN));
}

} // namespace quorvik::app
