// The audio device as the rest of the engine sees it: the run loop asks whether it still works,
// and the process exit silences it.
#pragma once

#include "common/error.h"

namespace engine::detail {

// An error once the output device has been lost or the music has stopped by itself.
quell::Status CheckAudioOutput();

// The run loop passes on SDL's news that an output device has gone away.
void NoteAudioDeviceRemoved(unsigned deviceId);

// Stops mixing and closes the device, if open; safe from any thread, and more than once.
void StopAudioOutput();

}  // namespace engine::detail
