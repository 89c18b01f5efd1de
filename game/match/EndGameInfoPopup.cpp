/*
 * Fills the results popup from the finished match and holds its buttons back until the supporting
 * chest has been decided on. On start it looks up the store, the match and the hero, writes the
 * figures, follows the posed model and starts the delayed offer. The end of that offer sets the
 * flag that both the buttons' look and StartLoad depend on. A button press then passes through
 * StartLoad, which hands a static scene-switch routine to the World. Whatever the lookup misses
 * stays an empty reference, and each later step has a fallback for it.
 */
#include "game/match/EndGameInfoPopup.h"

#include "game/combat/PlayerController.h"
#include "game/lobby/PlayerLobbySpawner.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/SupportingChestPopup.h"
#include "game/progress/GameStateService.h"
#include "game/progress/LocalClock.h"
#include "game/progress/SceneSwitch.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/animation/Animator.h"
#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RefWrites.h"
#include "engine/ui/TextLabel.h"

#include <chrono>

namespace game
{

namespace
{
// Elapsed time, not a calendar day: after an offer at 20:00 the next one is due from 20:00 the
// following day, not from midnight.
constexpr auto OneDay = std::chrono::hours(24);
} // namespace

// Each search resumes behind the digits just inserted. With 120, "%d / %d" first becomes "120 /
// %d"; the search goes on from 3, finds the second placeholder at 6 and ends with "120 / 120".
// Text without a placeholder comes back unchanged.
std::string EndGameInfoPopup::WithDamage(std::string text, int32_t damage)
{
    const std::string value = std::to_string(damage);
    for (size_t at = text.find(DamagePlaceholder); at != std::string::npos;
         at = text.find(DamagePlaceholder, at + value.size()))
    {
        text.replace(at, DamagePlaceholder.size(), value);
    }
    return text;
}

// The store is looked up before the match because the chest offer needs it even when no match is
// found and the method returns early.
void EndGameInfoPopup::FindMatch()
{
    engine::World& world = GetWorld();
    if (GameStateService* store = world.FindFirst<GameStateService>())
    {
        _gameStateService = engine::Ref<GameStateService>(*store);
    }
    StarBadgeGameMechanic* match = world.FindFirst<StarBadgeGameMechanic>();
    if (!match)
    {
        engine::Log::Write(Object().Path() + ": EndGameInfoPopup finds no StarBadgeGameMechanic; it shows an "
                                             "empty match");
        return;
    }
    _starBadgeGameMechanic = engine::Ref<StarBadgeGameMechanic>(*match);
    // The match's hero, by way of its spawner: a scene-wide search could just as well find the model
    // posed in this very popup, which is a copy of a hero template too.
    const PlayerSpawner* spawner = match->playerSpawner.Get();
    engine::SceneObject* hero = spawner ? spawner->SpawnedCharacter.Value().Get() : nullptr;
    if (PlayerController* controller = hero ? hero->GetComponentInChildren<PlayerController>() : nullptr)
    {
        _playerController = engine::Ref<PlayerController>(*controller);
    }
}

void EndGameInfoPopup::OnCreated()
{
    ShowButtonsWorking();
}

// Copies the flag to both buttons, so it has to be called again after each change of the flag.
// OnCreated calls it while the flag is still false, which disables them; an unwired button is
// skipped.
void EndGameInfoPopup::ShowButtonsWorking()
{
    for (const engine::Ref<engine::Button>& ref : {restartButton, lobbyButton})
    {
        if (engine::Button* button = ref.Get())
        {
            button->interactable = _supportingChestShown;
        }
    }
}

void EndGameInfoPopup::OnStart()
{
    FindMatch();
    const StarBadgeGameMechanic* match = _starBadgeGameMechanic.Get();
    // Without a verdict the live badge count and the hero's running damage stand in, and zero
    // where those are missing too.
    const bool judged = match && match->HasVerdict();
    // The verdict's own figures: the hero may still pick up a badge or land a blow behind this popup.
    const int32_t badges = judged ? match->VerdictBadges() : (match ? match->CollectedBadges.Value() : 0);
    ShowStars(badges);

    const PlayerController* hero = _playerController.Get();
    const int32_t damage = judged ? match->VerdictDamage() : (hero ? hero->TotalDamage() : 0);
    if (engine::TextLabel* label = totalDamage.Get())
    {
        // The label's own text is the pattern, and writing the result uses up its placeholder: a
        // second pass would find nothing to replace.
        label->text = WithDamage(label->text, damage);
    }
    ShowStarChange(badges);

    if (const PlayerLobbySpawner* spawner = playerLobbySpawner.Get())
    {
        // Subscribing rather than reading once covers a model that is spawned or replaced later;
        // each one takes the pose for the same badge count, captured by value.
        Own(spawner->SpawnedCharacter().Subscribe(
            [this, badges](const engine::Ref<engine::SceneObject>& model) { PoseModel(model, badges); }));
    }
    StartRoutine(OfferSupportingChest());
}

// Star i is lit while i is below the badge count: 2 badges light stars 0 and 1 and hide star 2.
// The comparison is signed, so a negative count lights none instead of turning into a huge
// unsigned number.
void EndGameInfoPopup::ShowStars(int32_t badges)
{
    for (size_t i = 0; i < collectedStars.size(); ++i)
    {
        engine::SetObjectActive(collectedStars[i], static_cast<int64_t>(i) < static_cast<int64_t>(badges));
    }
}

void EndGameInfoPopup::ShowStarChange(int32_t badges)
{
    const StarBadgeGameMechanic* match = _starBadgeGameMechanic.Get();
    int32_t change = 0;
    // A verdict's change counts only if the match had a store to apply it to. With no store on
    // either side the change stays 0.
    if (match && match->HasVerdict() && match->gameStateService)
    {
        change = match->VerdictStarChange();
    }
    else if (const GameStateService* store = _gameStateService.Get())
    {
        // No verdict changed the total (a match without a store): what it would have applied.
        const GameConfigModel& config = store->Config();
        change =
            StarBadgeGameMechanic::StarChange(badges, config.StarsCollectingBonus, config.StarsLoseCount);
    }
    if (badges < 1)
    {
        // The minus sign is part of the format, so the negative change is negated first: -3 is
        // shown as "-3", not "--3". Widening to 64 bits comes before the negation, which could
        // overflow in 32.
        engine::SetLabelText(totalStarsLoss,
                             engine::CompositeFormat::Format("-{0}", -static_cast<int64_t>(change)));
        engine::SetObjectActive(winStarsInfo, false);
        engine::SetObjectActive(loseStarsInfo, true);
        return;
    }
    // The total already includes one star per badge, so the bonus is what remains: a change of 5
    // with 3 badges shows "+2" and "+5".
    const int64_t bonus = static_cast<int64_t>(change) - badges;
    engine::SetLabelText(bonusStars, "+" + std::to_string(bonus));
    engine::SetLabelText(totalStars, engine::CompositeFormat::Format("+{0}", change));
    engine::SetObjectActive(winStarsInfo, true);
    engine::SetObjectActive(loseStarsInfo, false);
}

// An empty reference, as before the first spawn, or a model without an animator is passed over.
void EndGameInfoPopup::PoseModel(const engine::Ref<engine::SceneObject>& model, int32_t badges)
{
    const engine::SceneObject* shown = model.Get();
    engine::Animator* animator = shown ? shown->GetComponentInChildren<engine::Animator>() : nullptr;
    if (animator)
    {
        animator->Play(badges <= 0 ? SittingState : CrossedArmsState);
    }
}

engine::Task<void> EndGameInfoPopup::OfferSupportingChest()
{
    engine::World& world = GetWorld();
    auto wait = engine::Delay(world.Routines(), OfferDelay, DestroyToken());
    co_await wait;
    GameStateService* store = _gameStateService.Get();
    const engine::SceneObject* chest = supportingChestPopup.Root();
    if (store && chest)
    {
        // Read once, so the moment compared with the last offer is the same one that is stored.
        const DateTime now = LocalClock::Now(world);
        const std::optional<DateTime>& last = store->LastSupportedRewardShown().Value();
        if (!last || *last + OneDay <= now)
        {
            engine::Transform* parent = GetTransform().Parent();
            world.Instantiate(*chest, std::nullopt, parent);
            // The moment has to be set before the save, or the saved progress would lack this
            // offer.
            store->LastSupportedRewardShown().Set(now);
            store->SaveProgress();
        }
    }
    else if (!store)
    {
        engine::Log::Write(Object().Path() +
                           ": EndGameInfoPopup finds no progress store; no supporting chest "
                           "is offered");
    }
    // Reached whether or not a chest was shown, so a missing store or template can't leave the
    // buttons disabled. The flag is set first because ShowButtonsWorking reads it.
    _supportingChestShown = true;
    ShowButtonsWorking();
}

// The flag is raised before the routine starts and is not lowered again, so a second press of
// either button returns early. The load gets the World instead of this popup, and must not touch
// the popup's members.
void EndGameInfoPopup::StartLoad(engine::Task<void> (*load)(engine::World&))
{
    if (!_supportingChestShown || loadStarted_)
    {
        return;
    }
    loadStarted_ = true;
    engine::World& world = GetWorld();
    world.Routines().Start(load(world));
}

void EndGameInfoPopup::RestartGame()
{
    StartLoad(&EndGameInfoPopup::LoadSceneAgain);
}

void EndGameInfoPopup::BackToMenu()
{
    StartLoad(&EndGameInfoPopup::LoadLobby);
}

engine::Task<void> EndGameInfoPopup::LoadLobby(engine::World& world)
{
    auto load = SceneSwitch::Switch(world, std::string(LobbySceneName));
    co_await load;
}

engine::Task<void> EndGameInfoPopup::LoadSceneAgain(engine::World& world)
{
    const engine::Scene* active = world.ActiveScene();
    // A copy of the name, so it doesn't depend on the scene object that the switch replaces.
    const std::string name = active ? active->Name() : std::string();
    const int index = world.BuildIndexOf(name);
    // A scene outside the build list (one opened by name for a test) is loaded again by its name.
    if (index < 0)
    {
        auto load = SceneSwitch::Switch(world, name);
        co_await load;
        co_return;
    }
    auto load = SceneSwitch::Switch(world, index);
    co_await load;
}

} // namespace game
