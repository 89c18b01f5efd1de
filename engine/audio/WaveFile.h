#pragma once
// Mono 16-bit PCM WAV files: what a run without a device can write the mixer's stream to, and what
// the tests read back.
#include "engine/audio/AudioOutput.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine
{

// Writes `samples` (-1..1) at `sampleRate`; false with `error` set when the file cannot be written.
bool WriteWaveFile(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
                   std::string& error);
// Reads a file WriteWaveFile wrote; false with `error` set for anything else.
bool ReadWaveFile(const std::filesystem::path& file, std::vector<float>& samples, int& sampleRate,
                  std::string& error);

// Renders exactly the samples each frame's game time lasts and keeps them, for a file at the end.
// A deterministic run's stream is then the same on every machine and at any speed.
class RecordingOutput final : public AudioOutput
{
  public:
    explicit RecordingOutput(int sampleRate) : sampleRate_(sampleRate) {}
    void Pump(Mixer& mixer, double frameSeconds) override;
    const std::vector<float>& Samples() const { return samples_; }
    int SampleRate() const { return sampleRate_; }

  private:
    int sampleRate_;
    double owed_ = 0.0; // fractions of a sample carried to the next frame
    std::vector<float> samples_;
};

} // namespace engine
