#include "app/controls/whole_file.h"

#include <QSaveFile>

namespace quorvik::app {

std::optional<QString> CommitWhole(QSaveFile& file)
{
    if (!file.isOpen())
        return file.errorString();
    if (!file.flush()) {
        // Taken before the cancel, which words the error as its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace quorvik::app
