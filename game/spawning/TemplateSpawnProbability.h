#pragma once
// One entry of a death drop table: what may drop, its share of the one draw the table makes, and
// the window of match seconds in which it may drop (endTime 0: no end).
#include "engine/scene/SceneRecordCodec.h"
#include "engine/scene/TemplateRef.h"

#include <cstdint>

namespace game
{

struct TemplateSpawnProbability
{
    // Written "template" in the files; the word itself is taken in C++.
    engine::TemplateRef<> template_;
    float probability = 0.0f;
    int32_t startTime = 0;
    int32_t endTime = 0;

    // Whether the entry may drop at `inGameTime` match seconds.
    bool IsOpenAt(float inGameTime) const
    {
        return inGameTime >= static_cast<float>(startTime) &&
               (endTime == 0 || inGameTime <= static_cast<float>(endTime));
    }
};

} // namespace game

template <> struct engine::SceneRecordFields<game::TemplateSpawnProbability>
{
    static const SceneRecordCodec<game::TemplateSpawnProbability>& Get()
    {
        static const auto codec = SceneRecordCodec<game::TemplateSpawnProbability>("TemplateSpawnProbability")
                                      .Field("template", &game::TemplateSpawnProbability::template_)
                                      .Field("probability", &game::TemplateSpawnProbability::probability)
                                      .Field("startTime", &game::TemplateSpawnProbability::startTime)
                                      .Field("endTime", &game::TemplateSpawnProbability::endTime);
        return codec;
    }
};
