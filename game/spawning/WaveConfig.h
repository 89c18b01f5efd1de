#pragma once
// One wave of a randomised spawner: the creatures it may bring, one drawn with equal chance, and the
// chance that its turn brings one at all.
#include "engine/scene/SceneRecordCodec.h"
#include "engine/scene/TemplateRef.h"

#include <vector>

namespace game
{

struct WaveConfig
{
    std::vector<engine::TemplateRef<>> Creatures;
    // 0 to 1.
    float Probability = 0.0f;
};

} // namespace game

template <> struct engine::SceneRecordFields<game::WaveConfig>
{
    static const SceneRecordCodec<game::WaveConfig>& Get()
    {
        static const auto codec = SceneRecordCodec<game::WaveConfig>("WaveConfig")
                                      .Field("Creatures", &game::WaveConfig::Creatures)
                                      .Field("Probability", &game::WaveConfig::Probability);
        return codec;
    }
};
