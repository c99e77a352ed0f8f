#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvik::local_service {

/// One icon of the catalogue. Member icons (type 256 and up) are fetched one by one; annotation icons (type -1)
/// come with the list.
struct Icon
{
    int Id = 0;
    int Type = 0;
    QString Name;
    QString Desc;
    QByteArray Png;
};

/// The icons that the service offers, drawn once.
const std::vector<Icon>& Icons();

} // namespace quorvik::local_service
