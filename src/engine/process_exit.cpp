// The audio thread is stopped first: it must not be left decoding from files and mixing into a
// device while the process is being torn down, and once it is stopped no other thread logs.
#include "engine/process_exit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/audio_output.h"

namespace engine {

void ExitProcess(int status) {
    detail::StopAudioOutput();
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit, not exit: the game, its images and SDL are all still live on the caller's stack (in a
    // browser, inside the page's frame callback). exit would run static destructors and the
    // sanitizers' exit checks over that state; everything that matters is finished above.
    std::_Exit(status);
}

}  // namespace engine
