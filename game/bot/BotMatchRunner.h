#pragma once
// Plays matches back to back with the bot at the controls, through the game's own scene switches:
// the lobby (the bot picks the hero, upgrades it and presses play), the match (the bot plays to
// the verdict), and back to the lobby from the results. When the run starts in the match itself
// (--scene Game), the match is played again instead of going through the lobby.
//
// After every verdict it writes one JSON line (BotMatchRecord) and after the last a summary line.
// A line names the causes of the saves that failed since the line before, the summary every cause
// of the run, so a failed save never passes unseen.
// What it reports is measured on the game's own counters; the bot decides only from the screen.
//
// After the verdict the bot taps the banner, claims the supporting chest when it is offered and
// presses back to the lobby (or play again), all of it through the UI a player taps, so a recording
// of the run holds every step of it. A match that reaches no verdict within the frame bound, results
// that lead nowhere within a minute, or a fault the game cannot go on from, end the run with a
// non-zero status.
//
// The hero is the one asked for (Settings::hero): the bot selects it in the lobby when the roster
// has it, and the run's start picks it in every match (MatchHeroPick; a hero the save does not own
// yet is on no roster). The runner checks that each match was played with it.
#include "game/bot/BotEyes.h"
#include "game/bot/BotMatchRecord.h"
#include "game/bot/LobbyBot.h"
#include "game/bot/BotSkill.h"
#include "game/bot/MatchBot.h"

#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Component;
class Joystick;
class SceneObject;
class UiDriver;
class World;
} // namespace engine

namespace game
{

class StarBadgeGameMechanic;

class BotMatchRunner
{
  public:
    struct Settings
    {
        int matches = 1;
        unsigned long long seed = 1;
        std::optional<std::string> hero;   // catalogue id; nothing: whatever the lobby has selected
        bool replayMatch = false;          // play the match scene again instead of going to the lobby
        int framesPerMatch = 60 * 60 * 15; // bound on the frames from one verdict (or the start) to the next
        BotSkill skill;                    // how well it plays a match; the lobby it plays alike
        // Called with each match's record as its line is written; the runner itself keeps only the
        // summary's totals, so a run of any length holds the same memory.
        std::function<void(const BotMatchRecord&)> onRecord;
    };

    BotMatchRunner(engine::World& world, Settings settings,
                   std::function<void(const std::string&)> writeLine);
    ~BotMatchRunner();

    // Plays the run from the world's current scene: 0 once every match has its verdict, 1 when the
    // game faulted, a match found no verdict in time, its results led nowhere or it was played with
    // another hero than the one asked for, 2 when that hero is not in the catalogue or the world's
    // start picks another. `error` says why.
    int Run(std::string& error);

    int MatchesPlayed() const { return static_cast<int>(totals_.matches); }

  private:
    struct Life
    {
        engine::Ref<engine::SceneObject> hero;
        int64_t damageDealt = 0;
        int32_t lastHealth = 0;
        std::vector<std::string> abilities;
        bool dead = false;
    };

    void BeginMatch(StarBadgeGameMechanic& match);
    void Watch();
    void EndMatch(const StarBadgeGameMechanic& match);
    void LeaveResults();
    void PlayLobby();
    void Push(glm::vec2 stick);

    engine::World& world_;
    Settings settings_;
    std::function<void(const std::string&)> writeLine_;
    std::unique_ptr<engine::UiDriver> driver_;
    engine::Ref<engine::Joystick> joystick_;
    BotEyes eyes_;
    MatchBot matchBot_;
    LobbyBot lobbyBot_;
    engine::Ref<engine::Component> lobby_;

    void NoteSaveFailures(BotMatchRecord& record);

    BotMatchRecord::Totals totals_;
    std::vector<std::size_t> saveFailuresSeen_; // of each cause the preferences met, as of the last line
    engine::Ref<StarBadgeGameMechanic> match_;
    bool verdict_ = false;
    double verdictAt_ = 0.0;
    bool claimed_ = false;
    BotMatchRecord current_;
    double startedAt_ = 0.0;
    std::vector<Life> lives_;
    int64_t damageTaken_ = 0;
    int framesWithoutVerdict_ = 0;
};

} // namespace game
