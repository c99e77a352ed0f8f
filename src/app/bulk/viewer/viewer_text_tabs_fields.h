#pragma once

#include "app/bulk/viewer/viewer_text_tabs.h"
#include "models/document/document.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

/// What the three text tabs' sources share: reading fields, numbers and names, and writing them back.
namespace quorvik::app::ViewerTextTabs {

using models::OptionalText;

QString text(const OptionalText& value);

std::string plain(const QString& value);

/// A field, or the empty text beyond the last one.
QString field(const QStringList& fields, int position);

/// Optional sign and digits, with blanks around.
std::optional<long long> wholeNumber(const QString& value);

std::optional<int> wholeInt(const QString& value);

bool wholeNotBelowZero(const QString& value);

/// The product a goal, order or activity may take: listed in the masters and not marked invalid, since the
/// product setters refuse any other, and a refusal after the old objects were removed would lose them.
Ptr<models::Product> productNamed(const models::Project& project, const QString& name);

Ptr<models::Station> stationNamed(const models::Project& project, const QString& name);

Ptr<models::Process> processNamed(const models::ProductionProcess& productionProcess, const QString& name);

/// The production process's name, a colon and the process's position in it.
QString processId(Ptr<models::Process> process);

QString stationName(Ptr<models::Station> station);

QString stationDesc(Ptr<models::Station> station);

QString processName(Ptr<models::Process> process);

/// The four fields that place an activity: its station's name and description, its process's id and name.
QStringList placeFields(Ptr<models::Station> station, Ptr<models::Process> process);

QString productName(Ptr<models::Product> product);

QString optionalInt(std::optional<int> value);

QString optionalReal(std::optional<double> value);

/// Sets a text member only from a field that is not empty.
template <class Setter>
void setText(const QString& value, Setter set)
{
    if (!value.isEmpty())
        set(OptionalText(plain(value)));
}

void assign(const models::Project& project, models::Activity& activity, const QString& value);

bool isOwnProcess(Ptr<models::Process> process, const models::ProductionProcess& productionProcess);

QString joinLines(const QStringList& lines);

} // namespace quorvik::app::ViewerTextTabs
