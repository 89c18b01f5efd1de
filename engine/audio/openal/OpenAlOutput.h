#pragma once
// The mixer's stream on the sound card, through plain OpenAL 1.1: one source fed a ring of small
// buffers. Pump refills the buffers the source has finished with, from the frame loop; there is no
// thread, so the same code runs on OpenAL Soft on the desktop and on the browser's OpenAL of a web
// build. A queue that ran dry (a long frame) is started again rather than left silent.
#include "engine/audio/AudioOutput.h"

#include <array>
#include <memory>
#include <string>

namespace engine
{

class AudioSystem;

class OpenAlOutput final : public AudioOutput
{
  public:
    static constexpr int kBufferCount = 6;
    static constexpr int kBufferSamples = 1024; // about 23 ms each at 44.1 kHz

    // The default device, or nothing with `error` saying why (no device, a busy one).
    static std::unique_ptr<OpenAlOutput> Open(std::string& error);
    // Plays `audio` through the default device, or logs in one line why the game plays on silent.
    static void ConnectTo(AudioSystem& audio);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void Pump(Mixer& mixer, double frameSeconds) override;

    // Buffers handed to the device so far, and how often its queue had run dry.
    int BuffersPlayed() const { return buffersPlayed_; }
    int Underruns() const { return underruns_; }

  private:
    OpenAlOutput() = default;
    void Fill(Mixer& mixer, unsigned buffer);

    void* device_ = nullptr;  // ALCdevice*, kept opaque so the header needs no OpenAL
    void* context_ = nullptr; // ALCcontext*
    unsigned source_ = 0;
    std::array<unsigned, kBufferCount> buffers_{};
    bool started_ = false;
    int buffersPlayed_ = 0;
    int underruns_ = 0;
};

} // namespace engine
