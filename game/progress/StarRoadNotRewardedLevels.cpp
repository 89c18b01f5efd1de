/*
 * Walks the levels whose reward is due by testing one index at a time against the shared progress
 * record. Construction and increment both end in Settle, so an iterator rests on a due level or at
 * the end. With levels at 5, 10 and 20 stars, a total of 12 and index 0 already received, the walk
 * yields just 1.
 */
#include "game/progress/StarRoadNotRewardedLevels.h"

#include "game/progress/GameConfigModel.h"
#include "game/progress/GameState.h"

#include <algorithm>

namespace game
{

StarRoadNotRewardedLevels::StarRoadNotRewardedLevels(std::shared_ptr<const GameState> state,
                                                     std::shared_ptr<const GameConfigModel> config)
    : state_(std::move(state)), config_(std::move(config))
{
}

std::int32_t StarRoadNotRewardedLevels::LevelCount() const
{
    return config_ ? static_cast<std::int32_t>(config_->StarRoadLevels.size()) : 0;
}

bool StarRoadNotRewardedLevels::IsDue(std::int32_t index) const
{
    // LevelCount is 0 without a configuration, so this test also keeps config_ from being read
    // when null.
    if (!state_ || index < 0 || index >= LevelCount())
    {
        return false;
    }
    const auto& received = state_->StarRoadReceivedRewards;
    return state_->TotalStarCount >= config_->StarRoadLevels[static_cast<std::size_t>(index)].StarCount &&
           std::find(received.begin(), received.end(), index) == received.end();
}

StarRoadNotRewardedLevels::Iterator::Iterator(const StarRoadNotRewardedLevels* range, std::int32_t index)
    : range_(range), index_(index)
{
    Settle();
}

bool StarRoadNotRewardedLevels::Iterator::AtEnd() const
{
    return range_ == nullptr || index_ >= range_->LevelCount();
}

void StarRoadNotRewardedLevels::Iterator::Settle()
{
    while (!AtEnd() && !range_->IsDue(index_))
    {
        ++index_;
    }
}

StarRoadNotRewardedLevels::Iterator& StarRoadNotRewardedLevels::Iterator::operator++()
{
    // Steps off first, because a level that is still due would hold Settle in place.
    ++index_;
    Settle();
    return *this;
}

} // namespace game
