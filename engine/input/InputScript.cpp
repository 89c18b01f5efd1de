/*
 * Reads timed input steps from JSON and plays them on a running world. Read gathers the faults of
 * the whole file and hands out steps only if there are none; CheckScenes compares their scene
 * names with a list. While playing, FrameStart first settles which scene opening (entry_) is
 * current, then releases keys whose time is up, plays the steps that are due from next_ on, and
 * last presses the repeating clicks. That order matters, because step times and repeats are both
 * measured from entryStart_, which FollowScene moves at each new opening.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"
#include "engine/input/UiDriver.h"
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine
{

namespace
{

bool ReadNumber(const nlohmann::json& value, double& out, ReadContext& read)
{
    // The type test has to come first: get<double> throws on a value that is not a number. On
    // failure `out` keeps its old value, so a step keeps its default.
    if (!value.is_number() || !std::isfinite(value.get<double>()))
    {
        read.Fail("expected a number");
        return false;
    }
    out = value.get<double>();
    return true;
}

void ReadStep(const nlohmann::json& json, InputScript::Step& step, ReadContext& read)
{
    if (!json.is_object())
    {
        read.Fail("expected an object with \"at\" and \"stick\" or \"click\"");
        return;
    }
    bool hasAt = false;
    // A bad value ends only its own key: the loop goes on, so one pass reports the faults of the
    // other keys too.
    for (const auto& [key, value] : json.items())
    {
        auto scope = read.Enter(key);
        if (key == "at")
        {
            hasAt = ReadNumber(value, step.at, read);
            if (hasAt && step.at < 0.0)
            {
                read.Fail("a step cannot come before the start (at < 0)");
            }
        }
        else if (key == "stick")
        {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            {
                read.Fail("expected [horizontal, vertical]");
                continue;
            }
            step.stick = glm::vec2(value[0].get<float>(), value[1].get<float>());
        }
        else if (key == "click")
        {
            if (!value.is_string() || value.get<std::string>().empty())
            {
                read.Fail("expected the path of the object to press");
                continue;
            }
            step.click = value.get<std::string>();
        }
        else if (key == "key")
        {
            const auto named = value.is_string()
                                   ? std::find(kKeyNames.begin(), kKeyNames.end(), value.get<std::string>())
                                   : kKeyNames.end();
            if (named == kKeyNames.end())
            {
                read.Fail("expected a key (W A S D Up Down Left Right Space Enter Escape 1 2)");
                continue;
            }
            // The position in kKeyNames is the enum value, so both lists must keep the same order:
            // "Up" is found at index 4, which is Key::Up.
            step.key = static_cast<Key>(named - kKeyNames.begin());
        }
        else if (key == "hold")
        {
            if (ReadNumber(value, step.hold, read) && step.hold < 0.0)
            {
                read.Fail("a key cannot be held for less than nothing");
            }
        }
        else if (key == "scene")
        {
            if (!value.is_string() || value.get<std::string>().empty())
            {
                read.Fail("expected the name of the scene the step waits for");
                continue;
            }
            step.scene = value.get<std::string>();
        }
        else if (key == "every")
        {
            if (ReadNumber(value, step.every, read) && step.every <= 0.0)
            {
                read.Fail("a click cannot repeat every 0 seconds or less");
            }
        }
        else
        {
            read.Fail("unknown key \"" + key +
                      "\" (a step has \"at\", \"stick\", \"click\", \"key\", \"hold\", \"every\" and \"scene\")");
        }
    }
    // Only a missing "at" is reported here; one with a bad value already has its own error from
    // ReadNumber.
    if (!hasAt && !json.contains("at"))
    {
        read.Fail("a step needs \"at\", its time in seconds");
    }
    // Exactly one action per step: a "click" together with a "key" adds up to 2 and fails, a step
    // with neither of the three gives 0 and fails as well.
    if (int(step.stick.has_value()) + int(!step.click.empty()) + int(step.key.has_value()) != 1)
    {
        read.Fail("a step is one of a \"stick\" position, a \"click\" or a \"key\"");
    }
    // Asks the JSON rather than step.hold, whose default 0 looks the same as a written "hold": 0.
    if (json.is_object() && json.contains("hold") && !step.key)
    {
        read.Fail("only a key is held (\"hold\")");
    }
    if (step.every > 0.0 && step.click.empty())
    {
        read.Fail("only a click repeats (\"every\")");
    }
}

} // namespace

std::optional<std::vector<InputScript::Step>> InputScript::Read(const std::filesystem::path& file,
                                                                 std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();

    ReadContext read(file.string(), ReadMode::Strict);
    nlohmann::json json;
    std::vector<Step> steps;
    if (ParseJson(buffer.str(), json, read))
    {
        if (!json.is_object() || !json.contains("steps"))
        {
            read.Fail("expected an object with \"steps\"");
        }
        else
        {
            for (const auto& [key, value] : json.items())
            {
                if (key != "steps")
                {
                    auto scope = read.Enter(key);
                    read.Fail("unknown key \"" + key + "\"");
                }
            }
            auto scope = read.Enter("steps");
            const nlohmann::json& list = json["steps"];
            if (!list.is_array())
            {
                read.Fail("expected a list of steps");
            }
            else
            {
                double last = 0.0;
                for (std::size_t i = 0; i < list.size(); ++i)
                {
                    auto item = read.Enter(i);
                    Step step;
                    ReadStep(list[i], step, read);
                    // Each scene's section keeps its own clock.
                    if (!step.scene.empty())
                    {
                        last = 0.0;
                    }
                    if (step.at < last)
                    {
                        read.Fail("steps are in time order within a scene: this one comes before the one above");
                    }
                    // The maximum keeps an early step from lowering the bar: with times 5, 2, 3
                    // both the 2 and the 3 are reported.
                    last = std::max(last, step.at);
                    steps.push_back(std::move(step));
                }
            }
        }
    }
    // Steps are collected even when faulty, so that later ones are checked too; a single fault
    // anywhere discards the whole list.
    if (!read.Ok())
    {
        error = read.ErrorText();
        return std::nullopt;
    }
    return steps;
}

bool InputScript::CheckScenes(const std::vector<Step>& steps, const std::vector<std::string>& scenes,
                              const std::filesystem::path& file, std::string& error)
{
    ReadContext read(file.string(), ReadMode::Strict);
    auto list = read.Enter("steps");
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const std::string& scene = steps[i].scene;
        if (!scene.empty() && std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
        {
            auto item = read.Enter(i);
            auto key = read.Enter("scene");
            std::string known;
            for (const std::string& name : scenes)
            {
                known += (known.empty() ? "" : ", ") + name;
            }
            read.Fail("no scene \"" + scene + "\" in the build list (" + known + ")");
        }
    }
    if (!read.Ok())
    {
        error = read.ErrorText();
        return false;
    }
    return true;
}

std::string_view InputScript::AwaitedScene() const
{
    // Once its section is open, the step that opened it waits only for its time. The view returned
    // below points into steps_, so it must not be kept across SetSteps.
    if (next_ >= steps_.size() || sectionStep_ == next_)
    {
        return {};
    }
    return steps_[next_].scene;
}

void InputScript::SetSteps(std::vector<Step> steps)
{
    steps_ = std::move(steps);
    next_ = 0;
    repeats_.clear();
    held_.clear();
    entry_ = 0;
    entryName_.clear();
    entryClosed_ = CancellationToken();
    entrySeen_ = false;
    sectionStep_ = NoSection;
    sectionEntry_ = -1;
    // Makes the next FrameStart call Begin, which sets entryStart_; that is why the clock is not
    // reset here.
    started_ = false;
}

void InputScript::Begin()
{
    started_ = true;
    // The scene already open becomes entry 0. Without one, entrySeen_ stays false and FollowScene
    // counts the first scene it sees as entry 1.
    if (const Scene* scene = world_.ActiveScene())
    {
        entryName_ = scene->Name();
        entryClosed_ = scene->UnloadToken();
        entrySeen_ = true;
    }
    entryStart_ = world_.Time().Now();
    // Leading steps without a scene get their section here, bound to entry 0. If the first step
    // names a scene, sectionEntry_ stays -1, so entry 0 can still satisfy it when the name
    // matches.
    if (!steps_.empty() && steps_.front().scene.empty())
    {
        sectionStep_ = 0;
        sectionEntry_ = 0;
    }
}

void InputScript::FollowScene()
{
    const Scene* active = world_.ActiveScene();
    // The unload token, not the name, tells openings apart: a scene reopened under the same name
    // still counts as a new entry.
    if (!active || (entrySeen_ && !entryClosed_.IsCancelled()))
    {
        return;
    }
    ++entry_;
    entryName_ = active->Name();
    entryClosed_ = active->UnloadToken();
    entrySeen_ = true;
    entryStart_ = world_.Time().Now();
    repeats_.clear();
}

// Has a side effect: when the awaited scene is open, it binds the section to the current entry.
// Steps without a scene simply stay in the section above them.
bool InputScript::SectionReady(const Step& step)
{
    if (step.scene.empty() || sectionStep_ == next_)
    {
        return true;
    }
    // A new section: the first opening of its scene after the section above.
    if (entryName_ != step.scene || entry_ <= sectionEntry_)
    {
        return false;
    }
    sectionStep_ = next_;
    sectionEntry_ = entry_;
    return true;
}

void InputScript::FrameStart()
{
    // The script's clock starts at the first frame after it was added.
    if (!started_)
    {
        Begin();
    }
    FollowScene();
    if (UiInput* input = world_.GetSystem<UiInput>())
    {
        std::erase_if(held_, [&](const Held& h) {
            // With `hold` 0 the key stays down for the frame that pressed it, as `until` equals
            // that frame's time, and is released at the first frame with a later time. Releasing
            // before the steps run lets a step press the same key again in this frame.
            if (h.until >= world_.Time().UnscaledNow())
            {
                return false;
            }
            input->SetKeyDown(h.key, false);
            return true;
        });
    }
    const double now = world_.Time().Now() - entryStart_;
    // Plays every step that is due, so several with the same time share a frame. It stops at the
    // first step still waiting for its scene or its time, which keeps the file order.
    while (next_ < steps_.size())
    {
        const Step& step = steps_[next_];
        if (!SectionReady(step))
        {
            break;
        }
        if (sectionEntry_ != entry_)
        {
            // Meant for a scene that has closed: pressing on in the next one would press the wrong
            // things.
            Log::Format("Input script: the step at {0}s was left unplayed: its scene closed before its time",
                        step.at);
            ++next_;
            continue;
        }
        if (step.at > now)
        {
            break;
        }
        Play(step);
        ++next_;
    }
    UiDriver driver(world_);
    // Runs after the steps, so a repeat added this frame gets its first press now. With "at" 10
    // and "every" 4 the presses fall due at 10, 14, 18; after a long frame the overdue ones are
    // caught up one per frame.
    for (Repeat& repeat : repeats_)
    {
        if (repeat.due <= now)
        {
            // A repeated press is for things that come and go: one that is not there now is no fault.
            if (world_.FindByPath(repeat.click))
            {
                driver.Click(repeat.click);
            }
            repeat.due += repeat.every;
        }
    }
}

void InputScript::Play(const Step& step)
{
    UiDriver driver(world_);
    if (step.key)
    {
        UiInput* input = world_.GetSystem<UiInput>();
        if (!input)
        {
            Log::Format("Input script: no UI input to press {0} on (step at {1}s)",
                        kKeyNames[static_cast<size_t>(*step.key)], step.at);
            return;
        }
        // Held from now; let go at the first frame that starts after `hold` (real time, so a paused
        // game still lets go).
        held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.key == *step.key; }),
                    held_.end());
        held_.push_back(Held{*step.key, world_.Time().UnscaledNow() + step.hold});
        input->PressKey(*step.key);
        return;
    }
    if (step.stick)
    {
        if (!driver.SetJoystick(step.stick->x, step.stick->y))
        {
            Log::Format("Input script: no joystick in the scene for the step at {0}s", step.at);
        }
        return;
    }
    if (step.every > 0.0)
    {
        // Only queued here, due at the step's own time; FrameStart does the pressing. Finished
        // does not wait for repeats.
        repeats_.push_back(Repeat{step.click, step.every, step.at});
        return;
    }
    if (!driver.Click(step.click))
    {
        Log::Format("Input script: nothing to press at \"{0}\" (step at {1}s)", step.click, step.at);
    }
}

} // namespace engine
