/*
 * Checks how the rows of the study's tables correct or refuse the values set on them. Setters are
 * called in different orders, because the value that is already there decides which one gives way,
 * and Announced records which changes a row reports.
 */
#include "app/study/brisko_process_parameter.h"
#include "app/study/brisko_transport_parameter.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quorvik::testing {
namespace {

using app::BriskoProcessParameter;
using app::BriskoTransportParameter;

/// Collects the names of the properties a row announces.
class Announced
{
public:
    // The callback holds this object's address, so an Announced has to stay where it was made and
    // end before the row does.
    explicit Announced(const app::NotifyPropertyBase& row)
        : _connection(row.PropertyChanged.Connect([this](const QString& name) { Names.append(name); }))
    {
    }
    QStringList Names;

private:
    // Declared after Names, so the list exists before the connection is made and is destroyed
    // after it.
    Connection _connection;
};

TEST(BriskoProcessParameter, KeepsStockAndCapacityInStep)
{
    // The capacity is there first, so a stock of 8 is cut down to 5.
    BriskoProcessParameter capacityFirst;
    capacityFirst.SetInputCapacity("5");
    capacityFirst.SetInputIniInventory(8);
    EXPECT_EQ(capacityFirst.InputIniInventory(), 5);

    // With the stock there first it is the capacity that yields: 5 is raised to 8.
    BriskoProcessParameter stockFirst;
    stockFirst.SetInputIniInventory(8);
    stockFirst.SetInputCapacity("5");
    EXPECT_EQ(stockFirst.InputCapacity(), "8");

    BriskoProcessParameter output;
    output.SetOutputIniInventory(3);
    output.SetOutputCapacity("2");
    EXPECT_EQ(output.OutputCapacity(), "3");
    output.SetOutputIniInventory(9);
    EXPECT_EQ(output.OutputIniInventory(), 3);
}

TEST(BriskoProcessParameter, FitsBuffersIntoTheTotal)
{
    BriskoProcessParameter row;
    row.SetInputCapacity("6");
    row.SetTotalCapacity("10");
    // Input 6 and output 5 would make 11, so the output gets what the total of 10 leaves: 4.
    row.SetOutputCapacity("5");
    EXPECT_EQ(row.OutputCapacity(), "4");

    // The total cannot fall below 6 + 4, so 8 ends as 10.
    row.SetTotalCapacity("8");
    EXPECT_EQ(row.TotalCapacity(), "10");

    // With 4 kept for the output, an input of 9 is cut to 6.
    row.SetInputCapacity("9");
    EXPECT_EQ(row.InputCapacity(), "6");
}

TEST(BriskoProcessParameter, ClearsCapacitiesAndDropsWhatIsNoSize)
{
    BriskoProcessParameter row;
    row.SetInputCapacity("4");
    row.SetTotalCapacity("12");
    row.SetWorkTime(30);
    // Connected after the starting values are set, so those are not recorded.
    Announced announced(row);
    for (const char* text : {"0", "-3", "x", "2.5"}) {
        row.SetInputCapacity(text);
        row.SetTotalCapacity(text);
    }
    row.SetWorkTime(-1);
    row.SetDispersion(-0.5);
    row.SetInputIniInventory(-1);
    EXPECT_TRUE(announced.Names.isEmpty());
    EXPECT_EQ(row.InputCapacity(), "4");
    EXPECT_EQ(row.TotalCapacity(), "12");
    EXPECT_EQ(row.WorkTime(), 30);

    // A blank text is no bad number: it removes the limit, and spaces alone count as blank.
    row.SetInputCapacity("  ");
    row.SetTotalCapacity("");
    EXPECT_EQ(row.InputCapacity(), "");
    EXPECT_FALSE(row.TotalCapacityValue());
    // Zero is a valid work time and stock, unlike a capacity of zero.
    row.SetWorkTime(0);
    row.SetInputIniInventory(0);
    // Four accepted changes give four names in call order; the refused ones above added none.
    EXPECT_EQ(announced.Names, (QStringList{"InputCapacity", "TotalCapacity", "WorkTime", "InputIniInventory"}));
}

TEST(BriskoTransportParameter, AcceptsOnlyPositiveValues)
{
    BriskoTransportParameter row;
    row.SetLotSize(2);
    row.SetTransportTime(12.5);
    row.SetMemberNumber(1);
    Announced announced(row);
    // Zero is refused here even for the time, unlike the work time of a process row.
    row.SetLotSize(0);
    row.SetTransportTime(0);
    row.SetMemberNumber(-1);
    EXPECT_TRUE(announced.Names.isEmpty());
    EXPECT_EQ(row.LotSize(), 2);
    EXPECT_EQ(row.TransportTime(), 12.5);
    EXPECT_EQ(row.MemberNumber(), 1);
    row.SetMemberNumber(3);
    EXPECT_EQ(announced.Names, QStringList{"MemberNumber"});
}

} // namespace
} // namespace quorvik::testing
