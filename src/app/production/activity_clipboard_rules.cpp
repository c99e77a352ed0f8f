/*
 * Translates between cells of the activities' clipboard text and objects of the project, and
 * decides when two activities' texts or assignments count as equal. The finders scan the live
 * project and return the first match or null without changing anything; ApplyAssignments alone
 * writes, into the list handed to it. Assignment items are matched against the path that
 * ActivityDialog::GetWorkingHourGroupPath builds, so writer and reader of such cells must keep the
 * same form.
 */
#include "app/production/activity_clipboard_rules.h"

#include "app/controls/input_text.h"
#include "app/production/activity_dialog.h"
#include "models/document/document.h"

namespace quorvik::app {

bool ActivityClipboardRules::IsSameString(const models::OptionalText& a, const models::OptionalText& b)
{
    return models::OrEmpty(a) == models::OrEmpty(b);
}

bool ActivityClipboardRules::IsSameAssignments(const List<Ref<models::Assignee>>* a,
                                               const List<Ref<models::Assignee>>* b)
{
    // Two absent lists are the same, but an absent list differs from an empty one.
    if (!a || !b)
        return !a && !b;
    if (a->Count() != b->Count())
        return false;
    for (const Ref<models::Assignee>& item : *a) {
        const bool group = item.Is<models::WorkingHourGroup>();
        if (!group && !item.Is<models::Member>())
            continue;
        // Kind and name decide, not identity, order or group path: a group "A" finds no partner in
        // a member "A", while two members "A" of different groups do match.
        const bool partnered = std::ranges::any_of(*b, [&](const Ref<models::Assignee>& other) {
            const bool sameKind = group ? other.Is<models::WorkingHourGroup>() : other.Is<models::Member>();
            return sameKind && other->Name() == item->Name();
        });
        if (!partnered)
            return false;
    }
    return true;
}

Ptr<models::Product> ActivityClipboardRules::FindProduct(const QString& cell) const
{
    const std::string name = cell.toStdString();
    return _project.Masters().Products().FindIf(
        [&](const Ref<models::Product>& product) { return product->Name() == name; });
}

Ptr<models::Station> ActivityClipboardRules::FindStation(const QString& cell) const
{
    // Stations are looked up in the first layout only, and the access below needs that layout to
    // exist.
    if (_project.Layouts().IsEmpty())
        return nullptr;
    const std::string name = cell.toStdString();
    return _project.Layouts()[0]->Stations().FindIf(
        [&](const Ref<models::Station>& station) { return station->Name() == name; });
}

Ptr<models::Process> ActivityClipboardRules::FindProcess(const QString& cell) const
{
    const std::string id = cell.toStdString();
    for (const Ref<models::ProductionProcess>& productionProcess : _project.ProductionProcesses())
        for (const Ref<models::Process>& process : productionProcess->Processes())
            if (process->Id() == id)
                return process.Get();
    return nullptr;
}

QString ActivityClipboardRules::ProcessCell(const models::Process& process)
{
    // The reader finds a process by its id, so the writer names it so: the two always agree.
    return Text(process.Id());
}

// The last part of the item picks candidates by name, then the whole path must agree, which tells
// apart equal names under different groups. " Line\Anna " gives the name "Anna" and the path
// "Line\Anna". Groups are tried before members, so a group wins over a member with the same path.
Ptr<models::Assignee> ActivityClipboardRules::resolve(const QString& item,
                                                      const models::ObjectList<models::Assignee>* held) const
{
    const QStringList parts = item.split(QLatin1Char('\\'));
    const std::string last = parts.back().trimmed().toStdString();
    const QString full = item.trimmed();
    // With a list given, a candidate already in it is passed over and the search goes on to the
    // next one of the same path; null lets every candidate count.
    const auto free = [&](const models::Assignee& candidate) { return !held || !held->Contains(&candidate); };
    for (const Ref<models::WorkingHourGroup>& group : _project.Masters().WorkingHourGroups())
        if (group->Name() == last && free(*group) &&
            ActivityDialog::GetWorkingHourGroupPath(group->Parent(), Text(group->Name())) == full)
            return group.Get();
    for (const Ref<models::Member>& member : _project.Assets().Members())
        if (member->Name() == last && free(*member) &&
            ActivityDialog::GetWorkingHourGroupPath(member->WorkingHourGroup(), Text(member->Name())) == full)
            return member.Get();
    return nullptr;
}

bool ActivityClipboardRules::AssignmentsResolve(const QString& cell) const
{
    // An empty cell splits into one empty item, which must resolve like any other. Callers that
    // accept a cell without assignments have to test for that first.
    const QStringList items = cell.split(QLatin1Char(','));
    return std::ranges::all_of(items, [&](const QString& item) { return bool(resolve(item, nullptr)); });
}

void ActivityClipboardRules::ApplyAssignments(const QString& cell, models::ObjectList<models::Assignee>& list) const
{
    if (cell.isEmpty())
        return;
    // The list being filled is also the one searched for held entries, so an item repeated in the
    // cell does not add the same object twice. Items that name nothing are skipped silently;
    // AssignmentsResolve is the check for them.
    for (const QString& item : cell.split(QLatin1Char(',')))
        if (const Ptr<models::Assignee> named = resolve(item, &list))
            list.Add(models::Share(named));
}

QString ActivityClipboardRules::EscapeBehavior(const models::OptionalText& text)
{
    QString cell = Text(text);
    // A line break of any kind would end the line of the text; the reader gives back the box's own, CR.
    cell.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    // Single CRs and LFs come after the pair CR LF; in the other order one such break would be
    // written as two.
    cell.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    cell.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return cell;
}

std::string ActivityClipboardRules::UnescapeBehavior(const QString& cell)
{
    // Every break comes back as CR, whatever it was: "a", CR LF, "b" is written as a\nb and read
    // as "a", CR, "b". A text may thus differ from its source in its breaks after a round trip.
    QString text = cell;
    text.replace(QStringLiteral("\\n"), QStringLiteral("\r"));
    return text.toStdString();
}

bool ActivityClipboardRules::IsWorkPosition(const QString& cell)
{
    // Both numbers must parse, and a further comma makes a third piece: "12,5" passes, "1,234,5"
    // does not.
    const QStringList pieces = cell.split(QLatin1Char(','));
    return pieces.size() == 2 &&
           std::ranges::all_of(pieces, [](const QString& piece) { return ParseLocaleInt(piece).has_value(); });
}

bool ActivityClipboardRules::IsBlankLine(const QString& line)
{
    // An empty line passes as well, since all_of holds for an empty range; a line with a space in
    // it does not.
    return std::ranges::all_of(line, [](QChar c) { return c == QLatin1Char('\t'); });
}

} // namespace quorvik::app
