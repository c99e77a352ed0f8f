/*
 * Checks the run-time table that describes the members of the document's classes: how they are
 * read, written and nested. The tests reach a member through the ClassInfo of an object or by
 * walking ClassInfo::All(), act through its get, set or sequence access, and compare the outcome
 * with what the typed accessors return. Edits made this way must keep the rules of the class.
 */
#include "document_fixture.h"

#include "models/document/members/class_info.h"

namespace quorvik::models {
namespace {

using MemberTable = DocumentTest;

// The result of FindMember is dereferenced at once, so the name must exist in the table.
const MemberInfo& memberOf(const DocumentObject& object, std::string_view name)
{
    return *object.Class().FindMember(name);
}

// A list counts as its element and uses up no level. A reference adds 1 and is not followed. With
// a limit of 10, a circle would give 10.
int depthOfOfferedMembers(const ValueType& type, int limit)
{
    if (type.IsPlural())
        return depthOfOfferedMembers(*type.element, limit);
    int depth = 0;
    if (type.objectClass && limit > 0)
        for (const MemberInfo& member : type.objectClass().Members())
            if (member.IsOffered())
                depth =
                    std::max(depth, 1 + (member.IsReference() ? 0 : depthOfOfferedMembers(*member.type, limit - 1)));
    return depth;
}

TEST_F(MemberTable, EveryMemberOfEveryClassCanBeReadAndWrittenBack)
{
    int rules = 0;
    for (const Ptr<const ClassInfo> table : ClassInfo::All()) {
        // An inherited member shows up in several tables, so its rule is counted only at the
        // declaring class.
        for (const MemberInfo& member : table->Members())
            rules += member.editRule && member.declaringClass == table->Name();
        // The rules of this class are already counted above; only creating an object is skipped.
        if (table->Name() == "PlacementBase")
            continue;

        const Ref<DocumentObject> object = table->Create("Key");
        EXPECT_EQ(&object->Class(), table.Get());
        for (const MemberInfo& member : table->Members()) {
            const MemberValue value = member.get(*object);
            EXPECT_EQ(member.type->IsPlural(), member.sequence != nullptr);
            if (member.IsWritable())
                member.set(*object, value);
            EXPECT_TRUE(member.get(*object) == value) << table->Name() << '.' << member.name;
        }
    }
    EXPECT_EQ(rules, 113);
}

TEST_F(MemberTable, TheOfferedMembersFormATreeWithoutCircles)
{
    // Flow, process, line, material, part, name.
    EXPECT_EQ(depthOfOfferedMembers({.kind = ValueKind::Object, .objectClass = Project::StaticClass}, 10), 6);
}

TEST_F(MemberTable, EditsThroughTheRulesOfTheClass)
{
    Station& saw = factory.StationNamed("Saw");
    const MemberInfo& name = memberOf(saw, "Name");
    EXPECT_EQ(name.declaringClass, "PlacementBase");
    name.set(saw, " Band saw ");
    EXPECT_EQ(saw.Name(), "Band saw");
    EXPECT_THROW(name.set(saw, 5), CastError);
    EXPECT_THROW(name.get(*project), CastError);
    memberOf(saw, "Parallel").set(saw, {});
    EXPECT_EQ(saw.Parallel(), std::nullopt);

    const MemberInfo& stations = memberOf(factory.Hall(), "Stations");
    stations.sequence->Append(factory.Hall(), stations.type->element->objectClass().Create("Press"));
    // Press was appended behind the existing stations, so removing the first one shifts it.
    stations.sequence->RemoveAt(factory.Hall(), 0);
    EXPECT_EQ(factory.StationNamed("Press").Id(), "Hall:2");
    EXPECT_EQ(project->StationActivities().Count(), 2);
}

TEST_F(MemberTable, EditsArraysByPosition)
{
    Agent& agent = *project->Assets().Agents().front();
    const SequenceAccess& area = *memberOf(agent, "OperationArea").sequence;
    const auto arc = MakeRef<Arc>("b");
    // An area without a value counts as empty, and the first Append creates it. The list then goes
    // [a, c], [a, b], [b], which leaves index 1 out of range.
    EXPECT_EQ(area.Count(agent), 0);

    area.Append(agent, MakeRef<Arc>("a"));
    area.Append(agent, MakeRef<Arc>("c"));
    area.Replace(agent, 1, arc);
    area.RemoveAt(agent, 0);

    EXPECT_THAT(agent.OperationArea().value(), ElementsAre(arc));
    EXPECT_THROW(area.At(agent, 1), IndexError);
}

} // namespace
} // namespace quorvik::models
