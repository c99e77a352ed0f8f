/*
 * Renders dialogs, grids, boxes with arrows and a filter pop-up, and saves pictures of them for a
 * person to look at. Next to each picture stand a few checks that a machine can make, such as a
 * shade, an arrow's start or a button's width. Settle comes before each picture so that layouts
 * are finished when it is taken.
 */
#include "app/controls/color_picker.h"
#include "app/controls/data_grid.h"
#include "app/controls/dialog_bases.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/floating_content.h"
#include "app/controls/link_elements.h"
#include "app/controls/outline_text_block.h"
#include "app/controls/theme.h"
#include "plain_link.h"
#include "support/widgets/widget_fixture.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

#include "app/controls/texts.h"

namespace quorvik::app {
namespace {

class LookTest : public testing::WidgetFixture
{
};

TEST_F(LookTest, EveryIconHasItsGlyphInTheIconFont)
{
    // The value of each icon is used directly as a character of the icon font, so it has to fit
    // into one UTF-16 unit. The list is written out by hand, and a new icon is only covered once
    // it is added here. A failure prints the value in hexadecimal.
    const QFontMetrics metrics(Theme::IconFont());
    for (const Icon icon :
         {Icon::Add,           Icon::ArrowDown,      Icon::ArrowUp,    Icon::Caret,      Icon::Check,  Icon::Clear,
          Icon::Close,         Icon::Copy,           Icon::Delete,     Icon::DragHandle, Icon::Edit,   Icon::ExpandLess,
          Icon::ExpandMore,    Icon::Filter,         Icon::FilterList, Icon::FilterOff,  Icon::Info,   Icon::More,
          Icon::OpenInNew,     Icon::Palette,        Icon::Refresh,    Icon::Restore,    Icon::Search, Icon::Settings,
          Icon::SortAscending, Icon::SortDescending, Icon::Warning})
        EXPECT_TRUE(metrics.inFont(QChar(static_cast<char16_t>(icon)))) << std::hex << static_cast<int>(icon);
    EXPECT_FALSE(Theme::IconButton(Icon::Add, QStringLiteral("Add a row"))->toolTip().isEmpty());
}

// Pictures to look at: a dialog with validated boxes and a colour picker, and a filtered grid.
TEST_F(LookTest, APropertyDialogAndAGrid)
{
    auto* pane = Show(new QWidget(), QSize(900, 520));
    pane->setAutoFillBackground(true);
    auto* dialog = new AbstractAttributeSubDialog(pane);
    dialog->Frame().SetTitleBarTextName(QStringLiteral("Node attributes"));
    auto* form = new QFormLayout(dialog);
    form->setContentsMargins(Spacing::LARGE, Spacing::LARGE, Spacing::LARGE, Spacing::LARGE);
    form->setSpacing(Spacing::MEDIUM);
    auto* name = new ExTextBoxControl();
    name->SetText(QStringLiteral("N12"));
    auto* capacity = new ExTextBoxControl();
    capacity->SetValidation(ValidationType::PositiveInteger);
    // Refused by the kind set just before, so the picture shows a box in its error shade, which
    // the last line of the test checks.
    capacity->SetText(QStringLiteral("-3"));
    auto* picker = new ComboBoxColorPicker();
    dialog->SelectedColor(*picker, QStringLiteral("160,0,0,0"));
    form->addRow(QStringLiteral("Name"), name);
    form->addRow(QStringLiteral("Capacity"), capacity);
    form->addRow(QStringLiteral("Colour"), picker);
    dialog->Frame().move(24, 24);
    dialog->Frame().resize(320, 200);
    dialog->show();

    auto* model = new QStandardItemModel(pane);
    model->setHorizontalHeaderLabels({QStringLiteral("Station"), QStringLiteral("Process"), QStringLiteral("Cycle")});
    // Even rows are welding and odd ones painting, giving the filter on the second column
    // something to keep and something to drop.
    for (int i = 1; i <= 8; ++i)
        model->appendRow({new QStandardItem(QStringLiteral("F%1").arg(i)),
                          new QStandardItem(i % 2 == 0 ? QStringLiteral("Weld") : QStringLiteral("Paint")),
                          new QStandardItem(QString::number(30 + i))});
    auto* grid = new ExDataGridTextControl(pane);
    grid->SetItemsSource(model);
    // Filters are numbered by column from 0, so this is Process. Setting the text is not enough:
    // Extract applies it, after the source has been set.
    grid->Filters()[1].ContainsText = QStringLiteral("W*");
    grid->Extract();
    grid->setGeometry(380, 24, 480, 260);
    grid->show();
    Settle();
    SavePicture(pane, QStringLiteral("dialog_and_grid"));
    EXPECT_EQ(capacity->TextBox()->CurrentShade(), ExTextBox::Shade::Ng);
}

// Supplies the drawing for a box whose size and dragging come from FloatingContent.
class StationBox : public FloatingContent
{
public:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->setPen(QPen(QColor(0x69, 0x69, 0x69), 1));
        painter->setBrush(QColor(0xff, 0xff, 0xe0));
        // The outline is one wide and centred on its path. Moving the path in by half a unit keeps
        // the whole line inside the bounding rectangle, outside which a graphics item must not
        // paint, or it leaves traces when it moves.
        painter->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
};

// Boxes joined by a solid and a dashed arrow, with outlined names, as the floor plan shows them.
TEST_F(LookTest, BoxesAndArrowsOnACanvas)
{
    auto* scene = new QGraphicsScene(0, 0, 420, 220);
    auto* view = Show(new QGraphicsView(scene), QSize(440, 240));
    // A view does not own the scene it shows, so the scene is made its child to be deleted with
    // it.
    scene->setParent(view);
    view->setRenderHint(QPainter::Antialiasing);
    std::vector<StationBox*> boxes;
    for (const auto& [x, y, name] :
         {std::tuple(20, 30, "Press 1"), std::tuple(220, 30, "Weld 2"), std::tuple(220, 150, "Paint 3")}) {
        auto* box = new StationBox();
        box->SetBox(x, y, 120, 44);
        scene->addItem(box);
        // A child of the box, so its position is relative to the box and it moves along when the
        // box is dragged.
        auto* label = new OutlineTextBlock(box);
        label->SetText(QString::fromLatin1(name));
        label->SetFontSize(13);
        label->setPos(8, 12);
        boxes.push_back(box);
    }
    auto* solid = new PlainLink(boxes[0], boxes[1], 2);
    auto* dashed = new PlainLink(boxes[1], boxes[2], 2, ProductionStyle::Styles()[6], true);
    scene->addItem(solid);
    scene->addItem(dashed);
    // The arrows take their ends from the boxes' current places, so the boxes are positioned
    // first.
    solid->Follow(*boxes[0], *boxes[1]);
    dashed->Follow(*boxes[1], *boxes[2]);
    Settle();
    SavePicture(view, QStringLiteral("canvas"));
    EXPECT_FALSE(solid->ArrowPath().isEmpty());

    // Dragging the first box down by 100 pixels: it moves, and its arrow now leaves from its new right edge.
    const QPoint grip = view->mapFromScene(QPointF(60, 50));
    Drag(view->viewport(), grip, grip + QPoint(0, 100));
    EXPECT_DOUBLE_EQ(boxes[0]->Y, 130);
    EXPECT_EQ(solid->Start(), QPointF(140, 152));
}

// The filter pop-up in Japanese: nothing may be clipped in either language.
TEST_F(LookTest, TheColumnFilterInJapanese)
{
    // Installed before the grid and its pop-up are built, so that their texts are taken in
    // Japanese.
    Texts::Install(QStringLiteral("ja"));
    auto* model = new QStandardItemModel();
    model->setHorizontalHeaderLabels({QStringLiteral("Station"), QStringLiteral("Process")});
    model->appendRow({new QStandardItem(QStringLiteral("F1")), new QStandardItem(QStringLiteral("Weld"))});
    auto* grid = Show(new ExDataGridTextControl(), QSize(420, 200));
    // The model was made without a parent, and the grid becomes its owner here.
    model->setParent(grid);
    grid->SetItemsSource(model);
    // Opens the filter of the second column. The buttons below are reached through this pointer,
    // so the test stops if it is null.
    ColumnHeadersFilter* popup = grid->OpenFilter(1);
    ASSERT_NE(popup, nullptr);
    Settle();
    SavePicture(popup, QStringLiteral("column_filter_ja"));
    for (QPushButton* button : {popup->ClearButton(), popup->SortAtoZButton(), popup->SortZtoAButton()})
        EXPECT_GE(button->width(), button->sizeHint().width()) << "clipped";
    popup->close();
    // The texts are shared by the process, and other tests compare English ones.
    Texts::Install(QStringLiteral("en"));
}

} // namespace
} // namespace quorvik::app
