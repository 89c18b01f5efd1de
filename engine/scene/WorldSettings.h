#pragma once
// How a World runs: where its assets are, its frame and physics step lengths,
// its random seed and the preferences store it writes to.
#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine
{

class Preferences;

struct WorldSettings
{
    std::filesystem::path assetDir;   // empty: the default asset folder
    double fixedStep = 0.02;          // seconds per physics step
    double frameDuration = 1.0 / 60;  // deterministic mode's frame length
    bool deterministic = true;        // false: frame length from the wall clock
    double maxFrameDuration = 0.1;    // real-time frames longer than this are clamped
    uint64_t seed = 1;
    std::shared_ptr<Preferences> preferences; // shared so a test can reopen a "device"
};

} // namespace engine
