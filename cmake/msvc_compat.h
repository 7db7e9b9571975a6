// Force-included by MSVC builds only: GNU attributes (the printf format checks of the logger and
// of quell::Format) compile to nothing there; g++ and clang keep checking the formats.
#pragma once

#define __attribute__(x)
