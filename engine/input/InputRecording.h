#pragma once
// A run kept as its inputs: how it started (seed, the app's start arguments, the stored preferences,
// a digest of the data it read), then, frame by frame, every input that reached the game and the
// digest of the world after the frame (World::StateChecksum). InputRecorder writes one while a world
// runs; InputReplayer plays one back into a fresh world and names the first frame that comes out
// different. The file is plain text, one line per input or frame (docs/replays.md):
//
//   starbadge-recording 1
//   seed 1
//   step 0.016666666666666666
//   start "--scene" "Game"
//   data 0f3a9c2e5b7d1846
//   preferences {"TutorialCompleted":1}
//   1 = 8c3a5b2f9d1e0a47
//   2 b down 0 540 1600
//   2 t stick "Canvas/Joystick" -0.923 0.385
//   2 = 1b7e0c9a3f5d2e68
//   end 2
//
// An input line is its frame, where in the frame it came ("b" before the frame, "t" at its input
// point, see World::LoopPoint) and the input; a "=" line closes its frame with the digest. Frames
// run from 1 without gaps, and "end" counts them. Texts are JSON strings; numbers are written so
// they read back exactly.
#include "engine/input/InputEvent.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class InputRecording
{
  public:
    // Where in its frame an input came: before the frame ran (a window's events, a headless
    // run's presses) or at the frame's input point (scripts; World::LoopPoint::FrameStart).
    enum class Point
    {
        BeforeFrame,
        FrameStart,
    };
    struct Input
    {
        Point at = Point::BeforeFrame;
        InputEvent event;
        bool operator==(const Input&) const = default;
    };
    struct Frame
    {
        std::vector<Input> inputs;
        uint64_t checksum = 0;
        bool operator==(const Frame&) const = default;
    };

    uint64_t seed = 1;
    double step = 1.0 / 60; // seconds of every frame (unscaled)
    // The app's arguments that shaped the start (the scene, the hero...), given back to it on replay.
    std::vector<std::string> start;
    std::string data;        // DigestOfFolder of the assets the run read
    std::string preferences; // the stored preferences at the start, as their file holds them
    std::vector<Frame> frames; // frame 1 first

    std::string ToText() const;
    // Reads the text form; `source` names it in errors ("run.rec:12: ..."). On a fault returns
    // nothing and sets `error` to the first one, with its line.
    static std::optional<InputRecording> Parse(std::string_view text, const std::string& source,
                                               std::string& error);

    // The file, written atomically; false with `error` set when it cannot be.
    bool Write(const std::filesystem::path& file, std::string& error) const;
    static std::optional<InputRecording> Read(const std::filesystem::path& file, std::string& error);

    // A digest of every file under `folder` (names and bytes, in name order), in hex: the same data
    // gives the same text, so a replay can say up front that it reads other data than the run did.
    static std::string DigestOfFolder(const std::filesystem::path& folder);
};

} // namespace engine
