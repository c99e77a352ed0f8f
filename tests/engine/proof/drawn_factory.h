#pragma once

#include "engine/proof/factory_runs.h"

#include "models/reports/rendering_result_extentions.h"
#include "models/results/rendering_result.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {

/// A factory drawn as an engineer would draw it and run as the application runs it, with the readings of the run
/// that the suites of many features share. Each figure that a test expects is worked out from the drawing before the
/// run.
class DrawnFactory : public FactoryRunTest
{
protected:
    DrawnFactory() : FactoryRunTest("drawn") {}

    /// The length of the run by the records of one unit: they follow each other without a gap.
    double spannedTime(const char* station, int unit = 0) const
    {
        double total = 0;
        for (const auto& [name, seconds] : spans(station, unit))
            total += seconds;
        return total;
    }

    /// The last count of the product that the summary gives.
    int productionOf(const char* product) const
    {
        return result->Summary.Products.At(Symbol(product)).Productions.back();
    }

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

    /// The run's log as the report writes it.
    std::string report(models::LogMode mode) const
    {
        std::ostringstream text;
        models::RenderingResultExtentions::WriteLog(*result, text, mode);
        return text.str();
    }
};

} // namespace quorvik::engine::proof
