#include "app/run/standstill_account.h"

#include "app/controls/texts.h"
#include "models/reports/standstill_account.h"

namespace quorvik::app {
namespace {

std::string translated(std::string_view name)
{
    const QString id = QString::fromLatin1(models::StandstillAccount::TEXT_ID_PREFIX) + QString::fromLatin1(name);
    const QString text = Texts::Get(id);
    return text == id ? models::StandstillAccount::English(name) : text.toStdString();
}

} // namespace

QString StandstillAccount::Text(const models::Standstill& standstill)
{
    // The page tells a period's end under a heading that says the goals were not met.
    return QString::fromStdString(
        models::StandstillAccount::Text(standstill, {.Text = translated, .LineBreak = "\n", .UnderHeading = true}));
}

} // namespace quorvik::app
