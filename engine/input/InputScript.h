#pragma once
// A recorded player for headless runs and pictures: timed stick positions and clicks read from a
// small JSON file and replayed on game time, through the same joystick and UI routing a person
// uses.
//
//   {"steps": [
//     {"at": 0,   "stick": [0, 1]},
//     {"at": 2.5, "click": "Canvas/TutorialMove/Close"},
//     {"at": 10,  "click": "Canvas/AbilityPanel/Choice1", "every": 4},
//     {"at": 30,  "stick": [0, 0]}
//   ]}
//
// `at` is seconds of game time since the script started; steps run in file order once their time
// has come. A stick step holds until the next one ([0, 0] lets go). A click that finds nothing to
// press is written to the log; one with `every` (seconds) is tried again at that period for the
// rest of the run and fails quietly, which suits offers that come and go.
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

class InputScript final : public Component
{
  public:
    struct Step
    {
        double at = 0.0;
        std::optional<glm::vec2> stick;
        std::string click;
        double every = 0.0;
    };

    // Reads a script file; on failure returns nothing and sets `error` to one line per fault,
    // naming the file and the JSON path.
    static std::optional<std::vector<Step>> Read(const std::filesystem::path& file, std::string& error);

    void SetSteps(std::vector<Step> steps) { steps_ = std::move(steps); }
    // Whether every one-off step has been played.
    bool Finished() const { return next_ >= steps_.size(); }

    void OnStart() override;
    void OnUpdate() override;

  private:
    struct Repeat
    {
        std::string click;
        double every = 0.0;
        double due = 0.0;
    };

    void Play(const Step& step);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<Repeat> repeats_;
    double startedAt_ = 0.0;
};

} // namespace engine
