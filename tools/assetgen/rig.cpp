/*
 * Draws a character from its rig and a pose, and builds the stroke, hit and death animations out
 * of those drawings. DrawPose works out the neck, shoulder and hips from the rig's joints plus the
 * pose's offsets, then places each piece by its anchor. It passes the resulting parts to Compose
 * in a fixed order that sets which piece lies over which. StrokePoses, Posed, Recoil and Death all
 * draw through DrawPose, and Recoil and Death then flash, rotate or shift the finished canvases.
 */
#include "rig.h"

#include <array>
#include <vector>

#include "game/placed_box.h"

namespace assetgen {

namespace {

// The guard's front leg stays planted and the arm is always the kit's raised arm. The wind-up's
// own back leg is used only when it is set; otherwise the guard's back leg is kept.
Pose windUpPose(const StrokeKit& kit, const WindUp& windUp) {
    return {.bodyX = windUp.bodyX,
            .bodyY = windUp.bodyY,
            .frontLeg = kit.guard.frontLeg,
            .backLeg = windUp.backLeg != nullptr ? windUp.backLeg : kit.guard.backLeg,
            .arm = kit.raisedArm,
            .weapon = windUp.weapon,
            .armBehindHead = true};
}

}  // namespace

// Subtracts the anchor so that the anchor pixel lands on (x, y). A piece anchored at 5, 9 and
// placed at 20, 44 has its top-left corner at 15, 35.
Part Place(const Piece& piece, const Legend& legend, int x, int y) {
    return {.map = piece.map, .legend = &legend, .x = x - piece.anchorX, .y = y - piece.anchorY};
}

Canvas DrawPose(const Rig& rig, const Pose& pose) {
    // The body offset moves the neck, and with it the torso, head, arms, weapon and trail, but
    // never the hips. The legs therefore stay where they stand while the upper body leans or bobs.
    const int neckX = rig.neckX + pose.bodyX;
    const int neckY = rig.neckY + pose.bodyY;
    const int shoulderX = neckX + rig.shoulderX;
    const int shoulderY = neckY + rig.shoulderY;
    const int hipY = rig.hipY + pose.hipDrop;
    // The pose's frontLeg, backLeg and arm are dereferenced unconditionally, so every pose needs
    // all three, even one that holds no weapon. The far arm and back leg use the far legend and
    // head the list.
    std::vector<Part> parts{
        Place(rig.farArm, *rig.farLegend, neckX + rig.farShoulderX, neckY + rig.farShoulderY),
        Place(*pose.backLeg, *rig.farLegend, rig.backHipX, hipY),
        Place(*pose.frontLeg, *rig.legend, rig.frontHipX, hipY),
        Place(rig.torso, *rig.legend, neckX, neckY),
    };
    // The head is placed once and pushed either before the weapon and arm, or after them when
    // armBehindHead is set.
    const Part head = Place(rig.head, *rig.legend, neckX + pose.headX, neckY + pose.headY);
    if (!pose.armBehindHead) {
        parts.push_back(head);
    }
    if (pose.trail) {
        Part trail = Place(rig.trail, *rig.legend, neckX + rig.trailX, neckY + rig.trailY);
        trail.trail = true;
        parts.push_back(trail);
    }
    if (pose.weapon != nullptr) {
        // The weapon's grip anchor goes to the hand, which is the shoulder plus the arm's hand
        // offset. A shoulder at 41, 45 with a hand offset of 3, 4 puts the grip at 44, 49.
        Part weapon = Place(*pose.weapon, *rig.legend, shoulderX + pose.arm->handX,
                            shoulderY + pose.arm->handY);
        weapon.outlined = true;
        parts.push_back(weapon);
    }
    parts.push_back(Place(pose.arm->piece, *rig.legend, shoulderX, shoulderY));
    if (pose.armBehindHead) {
        parts.push_back(head);
    }
    return Compose(parts);
}

// The cut and the follow-through use the kit's stepping leg and move the body 1 right and 1 down.
// The recovery stands back on the guard's legs, still lowered by 1, before the final guard frame.
std::array<Pose, 6> StrokePoses(const StrokeKit& kit, const Stroke& stroke) {
    const Pose& guard = kit.guard;
    const Piece* backLeg = stroke.backLeg != nullptr ? stroke.backLeg : guard.backLeg;
    const Pose cut{.bodyX = 1,
                   .bodyY = 1,
                   .frontLeg = kit.steppingLeg,
                   .backLeg = backLeg,
                   .arm = stroke.cuttingArm,
                   .weapon = stroke.cuttingWeapon,
                   .trail = true};
    const Pose followThrough{.bodyX = 1,
                             .bodyY = 1,
                             .frontLeg = kit.steppingLeg,
                             .backLeg = backLeg,
                             .arm = kit.lowArm,
                             .weapon = kit.lowWeapon};
    const Pose recovery{.bodyY = 1,
                        .frontLeg = guard.frontLeg,
                        .backLeg = guard.backLeg,
                        .arm = kit.lowArm,
                        .weapon = kit.lowWeapon};
    return {windUpPose(kit, stroke.windUps[0]),
            windUpPose(kit, stroke.windUps[1]),
            cut,
            followThrough,
            recovery,
            guard};
}

Animation Posed(std::string_view tag, const Rig& rig, std::span<const Pose> poses) {
    Animation animation{.tag = std::string(tag)};
    for (const Pose& pose : poses) {
        animation.frames.push_back(DrawPose(rig, pose));
    }
    return animation;
}

Animation Recoil(std::string_view tag, const Rig& rig, const Pose& struck, const Pose& recovering) {
    // The struck drawing is made once and reused for three of the four frames.
    const Canvas reeling = DrawPose(rig, struck);
    return {.tag = std::string(tag),
            .frames = {Flashed(reeling, 0.8), reeling, Flashed(reeling, 0.45),
                       DrawPose(rig, recovering)}};
}

Animation Death(std::string_view tag, const Rig& rig, const Collapse& collapse) {
    const Canvas limp = DrawPose(rig, collapse.limp);
    const int pivotX = rig.neckX;
    const Canvas droppedWeapon =
        Grounded(Compose(std::array{collapse.droppedWeapon}), game::feetRow);
    auto withDroppedWeapon = [&](Canvas frame) {
        Overlay(frame, droppedWeapon, 0, 0);
        return frame;
    };
    // The rotation pivots on the neck's standing column at the feet row, so the figure tips over
    // about the spot it stood on.
    const Canvas falling = Grounded(Rotated(limp, -55, pivotX, game::feetRow), game::feetRow);
    // The landing frame is shifted 2 short of lyingShift and grounded one row higher than the
    // others. With the default lyingShift of 2 it has no sideways shift at all.
    const Canvas landing =
        Grounded(Shifted(Rotated(limp, -82, pivotX, game::feetRow), collapse.lyingShift - 2, 0),
                 game::feetRow - 1);
    const Canvas lying = Shifted(Grounded(Rotated(limp, -90, pivotX, game::feetRow), game::feetRow),
                                 collapse.lyingShift, 0);
    return {
        .tag = std::string(tag),
        .frames = {Flashed(DrawPose(rig, collapse.struck), 0.8),
                   withDroppedWeapon(DrawPose(rig, collapse.kneeling)), withDroppedWeapon(falling),
                   withDroppedWeapon(landing), withDroppedWeapon(lying)}};
}

}  // namespace assetgen
