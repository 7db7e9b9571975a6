// SDL_mixer behind the audio classes: the open file as an SDL_RWops.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "engine/audio.h"

namespace engine {

struct SoundFile::Impl {
    std::FILE* file = nullptr;
    SDL_RWops* rwops = nullptr;  // reads `file`; does not close it
};

namespace detail {

bool AudioOutputOpen();
// The music player tells the output when the music is meant to be sounding, so that music that
// stops by itself (the decoder gave up) is reported as an error.
void ExpectMusic(bool playing, const std::string& path);

}  // namespace detail
}  // namespace engine
