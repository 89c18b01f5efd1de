/*
 * Drives the world frame by frame until the asked number of matches has a verdict. In each pass
 * Run looks for the match, has Watch sample the hero's counters, then steers by the bot, presses
 * through the results or plays the lobby, and steps the world. BeginMatch clears the per-match
 * state, Watch fills it and EndMatch turns it into the record that is counted and written, so they
 * must run in that order.
 */
#include "game/bot/BotMatchRunner.h"

#include "game/bot/BotEyes.h"
#include "game/bot/MatchHeroPick.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/growth/Ability.h"
#include "game/growth/AbilityUpgrader.h"
#include "game/growth/CharacterExperience.h"
#include "game/lobby/LobbyHomeScreen.h"
#include "game/match/EndGameInfoPopup.h"
#include "game/match/EndGamePopup.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/SupportingChestPopup.h"
#include "game/progress/CharacterListData.h"
#include "game/progress/GameStateService.h"
#include "game/progress/SceneSwitch.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/core/Preferences.h"
#include "engine/input/Joystick.h"
#include "engine/input/UiDriver.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace game
{

namespace
{

// Seconds after the verdict within which the results must have led out of the match.
constexpr double GiveUpAfter = 60.0;
constexpr int ResultsPressPeriod = 30; // frames between looks for a way out of the results
// The bot looks and acts every third frame, some 50 ms, quicker than a person reacts; the stick
// holds in between.
constexpr int ThinkEvery = 3;

// Case-sensitive substring test: a button named "ClaimButton" passes for "Claim". An empty word
// list matches nothing.
bool NameHasAny(std::string_view name, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return name.find(word) != std::string_view::npos; });
}

// Returns true as soon as the id is found and leaves `error` alone. Otherwise `error` lists the
// ids that do exist, followed in brackets by whatever fault the asset lookup reported.
bool InCatalogue(engine::World& world, const std::string& id, std::string& error)
{
    std::string fault;
    const auto catalogue =
        world.Assets().DataOf<CharacterListData>(std::string(CharacterListData::DefaultAssetName), &fault);
    if (catalogue && catalogue->Find(id))
    {
        return true;
    }
    std::string known;
    if (catalogue)
    {
        for (const auto& hero : catalogue->Characters)
        {
            if (const CharacterData* data = hero.Get())
            {
                known += (known.empty() ? "" : ", ") + data->Id;
            }
        }
    }
    error = "no hero \"" + id + "\" in the catalogue; its heroes are: " + (known.empty() ? "none" : known) +
            (fault.empty() ? "" : " (" + fault + ")");
    return false;
}

} // namespace

BotMatchRunner::BotMatchRunner(engine::World& world, Settings settings,
                               std::function<void(const std::string&)> writeLine)
    : world_(world), settings_(std::move(settings)), writeLine_(std::move(writeLine)),
      driver_(std::make_unique<engine::UiDriver>(world))
{
}

// Defined here, where UiDriver is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
BotMatchRunner::~BotMatchRunner() = default;

// The hero is checked before the first frame, so a wrong id costs no playing time. After that each
// pass of the loop stands for one frame.
int BotMatchRunner::Run(std::string& error)
{
    if (settings_.hero)
    {
        if (!InCatalogue(world_, *settings_.hero, error))
        {
            return 2;
        }
        // The app's start has put the pick in place, so its recording keeps it; a world started
        // otherwise (a benchmark, a test) has it put in place here, before the first frame alike.
        const MatchHeroPick* pick = world_.GetSystem<MatchHeroPick>();
        if (pick && pick->Hero() != *settings_.hero)
        {
            error = "the run's start picks " + pick->Hero() + " for its matches, not " + *settings_.hero;
            return 2;
        }
        if (!pick && !MatchHeroPick::Start(world_, *settings_.hero, error))
        {
            return 2;
        }
    }
    // The counts as they stand now are the baseline, so failures from before the run are not
    // charged to its first match.
    saveFailuresSeen_.clear();
    for (const engine::Preferences::SaveFailure& failure : world_.Prefs().SaveFailures())
    {
        saveFailuresSeen_.push_back(failure.count);
    }
    const std::size_t causesBefore = saveFailuresSeen_.size();
    int frame = 0;
    while (MatchesPlayed() < settings_.matches)
    {
        if (const std::optional<std::string>& failure = world_.FatalFailure())
        {
            error = *failure;
            return 1;
        }
        // Only a scene switch brings a new match, and it takes the old one away first.
        StarBadgeGameMechanic* match = match_ ? match_.Get() : world_.FindFirst<StarBadgeGameMechanic>();
        // match_ is empty at the start and after a scene switch, so a match found now is a new
        // one. While it lives both sides are the same, and BeginMatch does not run twice for it.
        if (match && match != match_.Get())
        {
            BeginMatch(*match);
        }
        if (match_)
        {
            // Sampled before the verdict is looked at, so EndMatch sums counters read on the
            // verdict's own frame.
            Watch();
            if (!verdict_ && match_->HasVerdict())
            {
                EndMatch(*match_);
                if (settings_.hero && current_.hero != *settings_.hero)
                {
                    // Its line would speak for a hero that did not play.
                    error = "match " + std::to_string(current_.match) + " was played with " +
                            (current_.hero.empty() ? std::string("no hero") : current_.hero) + ", not " +
                            *settings_.hero + ": nothing picked the hero asked for";
                    return 1;
                }
                // The causes must be in the record before its line is written. Add raises
                // MatchesPlayed(), which from here on equals current_.match; the check that ends
                // the run and the results error rely on that.
                NoteSaveFailures(current_);
                totals_.Add(current_);
                writeLine_(current_.ToJsonLine());
                if (settings_.onRecord)
                {
                    settings_.onRecord(current_);
                }
                if (MatchesPlayed() >= settings_.matches)
                {
                    break;
                }
            }
            if (verdict_)
            {
                if (world_.Time().Now() - verdictAt_ >= GiveUpAfter)
                {
                    error = "the results of match " + std::to_string(MatchesPlayed()) +
                            " led nowhere within " + std::to_string(static_cast<int>(GiveUpAfter)) + " s";
                    return 1;
                }
                if (++frame % ResultsPressPeriod == 0)
                {
                    LeaveResults();
                }
            }
            else if (frame++ % ThinkEvery == 0)
            {
                const MatchBot::Action action = matchBot_.Decide(eyes_.Look(world_));
                Push(action.stick);
                if (!action.click.empty())
                {
                    driver_->Click(action.click);
                }
            }
        }
        else
        {
            PlayLobby();
        }
        world_.Step();
        // The count goes back to zero in BeginMatch, so a lobby that never leads to a match ends
        // the run too. With the default bound of 54000, the 54001st step fails.
        if (++framesWithoutVerdict_ > settings_.framesPerMatch)
        {
            error = "match " + std::to_string(MatchesPlayed() + 1) + " had no verdict within " +
                    std::to_string(settings_.framesPerMatch) + " frames";
            return 1;
        }
    }
    std::vector<std::string> causes;
    const auto& failures = world_.Prefs().SaveFailures();
    for (std::size_t i = causesBefore; i < failures.size(); ++i)
    {
        causes.push_back(failures[i].cause);
    }
    writeLine_(BotMatchRecord::SummaryLine(totals_, causes));
    return 0;
}

// Compares each cause's running count with the one last seen and lists those that grew. A count
// going from 2 to 5 names its cause once, not three times.
void BotMatchRunner::NoteSaveFailures(BotMatchRecord& record)
{
    record.saveFailures.clear();
    const auto& failures = world_.Prefs().SaveFailures();
    // A cause met since the last call gets a seen count of 0, so its first failure shows as
    // growth. The two lists are matched by position.
    saveFailuresSeen_.resize(failures.size(), 0);
    for (std::size_t i = 0; i < failures.size(); ++i)
    {
        if (failures[i].count > saveFailuresSeen_[i])
        {
            record.saveFailures.push_back(failures[i].cause);
            saveFailuresSeen_[i] = failures[i].count;
        }
    }
}

// Takes hold of the new match and clears what the last one left behind, the bot and its eyes
// included. After 2 counted matches this one is numbered 3.
void BotMatchRunner::BeginMatch(StarBadgeGameMechanic& match)
{
    match_ = engine::Ref<StarBadgeGameMechanic>(match);
    verdict_ = false;
    claimed_ = false;
    lives_.clear();
    damageTaken_ = 0;
    eyes_ = BotEyes();
    current_ = BotMatchRecord();
    current_.match = MatchesPlayed() + 1;
    // Each match its own wobbles, all of them following from the run's seed.
    matchBot_ = MatchBot(settings_.skill,
                         settings_.seed ^ (0x9e3779b97f4a7c15ull * static_cast<uint64_t>(current_.match)));
    current_.seed = settings_.seed;
    if (const GameStateService* store = match.gameStateService.Get())
    {
        current_.starsBefore = store->TotalStarCount().Value();
    }
    startedAt_ = world_.Time().Now();
    framesWithoutVerdict_ = 0;
}

// Samples the match once a frame. A hero object not yet in lives_ gets a Life of its own, so an
// earlier hero's figures survive when the spawner puts out another.
void BotMatchRunner::Watch()
{
    const PlayerSpawner* spawner = match_->playerSpawner.Get();
    if (spawner)
    {
        const engine::Ref<engine::SceneObject>& hero = spawner->SpawnedCharacter.Value();
        if (hero &&
            std::none_of(lives_.begin(), lives_.end(), [&](const Life& life) { return life.hero == hero; }))
        {
            Life life;
            life.hero = hero;
            if (const MortalCharacter* mortal = hero->GetComponent<MortalCharacter>())
            {
                life.lastHealth = mortal->Health.Value();
            }
            lives_.push_back(std::move(life));
        }
    }
    for (Life& life : lives_)
    {
        const engine::SceneObject* hero = life.hero.Get();
        if (!hero)
        {
            // The object is gone, but its Life keeps the last figures read, and EndMatch still
            // adds them.
            continue;
        }
        if (const PlayerController* controller = hero->GetComponent<PlayerController>())
        {
            // Overwritten, not added: the figure is taken as a running total, and EndMatch sums it
            // over the lives.
            life.damageDealt = controller->TotalDamage();
        }
        if (const MortalCharacter* mortal = hero->GetComponent<MortalCharacter>())
        {
            const int32_t health = mortal->Health.Value();
            // Only drops count, so healing between two hits does not hide them: health of 100, 70,
            // 90, 60 gives 30 + 30 = 60. A loss and a heal between two samples show only as their
            // net change.
            if (health < life.lastHealth)
            {
                damageTaken_ += life.lastHealth - health;
            }
            life.lastHealth = health;
            // life.dead stays set, so a hero that lies dead for many frames is one death.
            if (mortal->IsDead.Value() && !life.dead)
            {
                life.dead = true;
                ++current_.deaths;
            }
        }
        if (const CharacterExperience* experience = hero->GetComponent<CharacterExperience>())
        {
            current_.level = std::max(current_.level, experience->Level().Value());
        }
        if (const AbilityUpgrader* upgrader = hero->GetComponent<AbilityUpgrader>())
        {
            const auto& taken = upgrader->Abilities();
            life.abilities.resize(taken.size());
            for (size_t i = 0; i < taken.size(); ++i)
            {
                const Ability* ability = taken[i].Get();
                life.abilities[i] = ability ? ability->name : std::string();
            }
        }
    }
}

// Completes current_ from the verdict, the lives and the clock. Setting verdict_ keeps Run from
// ending the same match twice and turns it from steering to leaving the results.
void BotMatchRunner::EndMatch(const StarBadgeGameMechanic& match)
{
    verdict_ = true;
    verdictAt_ = world_.Time().Now();
    const PlayerSpawner* spawner = match.playerSpawner.Get();
    current_.hero = spawner ? spawner->HeroId() : std::string();
    current_.badges = match.VerdictBadges();
    // Reaching the minimum is enough: with a minimum of 3, 2 badges are a defeat and 3 a victory.
    current_.result = match.VerdictBadges() < match.minimumBadgeCountToWin ? "defeat" : "victory";
    if (const GameStateService* store = match.gameStateService.Get())
    {
        current_.starsAfter = store->TotalStarCount().Value();
    }
    else
    {
        current_.starsAfter = current_.starsBefore;
    }
    current_.damageTaken = damageTaken_;
    current_.damageDealt = 0;
    current_.abilities.clear();
    for (const Life& life : lives_)
    {
        current_.damageDealt += life.damageDealt;
        current_.abilities.insert(current_.abilities.end(), life.abilities.begin(), life.abilities.end());
    }
    current_.matchTime = verdictAt_ - startedAt_;
    // The stick holds what it was last given and Run steers no more after the verdict, so it is
    // centred here.
    Push(glm::vec2(0.0f));
}

void BotMatchRunner::Push(glm::vec2 stick)
{
    // The stick the player spawner handed the hero; found again only when the scene changed it.
    if (!joystick_)
    {
        if (engine::Joystick* found = world_.FindFirst<engine::Joystick>())
        {
            joystick_ = engine::Ref<engine::Joystick>(*found);
        }
    }
    if (engine::Joystick* joystick = joystick_.Get())
    {
        joystick->SetAxes(stick.x, stick.y);
    }
}

// Deals with one popup a call and then returns; Run calls again 30 frames later for whatever is on
// top by then.
void BotMatchRunner::LeaveResults()
{
    if (SceneSwitch::IsSwitching(world_))
    {
        return;
    }
    // What is on top is pressed first, as a player would: the supporting chest (claimed: it is
    // free), then the results' way out, then the verdict banner, which gives way when tapped.
    const auto press = [this](const engine::SceneObject& panel, std::initializer_list<std::string_view> words)
    {
        for (const engine::Button* button : panel.GetComponentsInChildren<engine::Button>())
        {
            if (NameHasAny(button->Object().Name(), words) && button->IsInteractable() &&
                driver_->Click(button->Object().Path()))
            {
                return true;
            }
        }
        return false;
    };
    if (const SupportingChestPopup* chest = world_.FindFirst<SupportingChestPopup>())
    {
        // claimed_ turns later calls from Claim to Close. When Claim cannot be pressed, Close is
        // tried within the same call.
        if (!claimed_ && press(chest->Object(), {"Claim"}))
        {
            claimed_ = true;
            return;
        }
        press(chest->Object(), {"Close"});
        return;
    }
    if (const EndGameInfoPopup* results = world_.FindFirst<EndGameInfoPopup>())
    {
        // Its buttons take a press only once the chest's moment has passed: pressed until one leads out.
        press(results->Object(), settings_.replayMatch ? std::initializer_list<std::string_view>{"Again"}
                                                       : std::initializer_list<std::string_view>{"Lobby"});
        return;
    }
    if (const EndGamePopup* banner = world_.FindFirst<EndGamePopup>())
    {
        driver_->Click(banner->Object().Path());
    }
}

void BotMatchRunner::PlayLobby()
{
    LobbyHomeScreen* home = world_.FindFirst<LobbyHomeScreen>();
    if (!home)
    {
        return;
    }
    // A different home screen means a newly opened lobby. Without the reset the bot's steps would
    // stand where the last visit left them.
    if (home != lobby_.Get())
    {
        lobby_ = engine::Ref<engine::Component>(*home);
        lobbyBot_.Reset();
        lobbyBot_.wantedHero.clear();
        const CharacterListData* list = home->charactersList.Get();
        const CharacterData* hero = settings_.hero && list ? list->Find(*settings_.hero) : nullptr;
        if (hero)
        {
            // The settings hold the catalogue id, while the bot looks for the name on the card. If
            // the id finds no entry, the wish stays empty.
            lobbyBot_.wantedHero = hero->Name;
        }
    }
    lobbyBot_.Act(world_, *driver_);
}

} // namespace game
