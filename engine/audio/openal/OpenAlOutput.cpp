/*
 * Plays the mixer's stream through one OpenAL source and a fixed ring of buffers. Open builds the
 * device, context, source and buffers, and the destructor takes them down in the opposite
 * direction. The first Pump fills the whole ring and starts the source; later ones refill what the
 * source has finished with, so Pump has to come round before the ring's roughly 139 ms (6 x 1024
 * samples at 44.1 kHz) run out.
 */
#include "engine/audio/openal/OpenAlOutput.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine
{

void OpenAlOutput::ConnectTo(AudioSystem& audio)
{
    std::string error;
    if (std::unique_ptr<OpenAlOutput> device = Open(error))
    {
        audio.SetOutput(std::move(device));
    }
    else
    {
        Log::Write("No sound: " + error + "; the game plays on silent");
    }
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(std::string& error)
{
    // OpenAL Soft would write its own lines about a missing device to stderr; the caller's one
    // line says it. A player who wants the library's log sets the variable.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
    {
        error = "no audio device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context))
    {
        error = "the audio device refused a context (busy?)";
        if (context)
        {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. Once the two handles are stored,
    // returning early destroys the object and closes them.
    std::unique_ptr<OpenAlOutput> output(new OpenAlOutput());
    output->device_ = device;
    output->context_ = context;
    // Clears any older error, so the check below reports on the two calls after it.
    alGetError();
    alGenSources(1, &output->source_);
    alGenBuffers(kBufferCount, output->buffers_.data());
    if (alGetError() != AL_NO_ERROR)
    {
        error = "the audio device gave no source or buffers";
        return nullptr; // the destructor closes what was opened
    }
    return output;
}

OpenAlOutput::~OpenAlOutput()
{
    if (context_)
    {
        alSourceStop(source_);
        // Detaches the queue, since OpenAL refuses to delete a buffer that is still attached to a
        // source.
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(kBufferCount, buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_)
    {
        alcCloseDevice(static_cast<ALCdevice*>(device_));
    }
}

void OpenAlOutput::Fill(Mixer& mixer, unsigned buffer)
{
    std::vector<float> mixed(kBufferSamples);
    mixer.Render(mixed);
    std::vector<int16_t> pcm(kBufferSamples);
    // Clamping keeps the product within 16 bits: 1.7 becomes 32767, and 0.5 gives 16383.5, rounded
    // to 16384.
    std::transform(mixed.begin(), mixed.end(), pcm.begin(),
                   [](float s)
                   { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 SoundBank::kSampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
    ++buffersPlayed_;
}

void OpenAlOutput::Pump(Mixer& mixer, double)
{
    if (!started_)
    {
        for (unsigned buffer : buffers_)
        {
            Fill(mixer, buffer);
        }
        alSourcePlay(source_);
        started_ = true;
        return;
    }
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        Fill(mixer, buffer);
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source that ran dry has stopped. The restart follows the refill, so it plays new samples
    // rather than the finished ones.
    if (state != AL_PLAYING)
    {
        ++underruns_;
        alSourcePlay(source_);
    }
}

} // namespace engine
