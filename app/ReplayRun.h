#pragma once
// --replay FILE: plays a recording (InputRecording) back headless in a fresh world started as the
// recording says, and checks every frame's digest. One line on standard output either way: 0 when
// every frame matched, 1 naming the first frame that did not, 2 when the recording cannot be read or
// its start fails. The stored preferences the run began with are set up in a folder of the replay's
// own, so a replay never reads or writes a player's save.
#include "app/AppOptions.h"

namespace app
{

int ReplayRecording(const AppOptions& options);

} // namespace app
