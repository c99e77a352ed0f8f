#include "app/designer/models/agent_model_mirrors.h"

namespace quorvik::app {

Ref<AgentColumns> AgentColumns::From(const models::Column& column)
{
    auto copy = MakeRef<AgentColumns>();
    copy->Type = column.Type;
    copy->Name = column.Name;
    copy->Header = column.Header;
    copy->Defvalue = column.Defvalue;
    copy->Pattern = column.Pattern;
    return copy;
}

Ref<AgentColumns> AgentColumns::From(const models::Property& parameter)
{
    auto copy = MakeRef<AgentColumns>();
    copy->Type = parameter.Type;
    copy->Name = parameter.Name;
    copy->Header = parameter.Header;
    copy->Defvalue = parameter.Defvalue;
    copy->Pattern = parameter.Pattern;
    return copy;
}

Ref<AgentPropertys> AgentPropertys::From(const models::Property& property)
{
    auto copy = MakeRef<AgentPropertys>();
    copy->Type = property.Type;
    copy->Name = property.Name;
    copy->Header = property.Header;
    copy->Defvalue = property.Defvalue;
    copy->Pattern = property.Pattern;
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
