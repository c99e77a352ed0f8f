/*
 * Gives C++ names to the fixed texts for agent models, function units, parameters, columns and
 * parameter types, and to the code pairs that trigger incidental processes. The struct has no
 * instance data and no functions: its members are compile-time constants, so nothing must be set
 * up before use. The texts are string views that compare character by character, so case,
 * underscores, slashes and spaces all count. A text often differs from the identifier that carries
 * it, so changing a text changes what is matched, while renaming an identifier does not. No
 * constant is built from another, so their order has no effect.
 */
#pragma once

#include "engine/elements/production/work_units/work_codes.h"

#include <string_view>

namespace quorvik::engine {

/// The vocabulary that the engine shares with the agent-model catalogue. Project files hold these texts, the misspelt
/// ones included.
struct AgentResources
{
    // Agent models
    static constexpr std::string_view ADVANCED_AGV = "AdvancedAgv";
    static constexpr std::string_view AGV_SCHEDULED = "AGV_Scheduled";
    static constexpr std::string_view AGV_UNSCHEDULED = "AGV_Unscheduled";
    static constexpr std::string_view AUTO_PALLET_CHANGER = "AutoPalletChanger";
    static constexpr std::string_view BELT_CONVEYOR = "BeltConveyor";
    // The text has the words in another order than the identifier, ConveyorAsyncFifo, so a search
    // for the identifier's spelling does not find the stored text.
    static constexpr std::string_view FIFO_ASYNC_CONVEYOR = "ConveyorAsyncFifo";
    static constexpr std::string_view LCS_VC_AGENT = "LCS_VC_AGENT";
    static constexpr std::string_view LCS_VC2_AGENT = "LCS_VC2_AGENT";
    // This text is also the beginning of the next one, ConsumerModel_Share. Tell the two apart by
    // comparing the whole text, since a prefix test for this one accepts both.
    static constexpr std::string_view CONSUMER_MODEL = "ConsumerModel";
    static constexpr std::string_view CONSUMER_MODEL_SHARE = "ConsumerModel_Share";
    static constexpr std::string_view DEFECT_INSPECTOR = "DefectInspector";
    static constexpr std::string_view KANBAN_SYSTEM = "Kanban_System";
    static constexpr std::string_view KANBAN_SYSTEM2 = "Kanban_System2";
    static constexpr std::string_view SET_SELECT_COND_AGENT = "Select_Condition_Set_Agent";
    static constexpr std::string_view TOWTRACTOR = "TowTractor";
    static constexpr std::string_view TOWTRACTOR_WITH_PASSAGE = "TowTractorWithPassage";
    static constexpr std::string_view WORKER_OFFLINESETUP = "Worker_OffLineSetup";
    static constexpr std::string_view WORKER_STANDARD = "Worker_Standard";
    static constexpr std::string_view WORKER_WITH_PASSAGE = "WorkerWithPassage";
    // The plain text Worker also begins the three texts above, so a prefix test for it matches
    // Worker_Standard, Worker_OffLineSetup and WorkerWithPassage too. Prefix tests in a chain
    // would have to try the longer names first.
    static constexpr std::string_view WORKER = "Worker";

    // Parameters and table columns of agents
    static constexpr std::string_view AGNET_PARAMETER = "AGNET_PARAMETER";
    static constexpr std::string_view ALLTWOWAY = "AllTwoWay";
    static constexpr std::string_view APCSPEED = "ApcSpeed";
    static constexpr std::string_view CAUTION_PORT = "CAUTION_PORT";
    static constexpr std::string_view CAUTION_COUNT = "CAUTION_COUNT";
    static constexpr std::string_view LENGTH = "Length";
    static constexpr std::string_view MAXLOADAGE = "MaxLoadage";
    // Two styles of text meet here: this one is stored in capitals, while
    // NUMBER_OF_PRODUCTION_PRODUCT just below is stored as NumberOfProductionProduct. The capitals
    // of an identifier therefore say nothing about those of its text.
    static constexpr std::string_view NUMBER_OF_CONSUMERS = "NUMBER_OF_CONSUMERS";
    static constexpr std::string_view NUMBER_OF_PRODUCTION_PRODUCT = "NumberOfProductionProduct";
    static constexpr std::string_view NUMBER_OF_VISITORS = "NUMBER_OF_VISITORS";
    static constexpr std::string_view NUMBER_OF_WITHDRAWAL_PRODUCT = "NumberOfWithdrawalProduct";
    static constexpr std::string_view PITCH = "Pitch";
    static constexpr std::string_view RATING = "Rating";
    static constexpr std::string_view SKILL = "Skill";
    static constexpr std::string_view SPEED = "Speed";
    static constexpr std::string_view TIME = "Time";
    static constexpr std::string_view TRANSPORTTABLE = "TransportTable";
    static constexpr std::string_view TWOWAYARCTABLE = "TwoWayArcTable";
    static constexpr std::string_view VISIT_TIME_INTERVAL = "VISIT_TIME_INTERVAL";
    static constexpr std::string_view VISIT_TIME_INTERVAL2 = "VISIT_TIME_INTERVAL2";
    static constexpr std::string_view WIDTH = "Width";
    static constexpr std::string_view KANBAN_TABLE = "KanbanTable";
    // Holds Type in mixed case, whereas TYPE further down holds the text in capitals. The two
    // never compare equal, so swapping them still compiles but asks for a different key.
    static constexpr std::string_view TYPE_2 = "Type";
    static constexpr std::string_view PARTNAME = "PartName";
    static constexpr std::string_view FROM_STATION = "FromStation";
    static constexpr std::string_view TO_STATION = "ToStation";
    static constexpr std::string_view ID = "Id";
    static constexpr std::string_view WITHDRAWAL_KANBAN = "Withdrawal";
    static constexpr std::string_view PRODUCTION_KANBAN = "Production";
    static constexpr std::string_view IS_ELECTRICAL = "IsElectrical";
    static constexpr std::string_view ACTIVATION = "Activation";
    static constexpr std::string_view DEF_SELECT_CONDITION = "DEFAULT_SELECT_CONDITION";

    // Function units
    static constexpr std::string_view SYSTEM_UNIT = "SYSTEM_UNIT";
    static constexpr std::string_view BRANCH_UNIT = "BRANCH_UNIT";
    static constexpr std::string_view CONDITION_UNIT = "CONDITION_UNIT";
    static constexpr std::string_view DEFECT_UNIT = "DEFECT_UNIT";
    static constexpr std::string_view EXPONENTIAL_DIST_UNIT = "EXPONENTIAL_DIST_UNIT";
    // The slash belongs to the text; an identifier cannot contain one, hence the underscore in its
    // place. The three load and unload texts nest: LOAD/UNLOAD_UNIT ends FIX_LOAD/UNLOAD_UNIT,
    // which in turn ends UNFIX_LOAD/UNLOAD_UNIT. A test by ending or substring would take the
    // unfix unit for either of the others, so compare the whole text.
    static constexpr std::string_view FIX_LOAD_UNLOAD_UNIT = "FIX_LOAD/UNLOAD_UNIT";
    static constexpr std::string_view GOOD_UNIT = "GOOD_UNIT";
    static constexpr std::string_view LEVELING_WITHDRAWAL_KANBAN_POST_UNIT = "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT";
    static constexpr std::string_view LOAD_UNLOAD_UNIT = "LOAD/UNLOAD_UNIT";
    static constexpr std::string_view INPUT_FIFO_UNIT = "INPUT_FIFO_UNIT";
    static constexpr std::string_view WAIT_FIFO_UNIT = "WAIT_FIFO_UNIT";
    static constexpr std::string_view OUTPUT_FIFO_UNIT = "OUTPUT_FIFO_UNIT";
    static constexpr std::string_view MAIN_POSITION_UNIT = "MAIN_POSITION_UNIT";
    static constexpr std::string_view PARAMETER_SET_UNIT = "PARAMETER_SET_UNIT";
    static constexpr std::string_view POISSON_DIST_UNIT = "POISSON_DIST_UNIT";
    static constexpr std::string_view PRODUCTION_KANBAN_POST_UNIT = "PRODUCTION_KANBAN_POST_UNIT";
    static constexpr std::string_view RETRACT_POSITION_UNIT = "RETRACT_POSITION_UNIT";
    static constexpr std::string_view SETUP_POSITION_UNIT = "SETUP_POSITION_UNIT";
    static constexpr std::string_view SET_RELEASE_PART_UNIT = "SET_RELEASE_PART_UNIT";
    static constexpr std::string_view STORE_KANBAN_UNIT = "STORE_KANBAN_UNIT";
    static constexpr std::string_view UNFIX_LOAD_UNLOAD_UNIT = "UNFIX_LOAD/UNLOAD_UNIT";
    static constexpr std::string_view UNIFORM_DIST_UNIT = "UNIFORM_DIST_UNIT";
    static constexpr std::string_view TURNOUT_UNIT = "TURNOUT_UNIT";
    static constexpr std::string_view WITHDRAWAL_KANBAN_POST_UNIT = "WITHDRAWAL_KANBAN_POST_UNIT";
    static constexpr std::string_view WAIT_UNIT = "WAIT_UNIT";
    // This shorter text ends three others in the group, those for production, withdrawal and
    // leveling withdrawal, so only a comparison of the whole text picks out the plain unit.
    static constexpr std::string_view KANBAN_POST_UNIT = "KANBAN_POST_UNIT";
    static constexpr std::string_view SET_SELECT_COND_UNIT = "SET_SELECT_CONDITION_UNIT";
    static constexpr std::string_view SET_PRIORITY_UNIT = "SET_PRIORITY_UNIT";

    // Parameters, tables and columns of function units
    static constexpr std::string_view ARCID = "ArcID";
    static constexpr std::string_view AVERAGE_COUNT = "AVERAGE_COUNT";
    static constexpr std::string_view AVERAGE_TIME = "AVERAGE_TIME";
    static constexpr std::string_view BRANCH = "BRANCH";
    static constexpr std::string_view BRANCH_SETTINGS = "Branch settings";
    static constexpr std::string_view BUFFER_CONDITION = "BufferCondition";
    static constexpr std::string_view CONDITION = "CONDITION";
    static constexpr std::string_view DAY = "Day";
    // The trailing underscore is part of the text, so code that appends to it needs no separator.
    // Case alone keeps this apart from UNFIX_UNIT_HEADER: Unfix_unit_ has a small f, so a search
    // for Fix_unit_ misses it, while one that ignores case would hit both.
    static constexpr std::string_view FIX_UNIT_HEADER = "Fix_unit_";
    static constexpr std::string_view GROUP = "GROUP";
    // The four texts that start with INITIAL_INVENTORY_O differ only in a few letters, WKU against
    // PKU and PK against WK. A swapped constant still compiles and names another listed parameter,
    // so compare the letters when editing.
    static constexpr std::string_view INITIAL_INVENTORY_ON_WKU = "INITIAL_INVENTORY_ON_WKU";
    static constexpr std::string_view INITIAL_INVENTORY_ON_PKU = "INITIAL_INVENTORY_ON_PKU";
    static constexpr std::string_view INITIAL_INVENTORY_OF_PK_ON_STU = "INITIAL_INVENTORY_OF_PK_ON_STU";
    static constexpr std::string_view INITIAL_INVENTORY_OF_WK_ON_STU = "INITIAL_INVENTORY_OF_WK_ON_STU";
    static constexpr std::string_view INPUT_COUNT = "INPUT_COUNT";
    static constexpr std::string_view LOAD_UNLOAD = "LoadUnload";
    static constexpr std::string_view LOAD_UNLOAD_SETTINGS = "Load/Unload settings";
    static constexpr std::string_view LU = "LU";
    static constexpr std::string_view LW_KANBAN_TABLE = "LW_KANBAN_TABLE";
    static constexpr std::string_view MIN_NUMBER = "MinNumber";
    static constexpr std::string_view MAX_NUMBER = "MaxNumber";
    static constexpr std::string_view NUMBER = "Number";
    static constexpr std::string_view OFF_LINE_SETUP_INFO = "OFF_LINE_SETUP_INFO";
    static constexpr std::string_view PART = "PART";
    // One word in three spellings: PartId, PARTID and PartID. They are distinct keys that are
    // equal only if case is ignored, so merging them into one constant would lose the match for
    // data that uses the other two.
    static constexpr std::string_view PART_ID1 = "PartId";
    static constexpr std::string_view PART_ID2 = "PARTID";
    static constexpr std::string_view PART_ID3 = "PartID";
    static constexpr std::string_view PART_NUMBER = "PartNumber";
    static constexpr std::string_view PRODUCT = "Product";
    static constexpr std::string_view PRIORITY = "Priority";
    static constexpr std::string_view PROB_OF_OCCURR = "PROBABILITY_OF_OCCURRENCE";
    // Unit names occur in this group too, not just under the function units above;
    // INITIALIZE_STATUS_UNIT and SELECT_PRODUCT_UNIT are further examples. Look in both groups
    // before adding one.
    static constexpr std::string_view SELECT_PATH_UNIT = "SELECT_PATH_UNIT";
    static constexpr std::string_view SETUPTIME = "SETUPTIME";
    static constexpr std::string_view SETUPWORKTIME = "SetupWorktime";
    static constexpr std::string_view SUBWORKTIME = "SubWorktime";
    static constexpr std::string_view SWITCH_CAUTION_MODE = "SWITCH_CAUTION_MODE";
    static constexpr std::string_view THRESHOLD = "THRESHOLD";
    static constexpr std::string_view TYPE = "TYPE";
    static constexpr std::string_view UNFIX_UNIT_HEADER = "Unfix_unit_";
    static constexpr std::string_view UNIT_PARAMETER = "UNIT_PARAMETER";
    static constexpr std::string_view SELECT_ROUTE_UNIT = "SELECT_ROUTE_UNIT";
    static constexpr std::string_view INITIALIZE_STATUS_UNIT = "INITIALIZE_STATUS_UNIT";
    static constexpr std::string_view UPDATE_STATUS_UNIT = "UPDATE_STATUS_UNIT";
    static constexpr std::string_view SELECT_PRODUCT_UNIT = "SELECT_PRODUCT_UNIT";
    static constexpr std::string_view SELECT_GROUP_PART_UNIT = "SELECT_GROUP_PART_UNIT";
    static constexpr std::string_view SELECT_FINISH_RETENTION_UNIT = "SELECT_FINISH_RETENTION_UNIT";
    static constexpr std::string_view WAITNUMBER = "WaitNumber";
    static constexpr std::string_view WAIT_BEHAVIOR = "WAITBEHAVIOR";
    static constexpr std::string_view WORKTIME = "Worktime";
    static constexpr std::string_view WORKTIME_TABLE = "WORKTIME_TABLE";
    static constexpr std::string_view KANBAN_POST_TABLE = "KanbanPostTable";
    static constexpr std::string_view KANBAN_ID = "KanbanId";
    static constexpr std::string_view INIT_INVENTORY = "InitialInventory";
    static constexpr std::string_view BEHAVIOR = "Behavior";
    // The identifier PRIORITY is already taken by the text Priority, so the same word in capitals
    // needs a name of its own.
    static constexpr std::string_view BIG_PRIORITY = "PRIORITY";
    static constexpr std::string_view SELECT_CONDITION = "SELECT_CONDITION";
    static constexpr std::string_view ISFORCED = "IsForcedWork";

    // Parameter types
    static constexpr std::string_view DOUBLE = "DOUBLE";
    // Integers and booleans each have a long and a short text, INTEGER with INT and BOOLEAN with
    // BOOL. Code that branches on these texts has to test both to cover the whole list, whereas
    // DOUBLE and STRING have one each.
    static constexpr std::string_view INTEGER = "INTEGER";
    static constexpr std::string_view INT = "INT";
    static constexpr std::string_view BOOLEAN = "BOOLEAN";
    static constexpr std::string_view BOOL = "BOOL";
    static constexpr std::string_view STRING = "STRING";

    // The triggers under which a work unit looks for incidental processes
    static constexpr IncProcessKey AttachStartWork{PartStatusCode::Attach, StartupCode::StartWork};
    // Each key pairs a part status with a startup code, in that order. The same ten startup codes
    // appear once with Attach and once with Release, so a new code takes two lines to keep the
    // halves matched. Being constexpr, the keys need the full definition of IncProcessKey here,
    // not a forward declaration.
    static constexpr IncProcessKey AttachEndWork{PartStatusCode::Attach, StartupCode::EndWork};
    static constexpr IncProcessKey AttachInterrupt{PartStatusCode::Attach, StartupCode::InterruptWork};
    static constexpr IncProcessKey AttachResumeWork{PartStatusCode::Attach, StartupCode::ResumeWork};
    static constexpr IncProcessKey AttachATH{PartStatusCode::Attach, StartupCode::AfterTheHoliday};
    static constexpr IncProcessKey AttachFreq{PartStatusCode::Attach, StartupCode::Frequency};
    static constexpr IncProcessKey AttachChanged{PartStatusCode::Attach, StartupCode::ProductChanged};
    // This key holds the single startup code ProductChangedOrATH; it is not put together from
    // AttachChanged and AttachATH.
    static constexpr IncProcessKey AttachChangedOrATH{PartStatusCode::Attach, StartupCode::ProductChangedOrATH};
    static constexpr IncProcessKey AttachLifeIsShort{PartStatusCode::Attach, StartupCode::LifeIsShort};
    static constexpr IncProcessKey AttachLifeIsUsedup{PartStatusCode::Attach, StartupCode::LifeIsUsedup};
    // From here the status is Release and the startup codes repeat in the same sequence.
    // AttachEndWork and ReleaseEndWork, for example, share EndWork and differ in the status alone.
    static constexpr IncProcessKey ReleaseStartWork{PartStatusCode::Release, StartupCode::StartWork};
    static constexpr IncProcessKey ReleaseEndWork{PartStatusCode::Release, StartupCode::EndWork};
    static constexpr IncProcessKey ReleaseInterrupt{PartStatusCode::Release, StartupCode::InterruptWork};
    static constexpr IncProcessKey ReleaseResumeWork{PartStatusCode::Release, StartupCode::ResumeWork};
    static constexpr IncProcessKey ReleaseATH{PartStatusCode::Release, StartupCode::AfterTheHoliday};
    static constexpr IncProcessKey ReleaseFreq{PartStatusCode::Release, StartupCode::Frequency};
    static constexpr IncProcessKey ReleaseChanged{PartStatusCode::Release, StartupCode::ProductChanged};
    static constexpr IncProcessKey ReleaseChangedOrATH{PartStatusCode::Release, StartupCode::ProductChangedOrATH};
    static constexpr IncProcessKey ReleaseLifeIsShort{PartStatusCode::Release, StartupCode::LifeIsShort};
    static constexpr IncProcessKey ReleaseLifeIsUsedup{PartStatusCode::Release, StartupCode::LifeIsUsedup};
};

} // namespace quorvik::engine
