#pragma once

#include "app/controls/notify_base.h"
#include "base/ref.h"
#include "models/document/core/document_object.h"

#include <QString>

namespace quorvik::models {
class Assignee;
class StaticTransportActivity;
} // namespace quorvik::models

namespace quorvik::app {

/// A row of the static transport table: one fixed route of the first layout, with the texts its cells show.
class StaticTransportInfo : public Observable
{
public:
    Ref<models::StaticTransportActivity> activity;
    QString assignmentsString;
    /// The activity's own list, not a copy.
    const models::ObjectList<models::Assignee>* assignments = nullptr;
    /// The stops' names joined by "-".
    QString transportWork;
    /// The activity's behaviour; absent while it has none.
    models::OptionalText behavior;
};

} // namespace quorvik::app
