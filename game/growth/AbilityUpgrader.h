#pragma once
// The hero's abilities in a match: at each new level above 1 it works out which abilities of its
// pool are open (not granted yet, minimum level reached, every requirement granted), draws two of
// them and lets the player pick one on the scene's AbilityChoosePanel. With one open ability it is
// granted at once, without asking; with none nothing happens.
//
// Offers come one after another: a level reached while an earlier offer is still up waits for that
// one to be answered, and its open abilities are worked out when its own turn comes, so the pair
// shown never holds what was granted meanwhile and a click always takes what was shown. A hero that
// dies withdraws the offer it has up and every one still waiting; a dead hero is granted nothing.
#include "engine/core/Cancellation.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game
{

class Ability;
class AbilityChoosePanel;
class AttackRange;
class CharacterExperience;
class PlayerController;

class AbilityUpgrader final : public engine::Component
{
  public:
    // Fields, set on the hero.
    std::vector<engine::TemplateRef<Ability>> availableAbilities; // the pool; each template once
    engine::Ref<CharacterExperience> characterExperience;
    engine::Ref<PlayerController> playerController;
    engine::Ref<AttackRange> attackRange;

    void OnStart() override;

    // The templates granted so far, in order of granting.
    const std::vector<engine::TemplateRef<Ability>>& Abilities() const { return abilities; }

    // The templates open to the hero now, in pool order.
    std::vector<engine::TemplateRef<Ability>> GetAvailableAbilities() const;

    // Attaches a copy of `ability` to the hero, hands it the hero part it works on and applies it.
    // False (and nothing granted) for a dead hero or an empty template.
    bool Grant(const engine::TemplateRef<Ability>& ability);

    // No offer opens from now on: the one up and those waiting are withdrawn, and later level-ups
    // grant nothing. For the end of the match, when the hero lives on behind the results.
    void CloseOffers();
    bool OffersClosed() const { return offersClosed_; }

    // Level-ups whose offer has not been answered yet (the one on the panel included).
    int PendingOffers() const { return static_cast<int>(turns_->queued - turns_->served); }

  private:
    engine::Task<void> LevelUp(int32_t level);
    bool HeroDead() const;
    void WithdrawOffers();

    std::vector<engine::TemplateRef<Ability>> abilities;
    engine::Ref<AbilityChoosePanel> panel_;
    // Turns of the offers: each level-up takes a number and waits until it is served. Shared with
    // the level-up routines, which count themselves served however they end.
    struct Turns
    {
        uint64_t queued = 0;
        uint64_t served = 0;
    };
    std::shared_ptr<Turns> turns_ = std::make_shared<Turns>();
    // Cancelled when the hero dies: withdraws what is up and what waits.
    std::shared_ptr<engine::CancellationSource> offersEnd_ = std::make_shared<engine::CancellationSource>();
    bool offersClosed_ = false;
};

} // namespace game
