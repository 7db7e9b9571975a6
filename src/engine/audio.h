// Sound: one audio context at a fixed output rate, MP3 files decoded as they play from a file that
// stays open, an endless gapless loop for music, and players with volume, play and rewind.
#pragma once

#include <memory>
#include <string>

#include "common/error.h"

namespace engine {

class AudioContext;
class SoundFile;    // an open file that a decoder reads while its player plays
class SoundStream;  // a decoded (or looped) stream over a SoundFile
class Player;

}  // namespace engine
