// The parts of the sprite check, each adding its findings to the report: how the game draws the
// editor's layers and cels, the animation tags, the frames never shown, and the figure's place on
// the canvas.
#pragma once

#include "check.h"
#include "sprite_layers.h"

namespace spriteinfo {

void CheckDrawing(const aseprite::File& file, const SpriteLayers& layers, CheckReport& report);
void CheckAnimation(const aseprite::File& file, std::optional<Character> character,
                    CheckReport& report);
// Frames of the file that a player never sees, each with the reason.
void CheckUnseenFrames(const aseprite::File& file, Character character, CheckReport& report);
void CheckPlacement(const aseprite::File& file, std::optional<Character> character,
                    CheckReport& report);

}  // namespace spriteinfo
