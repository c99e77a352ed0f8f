/*
 * Drives the product master dialog inside its project pane and compares what its table shows with
 * the products in the model. Edits go in through the cells as key presses or a single paste, and
 * the tests then read the product names, the mark on the cell and the text left in it. Other
 * changes are made straight in the model, to see when the table takes them up: on showing the
 * dialog or its pane again. Deletion is followed further, into the menu and the static transports
 * that carry a product's part.
 */
#include "app/controls/texts.h"
#include "app/masters/product_master_dialog.h"
#include "masters_fixture.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace quorvik::testing {
namespace {

using app::ProductMasterDialog;

// Starts each test with the hall open and Car as its one product, so Car is row 0 and a product
// added by a test follows it.
class ProductMaster : public MastersTest
{
protected:
    void SetUp() override { OpenHall(); }

    // Opening is a toggle, so it is called only when the dialog is missing or hidden; on a visible
    // one it would close it. The missing case is tested first, as there is no frame to ask then.
    ProductMasterDialog& Dialog()
    {
        if (!Host->Hosted(QStringLiteral("MyProductMaster")) ||
            !Hosted<ProductMasterDialog>("MyProductMaster")->Frame().isVisible())
            Host->ToggleProductMaster();
        Settle();
        return *Hosted<ProductMasterDialog>("MyProductMaster");
    }
    // Reads the model, not the table, so it shows what was really stored. A product without a name
    // appears as an empty text.
    QStringList Names() const
    {
        QStringList names;
        for (const auto& product : Project->Masters().Products())
            names << QString::fromStdString(product->Name().value_or(""));
        return names;
    }
    // Looks the cell up at each call. The table owns its cell widgets, so a reference kept from
    // before holds only while that row is not built again.
    app::ExTextBoxControl& Cell(ProductMasterDialog& dialog, int row, int column)
    {
        return *qobject_cast<app::ExTextBoxControl*>(
            Named<QTableWidget>(dialog, "DataGrid_Product")->cellWidget(row, column));
    }
    // Goes past the dialog into the model, with "d" as the description; an open dialog has to be
    // shown again before its table is sure to have the row.
    void AddProduct(const std::string& name)
    {
        Project->Masters().Products().Add(MakeRef<models::Product>(name, std::string("d")));
    }
};

TEST_F(ProductMaster, NewProductsTakeTheFirstFreeNumberFromZero)
{
    ProductMasterDialog& dialog = Dialog();
    ASSERT_TRUE(dialog.Frame().isVisible());
    dialog.Add_Click();
    EXPECT_EQ(Names(), QStringList({"Car", "Product0"}));
    AddProduct("Product2");
    // Brings the row of Product2 into the table before the next product is added. The search for a
    // number then finds 0 taken and 1 free, so Product1 fills the gap but is appended as the
    // fourth row.
    dialog.Show();
    dialog.Add_Click();
    EXPECT_EQ(Names(), QStringList({"Car", "Product0", "Product2", "Product1"}));
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Product")->rowCount(), 4);
    EXPECT_EQ(Cell(dialog, 3, ProductMasterDialog::COLUMN_NAME).Text(), QStringLiteral("Product1"));
    EXPECT_EQ(models::OrEmpty(Project->Masters().Products()[3]->Desc()), std::string());
    // The model gives every product its part.
    EXPECT_TRUE(Project->PartsList().FindIf([](const auto& part) { return part->Name() == "Product1"; }));
    // What the user types next names the new product.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hinge"));
    Settle();
    // The name is "Hinge", not "Product1Hinge": adding a product puts the focus in its name cell
    // with the proposed name ready to be replaced.
    EXPECT_EQ(Project->Masters().Products()[3]->Name(), std::string("Hinge"));
}

TEST_F(ProductMaster, LeftOpenItShowsTheProductsMadeWhileItsPaneWasAway)
{
    ProductMasterDialog& dialog = Dialog();
    app::ExTextBoxControl& car = Cell(dialog, 0, ProductMasterDialog::COLUMN_NAME);
    // A blank name is refused, which gives the cell a state that a rebuilt row would lose.
    Paste(car, QStringLiteral(" "));
    ASSERT_FALSE(car.Verified());
    // Back with nothing changed, the rows stay as they were, the refused name in its cell too.
    Host->hide();
    Host->show();
    Settle();
    // The same widget address proves that the row was kept, not made again with equal text.
    EXPECT_EQ(&Cell(dialog, 0, ProductMasterDialog::COLUMN_NAME), &car);
    // The run page gives a project its first product while the pane is away, or another page a further one.
    Host->hide();
    AddProduct("Product Default");
    Host->show();
    Settle();
    ASSERT_TRUE(dialog.Frame().isVisible());
    // Now the products differ from the rows, so the table is brought up to date and the refused
    // blank gives way to "Car". The cells are looked up afresh, because the earlier reference may
    // no longer be valid.
    ASSERT_EQ(Named<QTableWidget>(dialog, "DataGrid_Product")->rowCount(), 2);
    EXPECT_EQ(Cell(dialog, 0, ProductMasterDialog::COLUMN_NAME).Text(), QStringLiteral("Car"));
    EXPECT_EQ(Cell(dialog, 1, ProductMasterDialog::COLUMN_NAME).Text(), QStringLiteral("Product Default"));
}

TEST_F(ProductMaster, TypedNamesGoToTheProductUnlessAnotherHasThem)
{
    AddProduct("Bolt");
    ProductMasterDialog& dialog = Dialog();
    app::ExTextBoxControl& car = Cell(dialog, 0, ProductMasterDialog::COLUMN_NAME);

    // Pasted rather than typed, so that the clashing name is the first text the cell sees; key by
    // key, "B" and "Bo" would come before it, and they clash with nothing.
    Paste(car, QStringLiteral("Bolt"));
    EXPECT_FALSE(car.Verified()) << "another product has the name";
    EXPECT_EQ(car.TextBox()->CurrentShade(), app::ExTextBox::Shade::Ng);
    EXPECT_EQ(Names(), QStringList({"Car", "Bolt"}));
    // The comparison is made on the trimmed text, the form in which a name is stored.
    Paste(car, QStringLiteral(" Bolt "));
    EXPECT_FALSE(car.Verified()) << "stored trimmed, it would be the other product's name";
    EXPECT_EQ(Names(), QStringList({"Car", "Bolt"}));

    Paste(car, QStringLiteral("bolt"));
    EXPECT_TRUE(car.Verified()) << "the test is case-sensitive";
    EXPECT_EQ(Names(), QStringList({"bolt", "Bolt"}));

    // Three texts part here: the model and the row's ProductName hold the trimmed "Nut", while the
    // cell keeps its blanks, so trimming does not disturb someone still typing.
    Retype(car, QStringLiteral("  Nut "));
    EXPECT_EQ(Names(), QStringList({"Nut", "Bolt"}));
    EXPECT_EQ(dialog.Products[0]->ProductName, QStringLiteral("Nut"));
    EXPECT_EQ(car.LiveText(), QStringLiteral("  Nut ")) << "the cell keeps what was typed";

    // The refused text leaves the last accepted name, "Nut", in the model.
    Retype(car, QStringLiteral("   "));
    EXPECT_FALSE(car.Verified()) << "a blank name never reaches the product";
    EXPECT_EQ(Names(), QStringList({"Nut", "Bolt"}));

    // The row's own name is no clash.
    app::ExTextBoxControl& bolt = Cell(dialog, 1, ProductMasterDialog::COLUMN_NAME);
    Retype(bolt, QStringLiteral("Bolt"));
    EXPECT_TRUE(bolt.Verified());

    Retype(Cell(dialog, 1, ProductMasterDialog::COLUMN_DESC), QStringLiteral("M8"));
    EXPECT_EQ(Project->Masters().Products()[1]->Desc(), std::string("M8"));
}

TEST_F(ProductMaster, ABlankNameIsGivenBackWhenItsCellIsLeftAndAClashKeepsItsMark)
{
    AddProduct("Bolt");
    ProductMasterDialog& dialog = Dialog();
    app::ExTextBoxControl& car = Cell(dialog, 0, ProductMasterDialog::COLUMN_NAME);
    Retype(car, QStringLiteral("   "));
    EXPECT_FALSE(car.Verified());
    // Tab makes the cell lose the focus, and that is when a blank is replaced by the stored name;
    // until then it merely stays marked.
    QTest::keyClick(car.TextBox(), Qt::Key_Tab);
    Settle();
    EXPECT_EQ(car.LiveText(), QStringLiteral("Car"));
    EXPECT_TRUE(car.Verified());
    // The note quotes the refused text, here three blanks, and says what the cell expects.
    EXPECT_EQ(car.Note()->text(),
              app::Texts::Format(app::Texts::Get("ExTextBoxControl__GivenBack"),
                                 {QStringLiteral("   "), app::Texts::Get("ExTextBoxControl__ExpectsText")}));
    EXPECT_EQ(Names(), QStringList({"Car", "Bolt"}));

    // The note lies over the row below, whose cell a click there still reaches.
    app::ExTextBoxControl& bolt = Cell(dialog, 1, ProductMasterDialog::COLUMN_NAME);
    ASSERT_TRUE(car.Note()->isVisible());
    // The centre of the lower cell is taken in window coordinates, then mapped to the note's
    // parent, since geometry() is relative to that. The check makes sure that the note really
    // covers the point about to be clicked.
    const QPoint under = bolt.TextBox()->mapTo(bolt.window(), bolt.TextBox()->rect().center());
    ASSERT_TRUE(car.Note()->geometry().contains(car.Note()->parentWidget()->mapFrom(bolt.window(), under)));
    // The click goes to the native window, so Qt itself picks the widget under the point. Sent
    // straight to the lower box, it would arrive whether or not the note was in the way.
    QTest::mouseClick(bolt.window()->windowHandle(), Qt::LeftButton, {}, under);
    Settle();
    EXPECT_TRUE(bolt.TextBox()->hasFocus());

    // Another product's name is the user's to mend: it stays, marked, and is not stored.
    Paste(car, QStringLiteral("Bolt"));
    // The same Tab that gives back a blank leaves a clash alone: the text and its mark stay, and
    // the model still says "Car".
    QTest::keyClick(car.TextBox(), Qt::Key_Tab);
    Settle();
    EXPECT_EQ(car.LiveText(), QStringLiteral("Bolt"));
    EXPECT_FALSE(car.Verified());
    EXPECT_EQ(Names(), QStringList({"Car", "Bolt"}));
}

TEST_F(ProductMaster, TheMenuOffersDeleteOnlyOnARow)
{
    ProductMasterDialog& dialog = Dialog();
    // Row -1 stands for a tap beside the rows, where there is nothing to delete.
    EXPECT_EQ(Items(*dialog.DataGrid_Product_RightTapped(-1)), QStringList({T("ProductMasterDialog__Product_Add")}));
    auto menu = dialog.DataGrid_Product_RightTapped(0);
    EXPECT_EQ(Items(*menu),
              QStringList({T("ProductMasterDialog__Product_Add"), T("ProductMasterDialog__Product_Del")}));
    // Car was the only product, so deleting it must empty the model and the table and leave no
    // product selected.
    Choose(*menu, "ProductMasterDialog__Product_Del");
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_FALSE(dialog.SelectProduct);
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Product")->rowCount(), 0);
}

TEST_F(ProductMaster, DeletingAProductDropsItFromTheStaticTransportsOfTheFirstFloor)
{
    AddProduct("Bolt");
    const Ref<models::Part> car = Project->PartsList().FindIf([](const auto& part) { return part->Name() == "Car"; });
    const Ref<models::Part> bolt = Project->PartsList().FindIf([](const auto& part) { return part->Name() == "Bolt"; });
    // A part with an id is no product, whatever its name.
    auto namesake = MakeRef<models::Part>(std::string("c1"), std::string("Car"));
    auto transport = MakeRef<models::StaticTransportActivity>();
    // Car is the second material, between a part that shares its name and another product, so
    // removal by name alone or from the wrong place would show.
    transport->TransportMaterials().Assign({namesake, car, bolt});
    for (int stop = 0; stop < 2; ++stop) {
        auto work = MakeRef<models::TransportWork>();
        // Each stop has one operation for each load, numbered from 1 in the order of the
        // materials: load 2 is Car's.
        for (int load = 1; load <= 3; ++load) {
            auto operation = MakeRef<models::Operation>();
            operation->Load = load;
            work->Operations().Add(operation);
        }
        transport->TransportWorks().Add(work);
    }
    Project->Layouts()[0]->StaticTransportActivities().Add(transport);

    ProductMasterDialog& dialog = Dialog();
    // The call returns true when it has removed something. It leaves the product itself in the
    // masters, so the last line can ask again for Car and get false.
    EXPECT_TRUE(dialog.DeleteStaticTransportActivities(*Project->Masters().Products()[0]));
    EXPECT_EQ(transport->TransportMaterials().ToList(), List<Ref<models::Part>>({namesake, bolt}));
    for (const auto& work : transport->TransportWorks()) {
        // Load 2 has gone from both stops, and the remaining operations keep their numbers 1 and 3
        // although Bolt is now the second material.
        ASSERT_EQ(work->Operations().Count(), 2);
        EXPECT_EQ(work->Operations()[0]->Load, 1);
        EXPECT_EQ(work->Operations()[1]->Load, 3);
    }
    EXPECT_FALSE(dialog.DeleteStaticTransportActivities(*Project->Masters().Products()[0])) << "nothing left";
}

TEST_F(ProductMaster, EachOpeningShowsTheProductsAsTheyAreNow)
{
    ProductMasterDialog& dialog = Dialog();
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Product")->rowCount(), 1);
    // The first toggle hides the dialog and the second shows the same one again, so the reference
    // stays usable and the row count tells whether showing reads the products anew.
    Host->ToggleProductMaster();
    EXPECT_FALSE(dialog.Frame().isVisible());
    AddProduct("Bolt");
    Host->ToggleProductMaster();
    EXPECT_TRUE(dialog.Frame().isVisible());
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Product")->rowCount(), 2);
    EXPECT_EQ(Cell(dialog, 1, ProductMasterDialog::COLUMN_DESC).Text(), QStringLiteral("d"));
    // Closing through the frame hides the dialog just as the toggle does.
    dialog.Frame().ClosedWindow();
    EXPECT_FALSE(dialog.Frame().isVisible());
}

} // namespace
} // namespace quorvik::testing
