#pragma once
// Where the mixed stream goes. The device pulls: once a frame, from the frame loop, Pump hands
// the mixer as many samples as the output wants (a device what its queue has room for, a file what
// the frame's game time lasts). No thread of its own, so one output serves the desktop and a web
// page alike.
namespace engine
{

class Mixer;

class AudioOutput
{
  public:
    virtual ~AudioOutput() = default;
    // `frameSeconds`: the game time the frame just run covered.
    virtual void Pump(Mixer& mixer, double frameSeconds) = 0;
};

} // namespace engine
