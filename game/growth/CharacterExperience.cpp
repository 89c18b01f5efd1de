#include "game/growth/CharacterExperience.h"

#include "engine/core/StateHash.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace game
{

void CharacterExperience::OnCreated()
{
    if (levelExperience.empty())
    {
        engine::Log::Format(
            "CharacterExperience on \"{0}\": levelExperience is empty; the hero stays at level 1",
            Object().Path());
    }
    const auto n = static_cast<int32_t>(levelExperience.size());
    // Creation order is the update order: each derived value recomputes where it subscribed.
    level_ = std::make_unique<engine::DerivedValue<int32_t>>([this] { return LevelFor(experience_.Value()); },
                                                             experience_);
    expInLevel_ = std::make_unique<engine::DerivedValue<int32_t>>(
        [this]
        {
            // Below a first threshold above 0 the level has not begun yet: nothing in it.
            return std::max(0, experience_.Value() - LevelStart(level_->Value()));
        },
        experience_);
    maxExpInLevel_ = std::make_unique<engine::DerivedValue<int32_t>>(
        [this, n]
        {
            const int32_t level = level_->Value();
            if (level < n)
            {
                return LevelStart(level + 1) - LevelStart(level);
            }
            // The last level has no next one: keep the width of the level before it.
            return n >= 2 ? levelExperience[n - 1] - levelExperience[n - 2] : 0;
        },
        *level_);
    levelTotalExp_ = std::make_unique<engine::DerivedValue<int32_t>>(
        [this, n]
        {
            if (n == 0)
            {
                return 0;
            }
            // At the last level the next one never comes: its own start stands in.
            return levelExperience[std::min(level_->Value(), n - 1)];
        },
        experience_);

    Own(level_->Subscribe(
        [this](int32_t level)
        {
            if (level > 1 && levelUpEffect)
            {
                levelUpEffect->Play();
            }
        }));
}

int32_t CharacterExperience::LevelFor(int32_t experience) const
{
    // The largest threshold not above the total; the first of equal ones counts.
    int best = -1;
    for (size_t i = 0; i < levelExperience.size(); ++i)
    {
        if (levelExperience[i] <= experience && (best < 0 || levelExperience[i] > levelExperience[best]))
        {
            best = static_cast<int>(i);
        }
    }
    return std::max(1, best + 1);
}

int32_t CharacterExperience::LevelStart(int32_t level) const
{
    if (levelExperience.empty())
    {
        return 0;
    }
    const auto last = static_cast<int32_t>(levelExperience.size());
    return levelExperience[std::clamp(level, 1, last) - 1];
}

void CharacterExperience::SetLevel(int level)
{
    if (levelExperience.empty())
    {
        return;
    }
    experience_.Set(LevelStart(level));
}

void CharacterExperience::Award(int32_t amount)
{
    engine::Log::Format("{0} received {1} exp. {2}/{3}", Object().Name(), amount,
                        experience_.Value() + amount, levelTotalExp_->Value());
    experience_.Set(experience_.Value() + amount);
}

void CharacterExperience::AddToChecksum(engine::StateHash& hash) const
{
    hash.Add(experience_.Value());
}

} // namespace game
