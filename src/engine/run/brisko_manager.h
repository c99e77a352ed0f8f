#pragma once

#include "engine/run/br_static_data.h"

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvik::models {
class RenderingResult;
}

namespace quorvik::engine {

/// Why a run's statistics were not taken whole, for a reader to word in its own language.
struct BriskoRefusal
{
    enum class Kind
    {
        None,
        /// A section of the four is not in the report, or no empty line ends it.
        SectionMissing,
        /// A section of the four stands twice.
        SectionTwice,
        /// A section does not read; `Detail` is the error.
        SectionUnread,
        /// A name in the section holds a double quote; `Detail` is the name as written.
        NameHoldsQuote,
        /// Figures stand under the run's label already; `Detail` is the label.
        LabelTaken,
    };
    Kind What = Kind::None;
    /// The title of the section at fault, where one is.
    std::string Section;
    std::string Detail;

    /// In English, a sentence that begins in lower case: "its report has no section ...".
    std::string Text() const;
};

/// The sections of one run's statistical report that a line study averages, read apart from any study, so that runs
/// side by side can each read their own report on their own thread. `BriskoManager::Add` stores it in the study.
class BriskoRunReport
{
public:
    /// A section as the study stores it; its rows name no run yet.
    using Section = std::variant<std::vector<BRTimeProduction>, std::vector<BRStationOperationRate>,
                                 std::vector<BRWorkerOperationRate>, BRStaticData::StationInventories>;

    /// The sections read, in the order of the report.
    std::vector<Section> Sections;
    /// A section was read twice or could not be read: the report ends there, and no study takes it whole.
    bool Refused = false;
    /// What the report stumbled on, where it was refused or lacks a section.
    BriskoRefusal Refusal;
};

/// A run whose statistics the study could not take whole, so that its figures are missing from the averages.
struct BriskoRunLeftOut
{
    /// The label under which it was read.
    std::string RunLabel;
    /// Why, in a sentence that begins in lower case: "its report has no section ...".
    std::string Why;
    /// The same, for a reader to word in its own language.
    BriskoRefusal Reason;
};

/// Reads the statistical report of each run of a line study into the study's shared statistics. The study dialog
/// and quorvik-sim both read their runs through it, one after another in the order of the study.
class BriskoManager
{
public:
    static constexpr std::string_view RSTYPE_TIME_PRODUCTION = "Time Course of the Production";
    static constexpr std::string_view RSTYPE_STATION_OP_RATE = "The Rate Of StationOperation";
    static constexpr std::string_view RSTYPE_WORKER_OP_RATE = "The Rate Of WorkerOperation";
    static constexpr std::string_view RSTYPE_INVENTORY = "Inventory Quantity";
    /// A report is complete only when all of these sections were read.
    static constexpr std::array<std::string_view, 4> RSTYPES = {RSTYPE_TIME_PRODUCTION, RSTYPE_STATION_OP_RATE,
                                                                RSTYPE_WORKER_OP_RATE, RSTYPE_INVENTORY};

    BRStaticData ResultData;
    /// The runs read so far that are missing from `ResultData`'s runs, in the order of reading. The user must hear
    /// of them, or the averages would pass for those of every run.
    std::vector<BriskoRunLeftOut> RunsLeftOut;

    virtual ~BriskoManager() = default;

    /// The run's statistical report, as the study reads it; none when it could not be written. No other thread may
    /// read the result meanwhile, since the report sorts some of its lists.
    static std::optional<std::string> StatisticData(models::RenderingResult& result);
    /// The label of the next run to be read: the runs read completely so far, plus one.
    std::string NextRunLabel() const;

    /// Reads a whole report; true when all four sections were read.
    bool ReadStaticData(std::istream& reader, const std::string& runLabel);
    /// Reads a whole report on its own; any thread may read one, as it touches no study.
    static BriskoRunReport ReadRunReport(std::istream& reader);
    /// Stores a report read on its own under the label, as `ReadStaticData` would have stored it: its sections in
    /// turn until one may not be stored. True when all four sections were stored.
    bool Add(BriskoRunReport report, const std::string& runLabel);
    /// Stores one section that an empty line has closed; false when it may not be stored.
    bool ReadStaticData(const std::string& title, const std::string& header, const std::vector<std::string>& lines,
                        const std::string& runLabel, std::set<std::string>& titlesRead);

    void ReadTimeProduction(const std::string& header, const std::vector<std::string>& lines,
                            const std::string& runLabel);
    void ReadStationOpRate(const std::vector<std::string>& lines, const std::string& runLabel);
    void ReadWorkerOpRate(const std::vector<std::string>& lines, const std::string& runLabel);
    void ReadInventory(const std::string& header, std::vector<std::string> lines, const std::string& runLabel);

    /// Splits a report line at its commas; a field in double quotes may hold commas.
    static std::vector<std::string> SplitQuatedComma(std::string_view line);
    /// The label of the run with the given ordinal: "#" and the number.
    static std::string AddOrdinal(std::int32_t n);
};

} // namespace quorvik::engine
