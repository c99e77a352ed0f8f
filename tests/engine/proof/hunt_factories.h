#pragma once

#include "factory_runs.h"

#include "models/reports/rendering_result_extentions.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::hunt {

/// Factories for the corners that the other drawn factories leave thin, each figure worked out from the drawing
/// before the run.
class HuntFactories : public FactoryRunTest
{
protected:
    HuntFactories() : FactoryRunTest("hunt") {}

    /// For each product that has a lead time, the parts of each kind that the flow log has going into it.
    std::vector<std::map<std::string, int>> partsOfEachProduct() const
    {
        std::map<std::string, std::map<std::string, int>> into;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs)
                    ++into[log.NextPersonalId.Text()][std::string(log.PartId.Text())];
        std::vector<std::map<std::string, int>> found;
        for (const models::LeadTimeInfo& product : result->LeadTimes)
            found.push_back(into[product.InstanceId.Text()]);
        return found;
    }

    /// The first station of each part's flow log, but for the parts that start at `source`, with the time the part
    /// came in there; sorted.
    std::vector<std::pair<std::string, double>> arrivalsBesides(const std::string& source) const
    {
        std::vector<std::pair<std::string, double>> found;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs)
                    if (log.Stations[0] != source)
                        found.emplace_back(log.Stations[0].Text(), log.ArrivedTimes[0].value_or(-1));
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string report(models::LogMode mode) const
    {
        std::ostringstream text;
        models::RenderingResultExtentions::WriteLog(*result, text, mode);
        return text.str();
    }
};

} // namespace quorvik::engine::proof::hunt
