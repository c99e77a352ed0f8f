#pragma once

#include "models/document/assets/member.h"

#include <QImage>
#include <QString>

#include <optional>

namespace quorvik::app::agent_designer {

/// One row of the designer's asset grid (the result views' member row is another class, in the enclosing namespace): a
/// member with its head count as text and its icon as an image.
class MemberInfo
{
public:
    MemberInfo(int rowIndex, Ref<models::Member> rowMember) : index(rowIndex), member(std::move(rowMember)) {}

    int index = 0;
    Ref<models::Member> member;

    /// The head count as it was first read or last written. It is taken from the member once, so a later change of
    /// the member by other code does not show.
    QString count();
    /// Keeps the text, and sets the member's count when the text is a whole number above 0.
    void SetCount(const QString& text);

    /// The member's icon as an image, decoded anew on each call; a null image when the member has none.
    QImage icon() const;
    void SetMemberIcon(Ptr<models::IconData> iconData);

private:
    std::optional<QString> _count;
};

} // namespace quorvik::app::agent_designer
