#pragma once
// The hero's experience in the current match and the level it makes.
//
// Level and the three per-level figures are derived from Experience, in a fixed
// order every observer can rely on: when Experience changes, Level is worked out
// first (and, if it moved, MaxExpInLevel, then the level-up effect, then the
// outside observers of Level), then ExpInLevel, then LevelTotalExp, and only then
// the outside observers of Experience. Observers of Level therefore still read the
// old ExpInLevel and LevelTotalExp. One award that crosses several thresholds
// announces only the final level.
//
// The threshold table is cumulative: entry i is the total at which level i + 1
// begins. Past its last entry the figures keep the last level's values rather
// than read beyond the table, and a table that does not start at 0 still counts
// everything below its first entry as level 1.
#include "engine/core/DerivedValue.h"
#include "engine/core/ObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class ParticleEffect;
}

namespace game
{

class CharacterExperience final : public engine::Component
{
  public:
    // Fields, set in the scene.
    std::vector<int32_t> levelExperience;
    engine::Ref<engine::ParticleEffect> levelUpEffect;

    void OnCreated() override;

    // Total experience of this hero; awarding parts add to it.
    engine::ObservableValue<int32_t>& Experience() { return experience_; }
    const engine::ReadOnlyValue<int32_t>& Experience() const { return experience_; }
    const engine::ReadOnlyValue<int32_t>& Level() const { return *level_; }
    const engine::ReadOnlyValue<int32_t>& ExpInLevel() const { return *expInLevel_; }
    const engine::ReadOnlyValue<int32_t>& MaxExpInLevel() const { return *maxExpInLevel_; }
    const engine::ReadOnlyValue<int32_t>& LevelTotalExp() const { return *levelTotalExp_; }

    // Experience to the start of `level` (a respawned hero keeps its level).
    // Levels outside the table are taken as its first or last level.
    void SetLevel(int level);

    // One award, as every source gives it: the award line in the log, then the
    // whole amount at once.
    void Award(int32_t amount);
    void AddToChecksum(engine::StateHash& hash) const override;

  private:
    int32_t LevelFor(int32_t experience) const;
    int32_t LevelStart(int32_t level) const;

    engine::ObservableValue<int32_t> experience_{0};
    std::unique_ptr<engine::DerivedValue<int32_t>> level_;
    std::unique_ptr<engine::DerivedValue<int32_t>> expInLevel_;
    std::unique_ptr<engine::DerivedValue<int32_t>> maxExpInLevel_;
    std::unique_ptr<engine::DerivedValue<int32_t>> levelTotalExp_;
};

} // namespace game
