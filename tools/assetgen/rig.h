// The rig both characters are drawn with: pieces (head, torso, limbs, weapon) as pixel maps joined
// at fixed points, and poses that move and swap them. A character file holds only its pieces and
// its poses; this draws a pose as a frame and strings poses into animations.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "figure.h"
#include "game/placed_box.h"
#include "pixel_map.h"

namespace assetgen {

// A pixel map with the point by which it is placed: a hip, a shoulder, a hand round a grip.
struct Piece {
    PixelMap map;
    int anchorX = 0;
    int anchorY = 0;
};

// An arm hangs from the shoulder (its anchor) and knows where its hand closes.
struct Arm {
    Piece piece;
    int handX = 0;  // relative to the shoulder
    int handY = 0;
};

Part Place(const Piece& piece, const Legend& legend, int x, int y);

// A character's fixed pieces and where they join on the standing figure, facing right.
struct Rig {
    const Legend* legend = nullptr;
    const Legend* farLegend = nullptr;  // the far arm and leg, in the body's shadow
    Piece head;                         // anchored at the neck
    Piece torso;                        // anchored at the neck
    Piece farArm;                       // anchored at the far shoulder
    int neckX = game::centreColumn;     // the figure stands centred on the character's position
    int neckY = 44;
    int hipY = 51;
    int frontHipX = 50;
    int backHipX = 47;
    int shoulderX = 1;  // the weapon arm's shoulder, from the neck
    int shoulderY = 1;
    int farShoulderX = -4;
    int farShoulderY = 1;
    Piece trail;  // the swish of a stroke, placed from the neck
    int trailX = 4;
    int trailY = -6;
};

struct Pose {
    int bodyX = 0;  // the upper body's offset from its standing place
    int bodyY = 0;
    int headX = 0;  // the head's own offset on top of the body's
    int headY = 0;
    int hipDrop = 0;  // how far the hips sink below standing, for kneeling
    const Piece* frontLeg = nullptr;
    const Piece* backLeg = nullptr;
    const Arm* arm = nullptr;
    const Piece* weapon = nullptr;  // none once it has fallen from the hand
    bool trail = false;
    bool armBehindHead = false;  // raised for a wind-up, the head in front of it
};

// The pose with the upper body raised (negative) or lowered by bodyY from standing.
constexpr Pose WithBodyY(Pose pose, int bodyY) {
    pose.bodyY = bodyY;
    return pose;
}

Canvas DrawPose(const Rig& rig, const Pose& pose);

// What a character strikes with, and the guard it strikes from and comes back to.
struct StrokeKit {
    Pose guard;
    const Piece* steppingLeg = nullptr;  // the front leg through the cut and the follow-through
    const Arm* raisedArm = nullptr;
    const Arm* lowArm = nullptr;
    const Piece* lowWeapon = nullptr;  // carried low after the cut
};

// A wind-up frame: the arm raised, the weapon behind the head, the body drawn back.
struct WindUp {
    const Piece* weapon = nullptr;
    int bodyX = -1;
    int bodyY = 0;
    const Piece* backLeg = nullptr;  // none: the guard's
};

// What sets one stroke apart: its two wind-up frames and the cut.
struct Stroke {
    std::array<WindUp, 2> windUps;
    const Arm* cuttingArm = nullptr;
    const Piece* cuttingWeapon = nullptr;
    const Piece* backLeg = nullptr;  // through the cut and the follow-through; none: the guard's
};

// A stroke frame by frame: the two wind-ups, the cut with its trail, the follow-through low, the
// recovery, and back on guard.
std::array<Pose, 6> StrokePoses(const StrokeKit& kit, const Stroke& stroke);

// One frame per pose.
Animation Posed(std::string_view tag, const Rig& rig, std::span<const Pose> poses);

// The hit flash: the struck pose flashed hard, held, flashed softly, then the recovery pose.
Animation Recoil(std::string_view tag, const Rig& rig, const Pose& struck, const Pose& recovering);

// How a character dies: struck (flashed), sinking to its knees as the weapon drops to the
// ground, then toppling backward stiff (`limp` is the standing pose it falls in) to lie flat.
struct Collapse {
    Pose struck;
    Pose kneeling;
    Pose limp;
    Part droppedWeapon;  // lies on the ground wherever it is placed
    int lyingShift = 2;  // how far forward of where it stood the body comes to rest
};
Animation Death(std::string_view tag, const Rig& rig, const Collapse& collapse);

}  // namespace assetgen
