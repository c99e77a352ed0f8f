#include "../engine/bulk_engine_fixture.h"

#include "app/bulk/dialogs/my_ex_data_grid_bulk.h"

#include <QSignalSpy>

namespace quorvik::testing {
namespace {

using app::ColumnHeaderFilterViewModel;
using app::MyExDataGridBulk;

/// Grids of station names and positions over the engine's copy, filtered and sorted as the grid dialog does.
class BulkGridTest : public BulkEngineTest
{
protected:
    /// One row per station, with the station's name and X; stations beyond the hall's two are added.
    app::RowList Stations(const List<std::string>& names, const List<double>& xs = {})
    {
        auto& stations = CopyHall().Stations();
        while (stations.Count() < names.Count())
            stations.Add(MakeRef<models::Station>(std::string("S") + std::to_string(stations.Count())));
        for (int position = 0; position < names.Count(); ++position) {
            stations[position]->SetName(names[position]);
            stations[position]->SetX(position < xs.Count() ? xs[position] : 0.0);
        }
        Structure = std::make_unique<app::DataStructure>(
            *State, Nodes({"Project/Layouts/Stations/Name", "Project/Layouts/Stations/X"}));
        return Structure->GridDataSource().value();
    }

    static std::vector<ColumnHeaderFilterViewModel> Filters(int columns)
    {
        std::vector<ColumnHeaderFilterViewModel> filters(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column)
            filters[static_cast<std::size_t>(column)].Index = column;
        return filters;
    }

    /// One row per station with its name and its description, which may be absent.
    app::RowList Descriptions(const List<std::optional<std::string>>& texts)
    {
        List<std::string> names;
        for (int position = 0; position < texts.Count(); ++position)
            names.push_back("S" + std::to_string(position));
        Stations(names);
        for (int position = 0; position < texts.Count(); ++position)
            CopyHall().Stations()[position]->SetDesc(texts[position]);
        Structure = std::make_unique<app::DataStructure>(
            *State, Nodes({"Project/Layouts/Stations/Name", "Project/Layouts/Stations/Desc"}));
        return Structure->GridDataSource().value();
    }

    static List<std::string> NamesOf(const app::RowList& rows)
    {
        List<std::string> names;
        for (const auto& row : rows)
            names.push_back(row->Columns()[0]->ValueText());
        return names;
    }

    std::unique_ptr<app::DataStructure> Structure;
};

TEST_F(BulkGridTest, ContainsPatternsMatchAnywhereWithWildcardsAndCase)
{
    struct Case
    {
        const char* pattern;
        List<std::string> kept;
    };
    const auto rows = Stations({"abc", "xxacxx", "ac", "ABC", "11.55", "125"});
    for (const Case& entry : {Case{"a*c", {"abc", "xxacxx", "ac"}}, Case{"a?c", {"abc"}}, Case{"ABC", {"ABC"}},
                              Case{"1.5", {"11.55"}}, Case{"", {"abc", "xxacxx", "ac", "ABC", "11.55", "125"}}}) {
        auto filters = Filters(2);
        filters[0].ContainsText = QString::fromLatin1(entry.pattern);
        EXPECT_EQ(NamesOf(MyExDataGridBulk::FilteringContains(rows, filters)), entry.kept) << entry.pattern;
    }
}

TEST_F(BulkGridTest, NotContainsHidesMatchesAndEveryCellWithoutAValue)
{
    const auto rows = Descriptions({"abc", "xyz", std::nullopt, "abd"});
    auto filters = Filters(2);
    filters[1].NotContainsText = QStringLiteral("ab");
    EXPECT_EQ(NamesOf(MyExDataGridBulk::FilteringNotContains(rows, filters)), (List<std::string>{"S1"}));
    filters[1].NotContainsText = QStringLiteral("q");
    EXPECT_EQ(NamesOf(MyExDataGridBulk::FilteringNotContains(rows, filters)), (List<std::string>{"S0", "S1", "S3"}));
    // Nor does a contains pattern keep it.
    filters[1].NotContainsText.clear();
    filters[1].ContainsText = QStringLiteral("*");
    EXPECT_EQ(NamesOf(MyExDataGridBulk::FilteringContains(rows, filters)), (List<std::string>{"S0", "S1", "S3"}));
    EXPECT_EQ(MyExDataGridBulk::FilteringNotContains(rows, {}).Count(), 4);
}

TEST_F(BulkGridTest, TheFirstSortDirectionSortsStablyByTheValuesOwnOrder)
{
    const auto rows = Stations({"b", "a", "c", "d"}, {10, 9, 10, 100});
    auto filters = Filters(2);
    EXPECT_EQ(NamesOf(MyExDataGridBulk::Sorting(rows, filters)), (List<std::string>{"b", "a", "c", "d"}));
    // Numbers by value, not by text: 100 is the largest.
    filters[1].SortDirection = Qt::DescendingOrder;
    filters[0].SortDirection = Qt::AscendingOrder;
    EXPECT_EQ(NamesOf(MyExDataGridBulk::Sorting(rows, filters)), (List<std::string>{"a", "b", "c", "d"}));
    filters[0].SortDirection.reset();
    // Equal keys keep their order in both directions.
    EXPECT_EQ(NamesOf(MyExDataGridBulk::Sorting(rows, filters)), (List<std::string>{"d", "b", "c", "a"}));
    filters[1].SortDirection = Qt::AscendingOrder;
    EXPECT_EQ(NamesOf(MyExDataGridBulk::Sorting(rows, filters)), (List<std::string>{"a", "b", "c", "d"}));
}

TEST_F(BulkGridTest, ARowWithoutAKeyComesFirstInAscendingOrder)
{
    const auto rows = Descriptions({"b", "a", std::nullopt});
    auto filters = Filters(2);
    filters[1].SortDirection = Qt::AscendingOrder;
    EXPECT_EQ(NamesOf(MyExDataGridBulk::Sorting(rows, filters)), (List<std::string>{"S2", "S1", "S0"}));
    filters[1].SortDirection = Qt::DescendingOrder;
    EXPECT_EQ(NamesOf(MyExDataGridBulk::Sorting(rows, filters)), (List<std::string>{"S0", "S1", "S2"}));
}

TEST_F(BulkGridTest, TheGridFiltersItsRowsAndTellsOnlyWhenThereAreFilters)
{
    const auto rows = Stations({"abc", "xyz", "abd"});
    MyExDataGridBulk grid;
    int told = 0;
    QObject::connect(&grid, &MyExDataGridBulk::ExecBulkFilter, [&] { ++told; });
    // Without columns there are no filters: every row, and nothing told.
    grid.SetAllItemSource(rows);
    EXPECT_EQ(grid.FilteredSourceCount(), 3);
    EXPECT_EQ(told, 0);

    grid.Table().SetColumns({"Name", "X"}, {"Project/Layouts/Stations/Name", "Project/Layouts/Stations/X"},
                            {false, false});
    grid.SetAllItemSource(rows);
    EXPECT_EQ(grid.DisplayItemSource().Count(), 3);
    EXPECT_GT(told, 0);
    grid.Filters()[0].ContainsText = QStringLiteral("ab*");
    told = 0;
    grid.Extract();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(NamesOf(grid.DisplayItemSource()), (List<std::string>{"abc", "abd"}));
    EXPECT_EQ(grid.FilteredSourceCount(), 2);
    EXPECT_EQ(grid.DisplayedPosition(*rows[2]), 1);
    EXPECT_EQ(grid.DisplayedPosition(*rows[1]), -1);
}

TEST_F(BulkGridTest, TypingIntoACellWritesTheCopyThroughTheEngine)
{
    const auto rows = Stations({"F1", "F2"});
    MyExDataGridBulk grid;
    grid.Table().SetColumns({"Name", "X"}, {"", ""}, {false, true});
    grid.SetAllItemSource(rows);
    auto& table = grid.Table();
    EXPECT_TRUE(table.setData(table.index(0, 0), QStringLiteral("Saw"), Qt::EditRole));
    EXPECT_EQ(CopyHall().Stations()[0]->Name(), "Saw");
    EXPECT_FALSE(table.flags(table.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(table.setData(table.index(0, 1), QStringLiteral("4"), Qt::EditRole));
    // A refused entry stays in its cell, marked, and its whole row is shown again in the shade of a row in error.
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(table.setData(table.index(1, 0), QString(), Qt::EditRole));
    EXPECT_TRUE(rows[1]->HasError());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), table.index(1, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), table.index(1, 1));
    EXPECT_NE(table.index(1, 0).data(Qt::BackgroundRole), table.index(1, 1).data(Qt::BackgroundRole));
    EXPECT_TRUE(table.index(1, 1).data(Qt::BackgroundRole).isValid());

    // A locked grid offers no cell and takes no edit.
    table.SetLocked(true);
    EXPECT_EQ(table.flags(table.index(0, 0)), Qt::NoItemFlags);
    EXPECT_FALSE(table.setData(table.index(0, 0), QStringLiteral("Drill"), Qt::EditRole));
    EXPECT_EQ(CopyHall().Stations()[0]->Name(), "Saw");
    table.SetLocked(false);
    EXPECT_TRUE(table.flags(table.index(0, 0)) & Qt::ItemIsEditable);
}

} // namespace
} // namespace quorvik::testing
