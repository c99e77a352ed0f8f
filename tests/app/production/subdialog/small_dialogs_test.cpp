/*
 * Drives a name dialog through key and mouse events, walks a widget tree in a fixed order, and
 * checks that a variant dialog copies its filter fields into its boxes. The name dialog opens
 * asynchronously, so Rename spawns it, lets events run, performs the user's actions while it is
 * open and lets events run again for the result to arrive. The other tests work on widgets that
 * live on the stack and are not shown.
 */
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/production/subdialog/dependency_object_extensions.h"
#include "app/production/subdialog/preset_name_edit_dialog.h"
#include "app/production/subdialog/product_individual_dialog.h"
#include "base/errors.h"
#include "support/widgets/widget_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace quorvik::testing {
namespace {

using app::PresetNameEditDialog;

class SmallDialogs : public WidgetFixture
{
protected:
    /// Opens the name dialog with a name, lets `act` work on it while it is open and returns how it closed.
    PresetNameEditDialog::Result Rename(PresetNameEditDialog& dialog, const std::function<void()>& act)
    {
        std::optional<PresetNameEditDialog::Result> result;
        // The callback writes into a local by reference, so the dialog has to close before Rename
        // returns; act must therefore end with something that closes it.
        app::Tasks::Spawn(&dialog, dialog.ShowAsync(),
                          std::function<void(PresetNameEditDialog::Result)>([&](auto closed) { result = closed; }));
        Settle();
        // Expectations here are the non-fatal kind, since gtest's ASSERT macros return without a
        // value and cannot stand in a function that has a result.
        EXPECT_TRUE(dialog.isVisible());
        act();
        Settle();
        EXPECT_TRUE(result);
        return result.value_or(PresetNameEditDialog::Result::None);
    }
};

TEST_F(SmallDialogs, TheNameDialogHandsBackWhatWasTypedAndHowItClosed)
{
    QWidget* host = Show(new QWidget, QSize(400, 300));
    auto* dialog = new PresetNameEditDialog(host);
    dialog->PlaceholderText = QStringLiteral("Weekly");
    dialog->Text = QStringLiteral("Weekly");
    const auto applied = Rename(*dialog, [&] {
        EXPECT_EQ(Named<QLineEdit>(dialog, "NameBox")->text(), QStringLiteral("Weekly"));
        EXPECT_EQ(Named<QLineEdit>(dialog, "NameBox")->placeholderText(), QStringLiteral("Weekly"));
        Named<QLineEdit>(dialog, "NameBox")->setFocus(Qt::OtherFocusReason);
        // Ctrl+A selects the prefilled name, so typing replaces it; without it the new letters
        // would be added to "Weekly".
        QTest::keyClick(Named<QLineEdit>(dialog, "NameBox"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Named<QLineEdit>(dialog, "NameBox"), QStringLiteral("Daily"));
        QTest::mouseClick(Named<QPushButton>(dialog, "PrimaryButton"), Qt::LeftButton);
    });
    EXPECT_EQ(applied, PresetNameEditDialog::Result::Primary);
    EXPECT_EQ(dialog->Text, QStringLiteral("Daily"));

    // An empty name is handed back as it stands; the caller decides.
    const auto emptied = Rename(*dialog, [&] {
        Named<QLineEdit>(dialog, "NameBox")->clear();
        QTest::mouseClick(Named<QPushButton>(dialog, "PrimaryButton"), Qt::LeftButton);
    });
    EXPECT_EQ(emptied, PresetNameEditDialog::Result::Primary);
    EXPECT_EQ(dialog->Text, QString());

    // The same dialog is shown a third time; Text is set again because the previous closing left
    // it empty.
    dialog->Text = QStringLiteral("Kept");
    const auto cancelled =
        Rename(*dialog, [&] { QTest::mouseClick(Named<QPushButton>(dialog, "SecondaryButton"), Qt::LeftButton); });
    EXPECT_EQ(cancelled, PresetNameEditDialog::Result::Secondary);
    EXPECT_EQ(Named<QPushButton>(dialog, "PrimaryButton")->text(),
              app::Texts::Get("BulkSettingPresetDialog__Button_Apply"));
}

TEST_F(SmallDialogs, DescendantsComeDepthFirstInChildOrder)
{
    QWidget root;
    // The children are owned by root through Qt's parent link and go with it. A level-by-level
    // walk would give A, B, A1; depth first gives A, A1, B.
    auto* a = new QWidget(&root);
    a->setObjectName(QStringLiteral("A"));
    auto* a1 = new QLabel(a);
    a1->setObjectName(QStringLiteral("A1"));
    auto* b = new QLabel(&root);
    b->setObjectName(QStringLiteral("B"));

    QStringList order;
    for (QWidget* widget : app::DependencyObjectExtensions::Descendants(&root))
        order << widget->objectName();
    EXPECT_EQ(order, QStringList({"A", "A1", "B"}));
    QStringList labels;
    // The plain widget A is left out but still entered, or A1 would be missing.
    for (QLabel* label : app::DependencyObjectExtensions::Descendants<QLabel>(&root))
        labels << label->objectName();
    EXPECT_EQ(labels, QStringList({"A1", "B"}));
    EXPECT_EQ(app::DependencyObjectExtensions::Children(&root), QWidgetList({a, b}));
    EXPECT_THROW(app::DependencyObjectExtensions::Children(nullptr), ArgumentError);
    // The loop takes a first step, so the error is caught whether it comes from the call or only
    // when the walk begins.
    EXPECT_THROW(
        {
            for (QWidget* widget : app::DependencyObjectExtensions::Descendants(nullptr))
                (void)widget;
        },
        ArgumentError);
}

TEST_F(SmallDialogs, TheVariantFrameShowsItsFiltersInItsBoxes)
{
    // Declared before the dialog and so destroyed after it; a Qt parent that went first would
    // delete a child living on the stack.
    QWidget pane;
    app::ProductIndividualDialog dialog(&pane);
    EXPECT_TRUE(dialog.Rows.PartsDataList.empty());
    EXPECT_TRUE(dialog.Rows.PropertyDataList.empty());
    EXPECT_EQ(Named<QTabWidget>(dialog, "TabView_ProductIndividualDialog")->count(), 2);
    dialog.Fileter_ProcessName = QStringLiteral("Cut");
    dialog.Fileter_ProductName = QStringLiteral("Car");
    dialog.Fileter_PartsName = QStringLiteral("bolt");
    dialog.Fileter_PropertyType = {{0, QStringLiteral("Work time")}, {1, QStringLiteral("Setup time")}};
    dialog.UpdateBindings();
    EXPECT_EQ(Named<QLineEdit>(dialog, "TextBox_Process")->text(), QStringLiteral("Cut"));
    EXPECT_EQ(Named<QLineEdit>(dialog, "TextBox_Product")->text(), QStringLiteral("Car"));
    EXPECT_EQ(Named<QLineEdit>(dialog, "TextBox_Parts")->text(), QStringLiteral("bolt"));
    ASSERT_EQ(Named<QComboBox>(dialog, "CBox_Property")->count(), 2);
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_Property")->itemText(1), QStringLiteral("Setup time"));
    // The number of each pair is kept as item data beside its label, so it can be read without
    // relying on the displayed text.
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_Property")->itemData(1).toInt(), 1);
}

} // namespace
} // namespace quorvik::testing
