#pragma once

#include "base/list.h"
#include "base/ptr.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvik::engine {

class WorkingHourGroup;

/// So many workers out of any of these teams.
struct CvAssignmentDetail
{
    /// "TEAM.1", upper case, in the order written.
    List<std::string> Assignments;
    int Headcount = 0;
    /// The engine's calendar of each team, once the teams are looked up; none for a team with teams below it.
    List<Ptr<WorkingHourGroup>> Groups;
};

/// Reads how a "DH," item splits the headcount over teams: "TEAM.1+TEAM.2=2&TEAM.3=1" asks for two workers from the
/// first two teams and one from the third. Teams named without "=" after them are dropped.
class CvAssignment
{
public:
    /// `contents` follows the "DH,", in upper case. Throws "Invalid character" or "Syntax error".
    explicit CvAssignment(std::string_view contents);

    List<CvAssignmentDetail> Details;
    /// The headcounts of all details together.
    int SummaryRequirement = 0;

private:
    enum class State
    {
        Condition,
        Alternative,
        Headcount,
        Done,
    };

    void updateIndex();
    /// Steps on to the next character that is not white space; none at the end.
    std::optional<char32_t> nextCharacter();
    bool atEnd() const { return _index >= static_cast<int>(_contents.size()); }
    State parseCondition();
    State addAssignment();
    State createAssignment();
    State readAssignment();
    State readHeadcount();

    std::u32string _contents;
    int _index = -1;
    /// The teams read since the last headcount.
    std::optional<List<std::string>> _members;
};

} // namespace quorvik::engine
