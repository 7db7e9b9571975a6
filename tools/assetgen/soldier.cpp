// The soldier's art: pieces drawn as pixel maps and the poses that place them, frame by frame.
// Legend: K outline, W/S/T/U steel light to deep, R/r/q red tunic, F/f/e skin, L/l/d leather,
// Y/y brass. Light comes from the upper right, the side he faces; far limbs take darker shades.
#include "soldier.h"

#include "game/animation_table.h"
#include "palette.h"
#include "rig.h"

namespace assetgen {
namespace {

namespace p = palette;

const Legend soldierLegend{
    {'K', p::Outline},    {'W', p::SteelLight},  {'S', p::SteelMid},  {'T', p::SteelDark},
    {'U', p::SteelDeep},  {'R', p::RedLight},    {'r', p::RedMid},    {'q', p::RedDark},
    {'F', p::SkinLight},  {'f', p::SkinMid},     {'e', p::SkinDark},  {'L', p::LeatherLight},
    {'l', p::LeatherMid}, {'d', p::LeatherDark}, {'Y', p::GoldLight}, {'y', p::GoldDark},
};

// The far arm and leg stand in the body's shadow.
const Legend farLegend = soldierLegend.Darkened({
    {p::SteelLight, p::SteelMid, p::SteelDark, p::SteelDeep},
    {p::RedLight, p::RedMid, p::RedDark},
    {p::SkinLight, p::SkinMid, p::SkinDark},
    {p::LeatherLight, p::LeatherMid, p::LeatherDark},
});

// clang-format off
// ---- Head and body ----------------------------------------------------------------------------

constexpr std::string_view helmetRows[] = {
    "....qrR...",
    "...qrRRR..",
    "..TSSWWW..",
    ".TSSSSWWW.",
    ".TSSSSSWWW",
    "UTTTTTSSSSW",
    ".UTfFFFFF.",
    ".UTfFFKFFF",
    ".UTefFFFF.",
    "..Ueeff...",
};
const Piece helmet{helmetRows, 5, 9};  // anchored at the neck

constexpr std::string_view torsoRows[] = {
    "..rrSSWW..",
    ".qrrSSSWW.",
    ".qrTSSSWWW",
    ".qrTTSSSWW",
    "..qTTSSSS.",
    "..dlLYYlL.",
    "..qrrrRRr.",
    "..qr...rR.",
};
const Piece torso{torsoRows, 5, 0};  // anchored at the neck

// ---- Legs, anchored at the hip ------------------------------------------------------------------

constexpr std::string_view legStandRows[] = {
    "lLL.",
    "TSW.",
    "SWW.",
    "TSS.",
    "dlL.",
    "ddlLL",
};
const Piece legStand{legStandRows, 0, 0};

constexpr std::string_view legForwardRows[] = {
    "lLL...",
    ".TSW..",
    "..SWW.",
    "...TSS",
    "...dlL",
    "...ddlLL",
};
const Piece legForward{legForwardRows, 0, 0};

constexpr std::string_view legBackRows[] = {
    "..lLL",
    "..TSW",
    ".TSW.",
    "TSW..",
    "dlL..",
    "ddL..",
};
const Piece legBack{legBackRows, 2, 0};

constexpr std::string_view legLiftedRows[] = {
    "lLL..",
    ".TSWW",
    ".TSS.",
    "dlL..",
    "ddLL.",
};
const Piece legLifted{legLiftedRows, 0, 0};

constexpr std::string_view legKneelFrontRows[] = {
    "..lLLL..",
    "....TSW.",
    "....ddlL",
};
const Piece legKneelFront{legKneelFrontRows, 0, 0};

constexpr std::string_view legKneelBackRows[] = {
    "..lL",
    ".TSW",
    "ddTS",
};
const Piece legKneelBack{legKneelBackRows, 2, 0};

// ---- Arms, anchored at the shoulder; each knows where its hand closes --------------------------

constexpr std::string_view armHoldRows[] = {
    "TSWW.",
    "TSSW.",
    ".rRR.",
    ".rlLFF",
    "...FFF",
};
const Arm armHold{{armHoldRows, 1, 0}, 3, 4};

constexpr std::string_view armRaisedRows[] = {
    "FF...",
    "FFl..",
    ".lLR.",
    "..rRR",
    "..TSWW",
    "..TSSW",
};
const Arm armRaised{{armRaisedRows, 3, 4}, -2, -4};

constexpr std::string_view armForwardRows[] = {
    "TSWW.",
    "TSSFF",
    "...FF",
};
const Arm armForward{{armForwardRows, 1, 0}, 2, 1};

constexpr std::string_view armLowRows[] = {
    "TSWW",
    "TSSW",
    ".rRR",
    ".rlL",
    "..FF",
    "..FF",
};
const Arm armLow{{armLowRows, 1, 0}, 2, 5};

constexpr std::string_view armHangRows[] = {
    "rR",
    "rR",
    "rR",
    "lL",
    "lL",
    "fF",
};
const Piece armHang{armHangRows, 0, 0};

// ---- The sword, anchored at the grip -----------------------------------------------------------

constexpr std::string_view swordUpForwardRows[] = {
    ".......W",
    "......WS",
    ".....WS.",
    "....WS..",
    "...WS...",
    ".yWS....",
    "..Y.....",
    ".d.y....",
    "d.......",
};
const Piece swordUpForward{swordUpForwardRows, 1, 7};

constexpr std::string_view swordUpRows[] = {
    ".W",
    "SW",
    "SW",
    "SW",
    "SW",
    "SW",
    "SW",
    "yYy",
    ".d.",
    ".d.",
};
const Piece swordUp{swordUpRows, 1, 8};

constexpr std::string_view swordForwardRows[] = {
    "..y.......",
    ".dYWWWWWWW",
    "..ySSSSSS.",
};
const Piece swordForward{swordForwardRows, 1, 1};

constexpr std::string_view swordLowForwardRows[] = {
    "d.y.......",
    ".dYWW.....",
    "..ySSWW...",
    ".....SSWW.",
    ".......SSW",
};
const Piece swordLowForward{swordLowForwardRows, 1, 1};

constexpr std::string_view swordBackRows[] = {
    "W.......",
    "SW......",
    ".SW.....",
    "..SW....",
    "...SW...",
    "....SWy.",
    ".....Y..",
    "....y.d.",
    ".......d",
};
const Piece swordBack{swordBackRows, 6, 7};

// A pale arc that trails the blade in the frame of the stroke.
constexpr std::string_view smearRows[] = {
    "..WWW.....",
    "....WWW...",
    "......WW..",
    ".......WW.",
    "........WW",
    "........WW",
};
const Piece smear{smearRows, 0, 0};

// clang-format on

// ---- Poses --------------------------------------------------------------------------------------

const Rig rig{
    .legend = &soldierLegend,
    .farLegend = &farLegend,
    .head = helmet,
    .torso = torso,
    .farArm = armHang,
    .trail = smear,
};

// Standing guard, the sword held up before him.
constexpr Pose guard{
    .frontLeg = &legStand, .backLeg = &legStand, .arm = &armHold, .weapon = &swordUpForward};

constexpr Pose striding(const Piece* front, const Piece* back, int bodyY) {
    Pose pose = WithBodyY(guard, bodyY);
    pose.frontLeg = front;
    pose.backLeg = back;
    return pose;
}

// The chest rises and falls over six frames.
constexpr Pose idlePoses[] = {
    WithBodyY(guard, 0), WithBodyY(guard, 0), WithBodyY(guard, 1),
    WithBodyY(guard, 1), WithBodyY(guard, 1), WithBodyY(guard, 0),
};

// Contact, down, passing, up, then the same with the other leg; the body bobs with the steps.
constexpr Pose walkPoses[] = {
    striding(&legForward, &legBack, 1), striding(&legForward, &legBack, 1),
    striding(&legStand, &legLifted, 0), striding(&legBack, &legLifted, -1),
    striding(&legBack, &legForward, 1), striding(&legBack, &legForward, 1),
    striding(&legLifted, &legStand, 0), striding(&legLifted, &legBack, -1),
};

// A thrust: the sword drawn back level, driven forward with a step, held, and recovered.
constexpr Pose thrustPoses[] = {
    {.bodyX = -1,
     .frontLeg = &legStand,
     .backLeg = &legStand,
     .arm = &armHold,
     .weapon = &swordForward},
    {.bodyX = -2,
     .bodyY = 1,
     .frontLeg = &legStand,
     .backLeg = &legBack,
     .arm = &armLow,
     .weapon = &swordLowForward},
    {.bodyX = 1,
     .bodyY = 1,
     .frontLeg = &legForward,
     .backLeg = &legBack,
     .arm = &armForward,
     .weapon = &swordForward},
    {.bodyX = 1,
     .bodyY = 1,
     .frontLeg = &legForward,
     .backLeg = &legBack,
     .arm = &armForward,
     .weapon = &swordForward},
    {.bodyY = 1,
     .frontLeg = &legStand,
     .backLeg = &legStand,
     .arm = &armHold,
     .weapon = &swordForward},
    guard,
};

constexpr StrokeKit strokeKit{.guard = guard,
                              .steppingLeg = &legForward,
                              .raisedArm = &armRaised,
                              .lowArm = &armLow,
                              .lowWeapon = &swordLowForward};

// The stroke the game uses: wind-up behind the head, the cut with its swish, follow-through low.
constexpr Stroke swing{.windUps = {{{.weapon = &swordBack}, {.weapon = &swordUp}}},
                       .cuttingArm = &armForward,
                       .cuttingWeapon = &swordForward};

// Thrown back by a blow, the head snapping back.
constexpr Pose reeling{.bodyX = -1,
                       .headX = -1,
                       .frontLeg = &legStand,
                       .backLeg = &legStand,
                       .arm = &armLow,
                       .weapon = &swordLowForward};

Collapse collapse() {
    return {
        .struck = reeling,
        .kneeling = {.bodyX = -1,
                     .bodyY = 3,
                     .headX = -1,
                     .hipDrop = 3,
                     .frontLeg = &legKneelFront,
                     .backLeg = &legKneelBack,
                     .arm = &armLow},
        .limp = {.headX = -1, .frontLeg = &legStand, .backLeg = &legStand, .arm = &armLow},
        .droppedWeapon = Place(swordForward, soldierLegend, 53, 0),
    };
}

constexpr std::string_view tagOf(game::SoldierAnimation animation) {
    return game::soldierAnimations[animation].tag;
}

}  // namespace

std::vector<Animation> SoldierAnimations() {
    return {
        Posed(tagOf(game::SoldierAnimationIdle), rig, idlePoses),
        Posed(tagOf(game::SoldierAnimationWalk), rig, walkPoses),
        Posed("Attack01", rig, thrustPoses),  // drawn for the editor; the game plays the stroke
        Posed(tagOf(game::SoldierAnimationAttack), rig, StrokePoses(strokeKit, swing)),
        Recoil(tagOf(game::SoldierAnimationHurt), rig, reeling, WithBodyY(guard, 1)),
        Death(tagOf(game::SoldierAnimationDeath), rig, collapse()),
    };
}

}  // namespace assetgen
