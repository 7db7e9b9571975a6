// The animation tags the game looks up in its characters' sprite files, matched byte for byte
// (the last tag of a name wins), and the range each falls back to when a file lacks it. Plain data
// without SDL: the sprite check of tools/sprite-info reads the same table.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

struct AnimationTag {
    std::string_view name;
    int64_t fallbackStart = 0;
    int64_t fallbackEnd = 0;
};

// The soldier's sword stroke is drawn from "Attack02"; start-up reports it as Attack01.
inline constexpr AnimationTag soldierIdleTag{"Idle", 0, 0};
inline constexpr AnimationTag soldierWalkTag{"Walk", 6, 13};
inline constexpr AnimationTag soldierAttackTag{"Attack02", 14, 19};
inline constexpr AnimationTag soldierHurtTag{"Hurt", 20, 25};
inline constexpr AnimationTag soldierDeathTag{"Death", 26, 31};

// Only the orc's "Death" has a capital; a range the file lacks stays at frame 0.
inline constexpr AnimationTag orcIdleTag{"idle"};
inline constexpr AnimationTag orcWalkTag{"walk"};
inline constexpr AnimationTag orcAttack01Tag{"attack01"};
inline constexpr AnimationTag orcAttack02Tag{"attack02"};
inline constexpr AnimationTag orcHurtTag{"hurt"};
inline constexpr AnimationTag orcDeathTag{"Death"};

}  // namespace game
