/*
 * Backs one row of the asset grid, passing edits of count and icon on to the wrapped member while
 * the row keeps its own count text.
 */
#include "app/designer/models/member_info.h"

#include "base/number_text.h"

namespace quorvik::app::agent_designer {

QString MemberInfo::count()
{
    if (!_count)
        _count = QString::number(member->Count());
    return *_count;
}

void MemberInfo::SetCount(const QString& text)
{
    // Text such as "0" or "-2" leaves the member's count alone but is still kept, so count() then
    // returns it.
    const std::optional<int> value = TryParseInt(text.toStdString());
    if (value && *value > 0)
        member->SetCount(*value);
    _count = text;
}

QImage MemberInfo::icon() const
{
    const Ptr<models::IconData> iconData = member->Icon();
    if (!iconData || !iconData->Data)
        return {};
    const Bytes& bytes = *iconData->Data;
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

void MemberInfo::SetMemberIcon(Ptr<models::IconData> iconData)
{
    member->SetIcon(iconData);
}

} // namespace quorvik::app::agent_designer
