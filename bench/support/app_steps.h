#pragma once

#include "base/errors.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/project.h"

#include <QCoreApplication>
#include <QEvent>

#include <fstream>
#include <sstream>
#include <string>

namespace quorvik::bench {

/// Lets the window finish what a step posted: its repaints, its queued calls and the views it deleted.
inline void Settle()
{
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

/// The project of a folder, with the agent-model catalogue loaded as the application loads it.
inline Ref<models::Project> LoadPlant(const std::string& folder)
{
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    std::ifstream file(folder + "/project.json", std::ios::binary);
    if (!file)
        throw Error("Cannot read " + folder + "/project.json; write it with bench/run/make_plant.py.");
    std::ostringstream text;
    text << file.rdbuf();
    return models::Project::Load(text.str());
}

} // namespace quorvik::bench
