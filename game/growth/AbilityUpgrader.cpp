/*
 * Turns each level gained into at most one granted ability. A level report starts LevelUp, which
 * queues for its turn, gathers the open abilities, grants a lone one directly or has the panel
 * offer two drawn at random, and passes the choice to Grant. Levels gained together are served one
 * after another through the counters in turns_, so each draw sees what the offer before it
 * granted. The hero's death cancels the token held by the LevelUps already under way.
 */
#include "game/growth/AbilityUpgrader.h"

#include "game/combat/AttackRange.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/growth/Ability.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/IAttackRangeAbility.h"
#include "game/growth/IMortalCharacterAbility.h"
#include "game/growth/IPlayerControllerAbility.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

namespace
{
bool Holds(const std::vector<engine::TemplateRef<Ability>>& list, const engine::TemplateRef<Ability>& ability)
{
    return std::find(list.begin(), list.end(), ability) != list.end();
}
} // namespace

void AbilityUpgrader::OnStart()
{
    if (AbilityChoosePanel* found = GetWorld().FindFirst<AbilityChoosePanel>())
    {
        panel_ = engine::Ref<AbilityChoosePanel>(*found);
    }
    PlayerController* controller = playerController.Get();
    if (MortalCharacter* mortal = controller ? controller->MortalCharacter() : nullptr)
    {
        Own(mortal->IsDead.Subscribe(
            [this](bool dead)
            {
                if (dead)
                {
                    WithdrawOffers();
                }
            }));
    }
    CharacterExperience* experience = characterExperience.Get();
    if (!experience)
    {
        engine::Log::Format(
            "AbilityUpgrader on \"{0}\": characterExperience is not set; no ability is offered",
            Object().Path());
        return;
    }
    // Started as a routine, since LevelUp can wait for seconds on the player while the level's
    // other listeners carry on.
    Own(experience->Level().Subscribe([this](int32_t level) { StartRoutine(LevelUp(level)); }));
}

void AbilityUpgrader::WithdrawOffers()
{
    offersEnd_->Cancel();
    // A cancelled source stays cancelled, so a fresh one is needed for level-ups that come after;
    // those begun earlier keep their old token.
    offersEnd_ = std::make_shared<engine::CancellationSource>();
}

void AbilityUpgrader::CloseOffers()
{
    // The flag stops later level-ups as well, which cancelling alone would not, as they take their
    // token from the new source.
    offersClosed_ = true;
    WithdrawOffers();
}

std::vector<engine::TemplateRef<Ability>> AbilityUpgrader::GetAvailableAbilities() const
{
    std::vector<engine::TemplateRef<Ability>> open;
    const CharacterExperience* experience = characterExperience.Get();
    const int32_t level = experience ? experience->Level().Value() : 1;
    for (const engine::TemplateRef<Ability>& candidate : availableAbilities)
    {
        const Ability* ability = candidate.Get();
        // The minimum level is inclusive: an ability with 5 is open at level 5, not at 4. One with
        // no requirements passes the all_of below.
        if (!ability || Holds(abilities, candidate) || ability->minimumLevel > level)
        {
            continue;
        }
        const bool requirementsMet = std::all_of(ability->requirements.begin(), ability->requirements.end(),
                                                 [this](const engine::TemplateRef<Ability>& needed)
                                                 { return Holds(abilities, needed); });
        if (requirementsMet)
        {
            open.push_back(candidate);
        }
    }
    return open;
}

bool AbilityUpgrader::Grant(const engine::TemplateRef<Ability>& ability)
{
    const engine::SceneObject* model = ability.Root();
    PlayerController* controller = playerController.Get();
    if (!model || !controller)
    {
        return false;
    }
    MortalCharacter* mortal = controller->MortalCharacter();
    if (HeroDead())
    {
        engine::Log::Format("{0} is dead; {1} is not granted", Object().Name(),
                            ability.Get() ? ability.Get()->name : model->Name());
        return false;
    }
    engine::Log::Format("{0} added {1} ability.", Object().Name(), ability.Get() ? ability.Get()->name : "");
    engine::SceneObject& copy = GetWorld().Instantiate(*model, std::nullopt, &controller->GetTransform());
    Ability* attached = copy.GetComponent<Ability>();
    // Separate tests rather than a chain: one ability may implement several of these interfaces,
    // and each part must be in place before InitAbility uses it.
    if (auto* part = dynamic_cast<IMortalCharacterAbility*>(attached); part && mortal)
    {
        part->SetMortalCharacter(engine::Ref<MortalCharacter>(*mortal));
    }
    if (auto* part = dynamic_cast<IPlayerControllerAbility*>(attached))
    {
        part->SetPlayerController(playerController);
    }
    if (auto* part = dynamic_cast<IAttackRangeAbility*>(attached))
    {
        part->SetAttackRange(attackRange);
    }
    if (attached)
    {
        attached->InitAbility();
    }
    // Records the template, not the copy, because Holds compares template references when it
    // checks for repeats and requirements.
    abilities.push_back(ability);
    return true;
}

bool AbilityUpgrader::HeroDead() const
{
    const PlayerController* controller = playerController.Get();
    const MortalCharacter* mortal = controller ? controller->MortalCharacter() : nullptr;
    return mortal && mortal->IsDead.Value();
}

engine::Task<void> AbilityUpgrader::LevelUp(int32_t level)
{
    engine::Log::Format("{0} is now level {1}", Object().Name(), level);
    // Returns before drawing a turn number, so a report of level 1 leaves no gap in the queue.
    if (level < 2 || offersClosed_)
    {
        co_return;
    }
    // Shared ownership lets Served count this turn even if the component is gone by then.
    const std::shared_ptr<Turns> turns = turns_;
    const uint64_t turn = turns->queued++;
    const engine::CancellationToken ended = offersEnd_->Token();
    // However this offer ends, the next one gets its turn.
    struct Served
    {
        std::shared_ptr<Turns> turns;
        ~Served() { ++turns->served; }
    } served{turns};

    // With numbers: if turns 3 and 4 are queued together and served is 3, turn 3 goes straight on
    // while turn 4 waits until Served raises it to 4.
    if (turns->served != turn)
    {
        auto myTurn = engine::WaitUntil(
            GetWorld().Routines(), [turns, turn] { return turns->served == turn; }, ended);
        try
        {
            co_await myTurn;
        }
        catch (const engine::OperationCancelled&)
        {
            co_return;
        }
    }
    if (ended.IsCancelled() || HeroDead() || offersClosed_)
    {
        co_return;
    }

    std::vector<engine::TemplateRef<Ability>> open = GetAvailableAbilities();
    engine::TemplateRef<Ability> choice;
    if (open.size() == 1)
    {
        choice = open.front();
    }
    else if (open.size() >= 2)
    {
        engine::Random& random = GetWorld().GetRandom();
        const int first = random.Range(0, static_cast<int>(open.size()));
        engine::TemplateRef<Ability> firstOffer = open[first];
        // Removing the first draw keeps the same entry off both cards: from A, B, C, drawing index
        // 1 leaves A, C for the second.
        open.erase(open.begin() + first);
        const int second = random.Range(0, static_cast<int>(open.size()));
        engine::TemplateRef<Ability> secondOffer = open[second];

        AbilityChoosePanel* panel = panel_.Get();
        if (!panel)
        {
            engine::Log::Format("AbilityUpgrader on \"{0}\": no AbilityChoosePanel in the scene to offer {1} "
                                "and {2}; nothing is granted for level {3}",
                                Object().Path(), firstOffer.Get()->name, secondOffer.Get()->name, level);
            co_return;
        }
        auto shown = panel->Show(firstOffer, secondOffer, ended);
        choice = co_await shown;
    }
    // Checked again because Show returns a click stored before the cancellation, and a hero who
    // died meanwhile must get nothing.
    if (choice && !ended.IsCancelled())
    {
        Grant(choice);
    }
}

} // namespace game
