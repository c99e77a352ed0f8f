#pragma once

#include "app/controls/document_text.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "models/document/core/document_object.h"

#include <QString>
#include <QStringList>

namespace quorvik::models {
class Assignee;
class Process;
class Product;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// What the clipboard texts of station and transport activities share: how cells are written and read, how the
/// project's products, stations, processes, groups and members are found by their text, and how activities compare.
class ActivityClipboardRules
{
public:
    static inline const QString LINE_BREAK = QStringLiteral("\r\n");
    static inline const QChar COLUMN_SEPARATOR = QLatin1Char('\t');

    explicit ActivityClipboardRules(const models::Project& project) : _project(project) {}

    /// An absent text and the empty text are the same; otherwise exact.
    static bool IsSameString(const models::OptionalText& a, const models::OptionalText& b);
    /// Same length, and every group or member of `a` has a group or member of the same name in `b`.
    static bool IsSameAssignments(const List<Ref<models::Assignee>>* a, const List<Ref<models::Assignee>>* b);
    static bool IsSameAssignments(const models::ObjectList<models::Assignee>& a,
                                  const models::ObjectList<models::Assignee>& b)
    {
        return IsSameAssignments(&a.Items(), &b.Items());
    }

    /// The first master product of that exact name.
    Ptr<models::Product> FindProduct(const QString& cell) const;
    /// The first station of that exact name in the first layout.
    Ptr<models::Station> FindStation(const QString& cell) const;
    /// The first process whose id ("flow:number") is the cell.
    Ptr<models::Process> FindProcess(const QString& cell) const;
    /// The process as the Process and NextProcess cells name it.
    static QString ProcessCell(const models::Process& process);

    /// Whether every item of an assignment cell names a team or a member.
    bool AssignmentsResolve(const QString& cell) const;
    /// Appends the teams and members that the cell names and the list does not hold yet.
    void ApplyAssignments(const QString& cell, models::ObjectList<models::Assignee>& list) const;

    /// A behaviour text in one cell: its line breaks as backslash and "n".
    static QString EscapeBehavior(const models::OptionalText& text);
    static std::string UnescapeBehavior(const QString& cell);
    /// Two whole numbers separated by one comma.
    static bool IsWorkPosition(const QString& cell);
    /// Nothing but tabs, or nothing at all.
    static bool IsBlankLine(const QString& line);
    static QString Text(const models::OptionalText& text) { return TextOf(text); }

private:
    /// The group or member that one item names, passing over those already in `held`.
    Ptr<models::Assignee> resolve(const QString& item, const models::ObjectList<models::Assignee>* held) const;

    const models::Project& _project;
};

} // namespace quorvik::app
