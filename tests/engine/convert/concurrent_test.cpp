#include "engine/convert/converter.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

#include <thread>

namespace quorvik::engine {
namespace {

TEST(ConcurrentConversions, GiveTheSameModelsAsOneAfterTheOther)
{
    const auto convertShelves = [] {
        const Ref<models::Project> project = test::ShelfFactory().Build();
        models::RenderingResult result(models::ExecMode::All);
        return Converter().Execute({}, *project, result)->Transitions().Keys();
    };
    const List<Symbol> alone = convertShelves();
    List<List<Symbol>> side[2];
    {
        std::jthread first([&] {
            for (int i = 0; i < 20; ++i)
                side[0].push_back(convertShelves());
        });
        std::jthread second([&] {
            for (int i = 0; i < 20; ++i)
                side[1].push_back(convertShelves());
        });
    }
    for (const auto& runs : side)
        for (const List<Symbol>& keys : runs)
            EXPECT_EQ(keys, alone);
}

} // namespace
} // namespace quorvik::engine
