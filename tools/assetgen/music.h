// The background music: a short theme in A minor for lead, counter-voice, plucked harp, pad, bass
// and drums, rendered as a loop that joins its end to its start without a seam: notes and echoes
// that ring past the end are folded back onto the beginning, as if the loop had always been
// playing.
#pragma once

#include "synth.h"

namespace assetgen {

inline constexpr double MusicTempo = 100;  // beats per minute
inline constexpr int MusicBars = 24;       // of four beats

// The whole loop, MusicBars bars long to the sample.
Stereo RenderMusic();

// The length of the loop in sample frames.
size_t MusicLoopFrames();

}  // namespace assetgen
