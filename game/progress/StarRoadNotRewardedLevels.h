#pragma once
// The star-road levels the star total has reached and whose reward has not been granted, in ascending
// index order. The walk is lazy: each index is tested against the progress record when the walk gets
// there, so a caller may grant and mark levels while it walks.
//
//     for (int32_t level : store.GetStarRoadNotRewardedLevels()) { RewardService::AddStarRoadReward(store,
//     level); }
//
// The range shares the record and the configuration, so it stays valid even if the store goes away.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace game
{

struct GameState;
struct GameConfigModel;

class StarRoadNotRewardedLevels
{
  public:
    class Iterator
    {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::int32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::int32_t*;
        using reference = std::int32_t;

        Iterator() = default;
        std::int32_t operator*() const { return index_; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const
        {
            return AtEnd() == other.AtEnd() && (AtEnd() || index_ == other.index_);
        }

      private:
        friend class StarRoadNotRewardedLevels;
        Iterator(const StarRoadNotRewardedLevels* range, std::int32_t index);
        bool AtEnd() const;
        // Moves to the first due level at or after index_.
        void Settle();

        const StarRoadNotRewardedLevels* range_ = nullptr;
        std::int32_t index_ = 0;
    };

    StarRoadNotRewardedLevels(std::shared_ptr<const GameState> state,
                              std::shared_ptr<const GameConfigModel> config);

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(); }

    // Whether level `index` is reached by the record's star total and not rewarded yet.
    bool IsDue(std::int32_t index) const;
    std::int32_t LevelCount() const;

  private:
    std::shared_ptr<const GameState> state_;
    std::shared_ptr<const GameConfigModel> config_;
};

} // namespace game
