// The three sound effects, synthesised: the soldier's sword swish, the thud and grunt of an orc
// that takes a blow, and the growl of a dying orc that sinks as it falls.
#pragma once

#include "synth.h"

namespace assetgen {

Stereo RenderSwordSwish();  // about 0.3 s
Stereo RenderOrcHit();      // about 0.4 s
Stereo RenderOrcDeath();    // about 0.9 s

}  // namespace assetgen
