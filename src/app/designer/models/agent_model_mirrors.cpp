#include "app/designer/models/agent_model_mirrors.h"

namespace quorvik::app {

namespace {

/// A copy of what a catalogue column and a catalogue parameter have in common.
template <typename Copy, typename Source>
Ref<Copy> copyColumnFields(const Source& source)
{
    auto copy = MakeRef<Copy>();
    copy->Type = source.Type;
    copy->Name = source.Name;
    copy->Header = source.Header;
    copy->Defvalue = source.Defvalue;
    copy->Pattern = source.Pattern;
    return copy;
}

} // namespace

Ref<AgentColumns> AgentColumns::From(const models::Column& column)
{
    return copyColumnFields<AgentColumns>(column);
}

Ref<AgentColumns> AgentColumns::From(const models::Property& parameter)
{
    return copyColumnFields<AgentColumns>(parameter);
}

Ref<AgentPropertys> AgentPropertys::From(const models::Property& property)
{
    Ref<AgentPropertys> copy = copyColumnFields<AgentPropertys>(property);
    copy->Hide = property.Hide;
    copy->Title = property.Title;
    if (property.Columns && !property.Columns->IsEmpty()) {
        copy->Columns.emplace();
        for (const Ref<models::Column>& column : *property.Columns)
            copy->Columns->push_back(AgentColumns::From(*column));
    }
    return copy;
}

Ref<AgentUnits> AgentUnits::From(const models::Unit& unit)
{
    auto copy = MakeRef<AgentUnits>();
    copy->Name = unit.Name;
    copy->Header = std::string();
    copy->Target = unit.Target;
    return copy;
}

} // namespace quorvik::app
