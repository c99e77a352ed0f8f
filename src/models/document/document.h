#pragma once

// Every class of the project document. Headers should include only what they need.

#include "models/document/activities/static_transport_activity.h"
#include "models/document/activities/station_activity.h"
#include "models/document/activities/transport_activity.h"
#include "models/document/assets/asset_view.h"
#include "models/document/assets/assets.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/core/extension_methods.h"
#include "models/document/layouts/layout.h"
#include "models/document/layouts/module.h"
#include "models/document/masters/masters.h"
#include "models/document/processes/production_process.h"
#include "models/document/project.h"
