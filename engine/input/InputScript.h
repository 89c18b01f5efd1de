#pragma once
// A recorded player for headless runs and pictures: timed stick positions and clicks read from a
// small JSON file and replayed on game time, through the same joystick and UI routing a person
// uses. The script lasts across scene switches, so one file can play from the lobby through a
// match and back.
//
//   {"steps": [
//     {"at": 0,   "stick": [0, 1]},
//     {"at": 2.5, "click": "Canvas/TutorialMove/Close"},
//     {"at": 10,  "click": "Canvas/AbilityPanel/Choice1", "every": 4},
//     {"at": 30,  "stick": [0, 0]},
//     {"at": 31,  "key": "Enter"},
//     {"at": 32,  "key": "Right", "hold": 0.5},
//     {"scene": "Lobby", "at": 1, "click": "Canvas/Menu/Content/Home/PlayButton"},
//     {"scene": "Game", "at": 3, "stick": [1, 0]}
//   ]}
//
// A step with `scene` opens a section: it and the steps below it (up to the next `scene`) belong
// to the next opening of that scene after the step above was played, and their `at` counts from
// that opening. The steps before the first `scene` belong to the scene the script starts in, their
// `at` counting from the script's start. So a scene opened twice in a row (play again) is two
// sections naming it. A section waits for its scene; steps whose scene has closed before their time
// are skipped with a log line, never played in the scene that replaced it.
//
// Within a section steps run in file order once their time has come, at the input point of the
// frame that reaches it (WorldSystem::FrameStart), so a recording of the run gives them back at the
// same place; the script's clock starts at the first frame after it was added. A stick step holds
// until the next one ([0, 0] lets go). A key step presses a key as the keyboard does (UiInput::PressKey:
// held, and Space or Enter press the default button, Escape goes back) and lets go of it `hold` seconds
// later (at the next frame without one). A click that finds nothing to press is written to the log; one with
// `every` (seconds) is tried again at that period while its scene stays open and fails quietly,
// which suits offers that come and go. The script is a world system, not a scene object: it adds
// nothing to the world a replay of its run would lack.
#include "engine/core/Cancellation.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/WorldSystem.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class World;

class InputScript final : public WorldSystem
{
  public:
    struct Step
    {
        double at = 0.0;
        std::optional<glm::vec2> stick;
        std::string click;
        std::optional<Key> key;
        double hold = 0.0;
        double every = 0.0;
        std::string scene; // opens a section played in the next opening of this scene
    };

    // Reads a script file; on failure returns nothing and sets `error` to one line per fault,
    // naming the file and the JSON path.
    static std::optional<std::vector<Step>> Read(const std::filesystem::path& file, std::string& error);
    // Checks that every scene the steps wait for is one of `scenes` (the build list); on a fault
    // returns false and sets `error` to one line per step, naming `file` and the JSON path.
    static bool CheckScenes(const std::vector<Step>& steps, const std::vector<std::string>& scenes,
                            const std::filesystem::path& file, std::string& error);

    explicit InputScript(World& world, std::vector<Step> steps = {}) : world_(world), steps_(std::move(steps)) {}

    // Replaces the steps and starts them afresh: their clock starts at the next frame, in the scene
    // open then.
    void SetSteps(std::vector<Step> steps);
    // Whether every one-off step has been played.
    bool Finished() const { return next_ >= steps_.size(); }
    // The scene the next step waits for to open; empty when it waits for nothing but its time.
    std::string_view AwaitedScene() const;
    std::size_t StepsLeft() const { return steps_.size() - next_; }

    void FrameStart() override;

  private:
    struct Repeat
    {
        std::string click;
        double every = 0.0;
        double due = 0.0; // seconds since its scene opened
    };

    static constexpr std::size_t NoSection = static_cast<std::size_t>(-1);

    void Begin();
    void FollowScene();
    bool SectionReady(const Step& step);
    void Play(const Step& step);

    World& world_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    // The repeats of the scene open now; they end with it.
    std::vector<Repeat> repeats_;
    struct Held
    {
        Key key;
        double until = 0.0; // unscaled game time
    };
    std::vector<Held> held_;

    // Each opening of a scene the script has seen is an entry, counted from 0 (the scene the script
    // started in). The scene's unload signal tells when it has closed.
    int entry_ = 0;
    std::string entryName_;
    double entryStart_ = 0.0;
    CancellationToken entryClosed_;
    bool entrySeen_ = false;
    // The section the steps from next_ on belong to: the step that opened it and the entry it
    // plays in.
    std::size_t sectionStep_ = NoSection;
    int sectionEntry_ = -1;
    bool started_ = false;
};

} // namespace engine
