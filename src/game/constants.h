// Numbers shared by the soldier, the orcs and the scene. Coordinates are logical pixels of the
// 1536 x 1024 screen, origin top left, y down; every timer moves by tickSeconds per Update.
#pragma once

#include "engine/game_loop.h"

namespace game {

inline constexpr int screenWidth = 1536;
inline constexpr int screenHeight = 1024;
inline constexpr double halfScreenWidth = screenWidth / 2.0;  // from the centre to either edge
inline constexpr double tickSeconds = 1.0 / engine::TicksPerSecond;  // 0.016666666666666666
inline constexpr double animationFrameSeconds = 0.1;  // the soldier's frames and the orcs' alike
inline constexpr double spriteScale = 10;
inline constexpr double groundOffsetY = screenHeight / 5.0;  // 204.8: the ground line below centre

}  // namespace game
