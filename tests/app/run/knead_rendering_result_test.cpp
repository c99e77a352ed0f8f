/*
 * Checks how a long log is cut down to the rows of a time window and to the picture at one time.
 * The helpers build logs whose times and indices are easy to reckon, and the tests drive them
 * along one path: CreateCache sets optional checkpoints, SetAperture chooses the window, RollOut
 * or RollOutAsync makes its rows, and GetDetail makes the picture at a time. Status entries hold
 * only changes, so a row carries on what earlier entries said. Checkpoints must not alter a
 * result, so several tests compare runs with and without them.
 */
#include "app/run/knead_rendering_result.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvik::app {
namespace {

models::StaticItemLog station(const std::string& id, int status)
{
    models::StaticItemLog item;
    item.Id = Symbol(id);
    item.Status = status;
    return item;
}

models::DynamicItemLog asset(const std::string& id, double x)
{
    models::DynamicItemLog item;
    item.Id = Symbol(id);
    item.X = x;
    return item;
}

List<models::StatusLog> entriesAt(const List<double>& times)
{
    List<models::StatusLog> log;
    for (const double time : times)
        log.push_back(models::StatusLog(time));
    return log;
}

/// A log of `count` entries, one a second: stations S0 to S4 change in turn, an asset moves on every third entry
/// and the production count is logged on every seventh.
Ref<models::RenderingResult> longRun(int count)
{
    auto result = MakeRef<models::RenderingResult>(models::ExecMode::All);
    List<models::StatusLog>& log = result->StatusLogs.Add(Symbol("Hall"), {});
    for (int index = 0; index < count; ++index) {
        // The time equals the index, so the tests can use a time in seconds as the position of its
        // entry.
        models::StatusLog entry(index);
        if (index % 2 == 0)
            entry.Stations.push_back(station("S" + std::to_string(index % 5), index % 4));
        if (index % 3 == 0)
            entry.Assets.push_back(asset("A" + std::to_string(index % 2), index));
        // Other entries leave the count unset, so a picture has to carry the last one on: at 99 s
        // it is 14, logged at entry 98.
        if (index % 7 == 0)
            entry.Production = index / 7;
        log.push_back(std::move(entry));
    }
    return result;
}

/// What a picture says of each item: its record, by id.
std::map<std::string, const void*> records(const StatusRow& row)
{
    // The map holds addresses, so two pictures are equal only if they point at the very same
    // records of one log; results compared this way must share their run. Stations and assets can
    // share the map because their ids begin with S and A.
    std::map<std::string, const void*> found;
    for (const auto* item : row.Stations)
        found[std::string(item->Id.Text())] = item;
    for (const auto* item : row.Assets)
        found[std::string(item->Id.Text())] = item;
    return found;
}

TEST(SearchIndexTest, FindsTheEntryAtBeforeOrAfterATime)
{
    const List<models::StatusLog> log = entriesAt({0, 10, 20});
    struct Case
    {
        double time;
        int before;
        int after;
    };
    // Between two entries the flag decides: 15 gives entry 1 (10 s) before it and entry 2 (20 s)
    // after it. Times outside the log are held to its ends, so -5 gives 0 and 25 gives 2 either
    // way.
    for (const Case& test : {Case{10, 1, 1}, Case{15, 1, 2}, Case{-5, 0, 0}, Case{25, 2, 2}}) {
        EXPECT_EQ(StatusLogExtensions::SearchIndex(log, test.time, true), test.before) << test.time;
        EXPECT_EQ(StatusLogExtensions::SearchIndex(log, test.time, false), test.after) << test.time;
    }
    const List<models::StatusLog> empty;
    // On an empty log neither answer is a usable index, and the two differ: 0 when looking before,
    // -1 when looking after.
    EXPECT_EQ(StatusLogExtensions::SearchIndex(empty, 3, true), 0);
    EXPECT_EQ(StatusLogExtensions::SearchIndex(empty, 3, false), -1);

    using Compare = StatusLogExtensions::TimeComparer;
    EXPECT_EQ(Compare::Compare(log[0], log[1]), -1);
    EXPECT_EQ(Compare::Compare(log[2], log[1]), 1);
    EXPECT_EQ(Compare::Compare(log[1], models::StatusLog(10)), 0);
    // A time of no number is neither less nor greater than another, so it compares as equal, and a
    // search can stop at such an entry whatever time it looks for.
    EXPECT_EQ(PartLogExtension::TimeComparer::Compare(models::PartLog(std::nan("")), models::PartLog(1)), 0);
}

TEST(KneadStatusLogTest, ApertureSearchesOnlyForABoundThatMoved)
{
    const List<models::StatusLog> log = entriesAt({0, 10, 20, 30, 40});
    KneadStatusLog knead(log);
    // The window is widened to whole entries: 15 starts at entry 1 (10 s) and 35 ends at entry 4
    // (40 s). The time span is the 20 s asked for, shared over 2 rows, which makes 10.
    const ApertureSetting& first = knead.SetAperture(15, 35, 2);
    EXPECT_EQ(first.StartIndex, 1);
    EXPECT_EQ(first.EndIndex, 4);
    EXPECT_EQ(first.IndexSpan, 2);
    EXPECT_DOUBLE_EQ(first.TimeSpan, 10);
    // A window whose ends meet one entry is one row, at that entry.
    knead.SetAperture(20, 20, 1200);
    // Start and end are both entry 2, so the step between rows is 0, and the roll-out must still
    // give that one row.
    EXPECT_EQ(knead.Aperture().IndexSpan, 0);
    const StatusRows rows = knead.RollOut();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SourceIndex, 2);
}

TEST(KneadStatusLogTest, CheckpointsStandEveryHundredthOfTheLog)
{
    List<models::StatusLog> few;
    for (int index = 0; index < 50; ++index)
        few.push_back(models::StatusLog(index));
    // With fewer entries than the 100 checkpoints asked for, every entry becomes one.
    KneadStatusLog small(few);
    small.CreateCache(100);
    EXPECT_EQ(small.CacheLogs()->size(), 50u);

    List<models::StatusLog> many;
    for (int index = 0; index < 1000; ++index)
        many.push_back(models::StatusLog(index * 86.4));
    many[0].Stations.push_back(station("S", 0));
    KneadStatusLog knead(many);
    knead.CreateCache(100);
    std::vector<int> at;
    for (const StatusRow& row : *knead.CacheLogs())
        at.push_back(row.SourceIndex);
    // 1000 entries over 100 checkpoints give a step of 10, so they stand at 0, 10 and so on to
    // 990. The last entry, 999, is off that step and is added as well, which makes 101.
    std::vector<int> expected;
    for (int index = 0; index < 1000; index += 10)
        expected.push_back(index);
    expected.push_back(999);
    EXPECT_EQ(at, expected);
}

TEST(KneadStatusLogTest, LongStationStatesKeepARowAndShortAssetMovesFold)
{
    // Of the three asset moves only the one at 1 s is followed within a second; the moves at 2 s
    // and 51 s stand for 48 s and 49 s.
    List<models::StatusLog> log = entriesAt({0, 1, 2, 50, 51, 100});
    log[0].Stations.push_back(station("S", 0));
    log[1].Assets.push_back(asset("A", 1));
    log[2].Assets.push_back(asset("A", 2));
    log[3].Stations.push_back(station("S", 1));
    log[4].Assets.push_back(asset("A", 3));
    KneadStatusLog knead(log);
    const StatusRows rows = knead.RollOut(nullptr, 0, 0, 5, 100, 10);
    std::vector<int> at;
    for (const StatusRow& row : rows)
        at.push_back(row.SourceIndex);
    // Entry 1 folds into entry 2, whose asset position the row then holds; the station change at 50 lasts.
    EXPECT_EQ(at, (std::vector<int>{0, 2, 3, 4, 5}));
    // The row points into the log and does not copy from it, so the log must outlive its rows
    // unchanged. The station comes from entry 0, as neither entry 1 nor entry 2 mentions it.
    EXPECT_EQ(rows[1].Assets.front(), &log[2].Assets.front());
    EXPECT_EQ(rows[1].Stations.front(), &log[0].Stations.front());
}

TEST(KneadRenderingResultTest, DetailEqualsAPlainReplayFromTheStart)
{
    const Ref<models::RenderingResult> run = longRun(1000);
    const List<models::StatusLog>& log = run->StatusLogs.At(Symbol("Hall"));
    KneadRenderingResult cached(run);
    cached.CreateCache();
    // The window covers only some of the times asked for below, so the pictures are checked inside
    // it and on both sides of it.
    cached.SetAperture(300, 700, KneadRenderingResult::ApertureResolution_default);
    cached.RollOut();
    // This one gets neither checkpoints nor a window: GetDetail has to work without either.
    KneadRenderingResult plain(run);

    for (const double time : {0.0, 5.5, 99.0, 305.0, 512.25, 699.0, 871.0, 999.0, 2000.0}) {
        cached.GetDetail(time);
        plain.GetDetail(time);
        ASSERT_TRUE(cached.StatusLog_Detail && plain.StatusLog_Detail);
        // A replay of every entry up to the time, by hand.
        const int last = std::min(static_cast<int>(time), 999);
        std::map<std::string, const void*> replayed;
        int production = 0;
        // Going forward, a later record of an item replaces its earlier one, which is the rule
        // that the pictures must follow.
        for (int index = 0; index <= last; ++index) {
            for (const auto& item : log[index].Stations)
                replayed[std::string(item.Id.Text())] = &item;
            for (const auto& item : log[index].Assets)
                replayed[std::string(item.Id.Text())] = &item;
            production = log[index].Production.value_or(production);
        }
        for (const KneadRenderingResult* result : {&cached, &plain}) {
            EXPECT_EQ(records(*result->StatusLog_Detail), replayed) << time;
            EXPECT_EQ(result->StatusLog_Detail->Production, production) << time;
        }
    }
}

TEST(KneadRenderingResultTest, WindowRowsAreTheSameWithAndWithoutCheckpoints)
{
    const Ref<models::RenderingResult> run = longRun(1000);
    KneadRenderingResult cached(run);
    cached.CreateCache();
    KneadRenderingResult plain(run);
    for (KneadRenderingResult* result : {&cached, &plain}) {
        // Entry 412 logs no production count; the last one before it is 58, at entry 406. A row at
        // the start of the window is therefore right only if the entries before the window were
        // replayed, from a checkpoint or from the beginning.
        result->SetAperture(412, 640, 50);
        result->RollOut();
    }
    const StatusRows& a = *cached.ExtractedStatusLogs;
    const StatusRows& b = *plain.ExtractedStatusLogs;
    // The sizes must match before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t row = 0; row < a.size(); ++row) {
        EXPECT_EQ(a[row].SourceIndex, b[row].SourceIndex);
        EXPECT_EQ(a[row].Production, b[row].Production) << a[row].Time;
        EXPECT_EQ(records(a[row]), records(b[row]));
    }
}

TEST(KneadPartLogTest, AWindowsPartRowsDoNotDependOnWhereTheCheckpointsStand)
{
    // Among instants that share a time, or of no number, the checkpoint that the window's start finds may stand
    // after the instant the start itself finds, or its time may find a later instant than its own; the rows begin
    // at the start all the same.
    struct Case
    {
        const char* name;
        std::vector<double> times;
        double start;
        // The time and the index of one instant in `times`; {5, 3} is the last of three instants
        // at 5 s.
        PartRow checkpoint;
        std::vector<int> rows;
    };
    const double nan = std::nan("");
    // In the first case the start finds index 2 among the three instants at 5 s, while the
    // checkpoint is index 3; rows begun at the checkpoint would lose instant 2.
    const Case cases[] = {
        {"the checkpoint after the start", {0, 5, 5, 5, 9}, 5, {5, 3}, {2, 3, 4}},
        {"its time finds a later instant", {5, 5, 5, 9}, 0, {5, 0}, {0, 1, 2, 3}},
        {"a checkpoint of no number", {0, 1, 2, 3, nan, 5, 6}, 1, {nan, 4}, {1, 2, 3, 4, 5, 6}},
        {"ordinary times", {0, 1, 2, 3, 4}, 2.5, {2, 2}, {2, 3, 4}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        models::PartLogSeries series;
        for (const double time : test.times)
            series.Add(time);
        KneadPartLog knead(series);
        // 1200 rows are far more than there are instants, so none is folded, and the rows expected
        // are simply every index from the start to the end.
        knead.SetAperture(test.start, test.times.back(), 1200);
        // The checkpoint list is handed in and not built by CreateCache, so that its one
        // checkpoint can stand exactly where the case wants it.
        const PartRows withCheckpoint =
            knead.RollOut(knead.Aperture(), std::make_shared<const PartRows>(PartRows{test.checkpoint}));
        const PartRows without = knead.RollOut(knead.Aperture(), nullptr);
        std::vector<int> at;
        for (const PartRow& row : withCheckpoint)
            at.push_back(row.SourceIndex);
        EXPECT_EQ(at, test.rows);
        ASSERT_EQ(withCheckpoint.size(), without.size());
        for (std::size_t row = 0; row < without.size(); ++row)
            EXPECT_EQ(withCheckpoint[row].SourceIndex, without[row].SourceIndex);
    }
}

TEST(KneadRenderingResultTest, ClearingKeepsTheLastRowsReadable)
{
    const Ref<models::RenderingResult> run = longRun(100);
    auto knead = std::make_unique<KneadRenderingResult>(run);
    knead->CreateCache();
    knead->SetAperture(0, 99, 10);
    knead->RollOut();
    knead->GetDetail(40);
    // This drops the down-samplers but not what they have made. The later GetDetail(80) then has
    // nothing to work from and leaves the picture of 40 s in place, neither moving nor clearing
    // it.
    knead->ClearCache();
    EXPECT_FALSE(knead->kneadStatusLog());
    knead->GetDetail(80);
    ASSERT_TRUE(knead->StatusLog_Detail);
    EXPECT_EQ(knead->StatusLog_Detail->SourceIndex, 40);
    EXPECT_FALSE(knead->ExtractedStatusLogs->empty());
}

// With no log at all the rows stay null, unlike a log that exists but is empty, which gives lists
// of no rows. Callers have to tell the two apart, and every call must still be harmless.
TEST(KneadRenderingResultTest, AResultWithoutLogsHasNoDownSamplers)
{
    KneadRenderingResult knead(MakeRef<models::RenderingResult>(models::ExecMode::Minimum));
    knead.CreateCache();
    EXPECT_EQ(knead.SetAperture(0, 10, 1200), nullptr);
    knead.RollOut();
    knead.GetDetail(5);
    EXPECT_FALSE(knead.ExtractedStatusLogs);
    EXPECT_FALSE(knead.StatusLog_Detail);
    EXPECT_EQ(knead.PartLog_Detail, nullptr);
}

TEST(KneadRenderingResultTest, EmptyLogsGiveNoRowsAndNoDetail)
{
    auto run = MakeRef<models::RenderingResult>(models::ExecMode::All);
    // An entry under the key, even an empty one, is enough for a down-sampler to be made.
    run->StatusLogs.Add(Symbol("Hall"), {});
    run->PartLogs.Add(Symbol("Hall"), {});
    KneadRenderingResult knead(run);
    ASSERT_TRUE(knead.kneadStatusLog() && knead.kneadPartLog());
    knead.CreateCache();
    EXPECT_TRUE(knead.kneadStatusLog()->CacheLogs()->empty());
    EXPECT_TRUE(knead.kneadPartLog()->CacheLogs()->empty());
    knead.SetAperture(0, 100, 1200);
    knead.RollOut();
    ASSERT_TRUE(knead.ExtractedStatusLogs && knead.ExtractedPartLogs);
    EXPECT_TRUE(knead.ExtractedStatusLogs->empty());
    EXPECT_TRUE(knead.ExtractedPartLogs->empty());
    knead.GetDetail(50);
    // There is no entry to show, so the picture is null although the row lists are not.
    EXPECT_FALSE(knead.StatusLog_Detail);
    EXPECT_EQ(knead.PartLog_Detail, nullptr);
}

TEST(KneadRenderingResultTest, ThePartPictureIsTheInstantAtOrBeforeTheTimeAndStaysOneWhileItLasts)
{
    // A disc waits at the saw from 0 s, goes to the drill at 10 s, and a second one comes at 20 s.
    auto run = MakeRef<models::RenderingResult>(models::ExecMode::All);
    models::PartLogSeries& parts = run->PartLogs.GetOrAdd(Symbol("Hall"));
    models::DynamicItemLog disc;
    // One disc is changed and added again for each instant. Every push_back stores a copy, so the
    // owner set for 10 s does not reach back to 0 s.
    disc.Id = Symbol("disc");
    disc.PersonalId = 1;
    disc.Owner = Symbol("Saw");
    parts.Add(0).Parts.push_back(disc);
    disc.Owner = Symbol("Drill");
    parts.Add(10).Parts.push_back(disc);
    models::PartLog& last = parts.Add(20);
    // The first disc is listed again though it has not moved, because the picture of parts is
    // taken from a single instant and nothing is carried on from earlier ones.
    last.Parts.push_back(disc);
    disc.PersonalId = 2;
    disc.Owner = Symbol("Saw");
    last.Parts.push_back(disc);

    KneadRenderingResult knead(run);
    const auto ownersAt = [&](double time) {
        knead.GetDetail(time);
        std::vector<std::string> owners;
        for (const models::DynamicItemLog& part : knead.PartLog_Detail->Parts)
            owners.emplace_back(part.Owner.Text());
        return owners;
    };
    // The latest time is asked first, so the next call also shows that the picture can go back in
    // time.
    EXPECT_EQ(ownersAt(25), (std::vector<std::string>{"Drill", "Saw"}));
    EXPECT_EQ(ownersAt(5), std::vector<std::string>{"Saw"});
    // Holding the pointer keeps this picture alive, so a new one cannot take its address and the
    // comparisons below are sound.
    const std::shared_ptr<const models::PartLog> atFive = knead.PartLog_Detail;
    EXPECT_EQ(ownersAt(9.5), std::vector<std::string>{"Saw"});
    EXPECT_EQ(knead.PartLog_Detail, atFive);
    // An instant counts from its own time on: 9.5 still shows the saw, 10 already the drill.
    EXPECT_EQ(ownersAt(10), std::vector<std::string>{"Drill"});
    EXPECT_NE(knead.PartLog_Detail, atFive);
    EXPECT_EQ(knead.PartLog_Detail->Time, 10);
}

} // namespace
} // namespace quorvik::app

namespace quorvik::app {
namespace {

TEST(KneadRenderingResultTest, AWorkerRollsOutTheWindowAsItWasWhenAsked)
{
    const Ref<models::RenderingResult> run = longRun(1000);
    models::PartLogSeries& parts = run->PartLogs.GetOrAdd(Symbol("Hall"));
    // Two instants a second up to 499.5 s, so the index is twice the time.
    for (int index = 0; index < 1000; ++index)
        parts.Add(index * 0.5);
    auto knead = std::make_shared<KneadRenderingResult>(run);
    knead->CreateCache();
    knead->SetAperture(100, 400, 60);
    // The same window rolled out directly, as the measure for the worker's rows.
    KneadRenderingResult same(run);
    same.CreateCache();
    same.SetAperture(100, 400, 60);
    same.RollOut();

    // The window and the caches must be taken over by the time this call returns, since both are
    // changed before the task is waited for. The new window begins at 800 s, beyond the last part
    // instant, so rows made from it could not match.
    QCoro::Task<> rolling = KneadRenderingResult::RollOutAsync(knead);
    // Neither a new window nor dropping the caches reaches the worker.
    knead->SetAperture(800, 900, 60);
    knead->ClearCache();
    // The rows may be read only after this, once the task has finished.
    QCoro::waitFor(std::move(rolling));
    ASSERT_TRUE(knead->ExtractedStatusLogs && knead->ExtractedPartLogs);
    ASSERT_EQ(knead->ExtractedStatusLogs->size(), same.ExtractedStatusLogs->size());
    EXPECT_EQ(knead->ExtractedStatusLogs->front().SourceIndex, same.ExtractedStatusLogs->front().SourceIndex);
    EXPECT_EQ(*knead->ExtractedPartLogs, *same.ExtractedPartLogs);
    // The part window from 100 to 400 s is the entries 200 to 800, at most 60 rows and one at each end.
    EXPECT_EQ(same.ExtractedPartLogs->front().Time, 100);
    EXPECT_EQ(same.ExtractedPartLogs->back().Time, 400);
}

} // namespace
} // namespace quorvik::app
