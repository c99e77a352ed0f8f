#pragma once

#include "app/bulk/viewer/bulk_setting_rows.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvik::models {
class Process;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// The rules of the viewer's production-process rows, over the document.
///
/// A row's next-process text lists what the process sends and takes as groups joined by ":", each group six
/// fields joined by ",": the destination's production process (empty within the row's own), the destination
/// process, the part's id and name, the count made and the count taken. The destination is "LocalIn" for a
/// material from outside the flow, "LocalOut" for a part that leaves it, and empty for the finished product.
namespace ProcessRows {

/// The next-process text of a process.
QString NextProcessText(const models::Process& process);
/// The stored name of a process, or, for an individual process, the name of the process it copies.
QString ProcessNameOf(const models::Process& process);
/// The first process of the same production process that has a stored name and the same base id.
Ptr<models::Process> BaseProcessOf(const models::Process& process);

/// The rows of every production process: its processes ordered by base id (equal ids keep their order), then,
/// unless it makes exactly one product, a row for each product that no process row stands for.
std::vector<ProcessRow> Build(const models::Project& project);

/// Writes the row's values into the process; `keepName` leaves the name alone (individual processes). Throws
/// FormatError for a number or truth text that does not read.
void SetProcessParam(models::Process& process, const BulkSetting_ProductionProcess& row, bool keepName);
/// Fills the row from one tab-separated line: the ten fixed cells, then the next-process groups, six cells each.
void SetProcessValueFromText(BulkSetting_ProductionProcess& row, const QString& line);
/// In individual rows, replaces a group that repeats exactly a group of the named row of the same process by a
/// bare link to its destination, moved to the end.
void IndividualMaterialsClear(const std::vector<ProcessRow>& rows);

/// The clipboard lines of rows, header first, without line ends.
QStringList CreateCopyProcessTexts(const std::vector<ProcessRow>& rows);
/// The copy with one line per product: each named line marked "TRUE", followed by the lines of its individual
/// processes, an existing one marked "TRUE" and a template for a missing one marked "FALSE".
QString AddAllProductIndividualText(const std::vector<ProcessRow>& rows);

/// Whether a text reads as the truth value true, or as false.
bool IsTrue(const QString& text);
bool IsFalse(const QString& text);

} // namespace ProcessRows

} // namespace quorvik::app
