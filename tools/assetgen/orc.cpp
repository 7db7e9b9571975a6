// The orc's art: pieces drawn as pixel maps and the poses that place them, frame by frame.
// Legend: G/g/h green skin light to dark, E eye, B/b bone, I/i/j iron light to dark, u rust,
// L/l/d leather. Light comes from the upper right, the side it faces; far limbs take darker shades.
#include "orc.h"

#include "game/animation_table.h"
#include "palette.h"
#include "rig.h"

namespace assetgen {
namespace {

namespace p = palette;

const Legend orcLegend{
    {'G', p::OrcLight},   {'g', p::OrcMid},      {'h', p::OrcDark},  {'E', p::EyeRed},
    {'K', p::Outline},    {'B', p::BoneLight},   {'b', p::BoneDark}, {'I', p::IronLight},
    {'i', p::IronMid},    {'j', p::IronDark},    {'u', p::Rust},     {'L', p::LeatherLight},
    {'l', p::LeatherMid}, {'d', p::LeatherDark},
};

const Legend farLegend = orcLegend.Darkened({
    {p::OrcLight, p::OrcMid, p::OrcDark},
    {p::IronLight, p::IronMid, p::IronDark},
    {p::LeatherLight, p::LeatherMid, p::LeatherDark},
});

// clang-format off
// ---- Head and body ----------------------------------------------------------------------------

constexpr std::string_view headRows[] = {
    ".....b.....",
    "....iIu....",
    "...iIIIIu..",
    "..jiiiiiii.",
    ".hgGGGGGGG.",
    "hhgGKKGGGG.",
    ".hgGgEgGGGG",
    ".hggGGGGGGG",
    "..hgGGGKKbB",
    "..hhgGGGGB.",
    "...hhggg...",
};
const Piece head{headRows, 5, 10};  // anchored at the neck

constexpr std::string_view torsoRows[] = {
    "..hgGGGGG..",
    ".hggGGGGGG.",
    "hgggdGGGGGG",
    "hggGGdGGGGG",
    ".hggGGdGGG.",
    ".hhggGGdGG.",
    "..dlLIiLd..",
    "..dlllLLd..",
    "...dl.lL...",
};
const Piece torso{torsoRows, 5, 0};  // anchored at the neck

// ---- Legs, anchored at the hip ------------------------------------------------------------------

constexpr std::string_view legStandRows[] = {
    "hgGG.",
    "dlLL.",
    "hgGG.",
    "hgG..",
    "hgGGG",
};
const Piece legStand{legStandRows, 0, 0};

constexpr std::string_view legForwardRows[] = {
    "hgGG..",
    ".dlLL.",
    "..hgGG",
    "..hgG.",
    "..hgGGG",
};
const Piece legForward{legForwardRows, 0, 0};

constexpr std::string_view legBackRows[] = {
    "..hgGG",
    ".dlLL.",
    ".hgG..",
    "hgG...",
    "hgGG..",
};
const Piece legBack{legBackRows, 2, 0};

constexpr std::string_view legLiftedRows[] = {
    "hgGG..",
    ".dlLLG",
    ".hgGG.",
    "hgGG..",
};
const Piece legLifted{legLiftedRows, 0, 0};

constexpr std::string_view legKneelFrontRows[] = {
    "..hgGGG.",
    "....dlL.",
    "....hgGG",
};
const Piece legKneelFront{legKneelFrontRows, 0, 0};

constexpr std::string_view legKneelBackRows[] = {
    "..hG",
    ".dlL",
    "hhgG",
};
const Piece legKneelBack{legKneelBackRows, 2, 0};

// ---- Arms, anchored at the shoulder; each knows where its hand closes --------------------------

constexpr std::string_view armHoldRows[] = {
    ".b.b.",
    "iIIIu",
    "jiIIi",
    ".hgGG",
    ".hgGGG",
    "..dLGG",
    "...GG.",
};
const Arm armHold{{armHoldRows, 2, 1}, 2, 5};

constexpr std::string_view armRaisedRows[] = {
    "GG....",
    "GGd...",
    ".gGg..",
    "..hgG.",
    "..hgGG",
    ".b.b..",
    "iIIIu.",
    "jiIIi.",
};
const Arm armRaised{{armRaisedRows, 4, 6}, -3, -5};

constexpr std::string_view armForwardRows[] = {
    ".b.b..",
    "iIIIu.",
    "jiIIGG",
    "..hgGG",
};
const Arm armForward{{armForwardRows, 2, 1}, 3, 1};

constexpr std::string_view armLowRows[] = {
    ".b.b.",
    "iIIIu",
    "jiIIi",
    ".hgGG",
    "..hgG",
    "..dLG",
    "..GGG",
};
const Arm armLow{{armLowRows, 2, 1}, 2, 6};

constexpr std::string_view armHangRows[] = {
    "hgG",
    "hgG",
    "hgG",
    "dlL",
    "hgG",
    "gG.",
};
const Piece armHang{armHangRows, 0, 0};

// ---- The blade: a slab of hammered iron on a leather-wrapped grip, anchored at the grip --------

constexpr std::string_view bladeUpForwardRows[] = {
    "......Iu",
    ".....IIi",
    "....IIij",
    "...uIij.",
    "..IIij..",
    ".jIij...",
    "..d.....",
    ".l......",
};
const Piece bladeUpForward{bladeUpForwardRows, 1, 7};

constexpr std::string_view bladeUpRows[] = {
    ".Iu",
    "iII",
    "iIu",
    "iII",
    "iII",
    "jIi",
    "jjj",
    ".l.",
    ".d.",
};
const Piece bladeUp{bladeUpRows, 1, 7};

constexpr std::string_view bladeForwardRows[] = {
    "..IIuII..",
    "dljIIIIIu",
    "..jiiuii.",
};
const Piece bladeForward{bladeForwardRows, 1, 1};

constexpr std::string_view bladeLowForwardRows[] = {
    "d.j.......",
    ".ljIIu....",
    "..jiiIIu..",
    "....jjiiIi",
};
const Piece bladeLowForward{bladeLowForwardRows, 1, 1};

constexpr std::string_view bladeBackRows[] = {
    "uI......",
    "iII.....",
    "jiII....",
    ".jiIu...",
    "..jiIj..",
    "...jiIj.",
    ".....d..",
    "......l.",
};
const Piece bladeBack{bladeBackRows, 5, 6};

// The swish of the blade, duller than the soldier's.
constexpr std::string_view swishRows[] = {
    "..III.....",
    "....III...",
    "......II..",
    ".......II.",
    "........II",
    "........II",
};
const Piece swish{swishRows, 0, 0};

// clang-format on

// ---- Poses --------------------------------------------------------------------------------------

const Rig rig{
    .legend = &orcLegend,
    .farLegend = &farLegend,
    .head = head,
    .torso = torso,
    .farArm = armHang,
    .neckY = 45,
    .hipY = 52,
    .frontHipX = 49,
    .backHipX = 46,
    .farShoulderX = -5,
    .trail = swish,
};

// Hunched, blade at the ready.
constexpr Pose ready{
    .frontLeg = &legStand, .backLeg = &legStand, .arm = &armHold, .weapon = &bladeUpForward};

constexpr Pose stomping(const Piece* front, const Piece* back, int bodyY, int headY) {
    Pose pose = WithBodyY(ready, bodyY);
    pose.frontLeg = front;
    pose.backLeg = back;
    pose.headY = headY;
    return pose;
}

// Heavy breathing: the shoulders heave and the head sinks a little later.
constexpr Pose idlePoses[] = {
    WithBodyY(ready, 0),
    WithBodyY(ready, 1),
    stomping(&legStand, &legStand, 1, 1),
    stomping(&legStand, &legStand, 1, 1),
    WithBodyY(ready, 1),
    WithBodyY(ready, 0),
};

// A lumbering stomp: the body drops hard on each contact and the head lags behind.
constexpr Pose walkPoses[] = {
    stomping(&legForward, &legBack, 1, 0), stomping(&legForward, &legBack, 2, -1),
    stomping(&legStand, &legLifted, 1, 0), stomping(&legBack, &legLifted, 0, 0),
    stomping(&legBack, &legForward, 1, 0), stomping(&legBack, &legForward, 2, -1),
    stomping(&legLifted, &legStand, 1, 0), stomping(&legLifted, &legBack, 0, 0),
};

constexpr StrokeKit strokeKit{.guard = ready,
                              .steppingLeg = &legForward,
                              .raisedArm = &armRaised,
                              .lowArm = &armLow,
                              .lowWeapon = &bladeLowForward};

// A downward hack: blade raised high, brought down in front.
constexpr Stroke hack{
    .windUps = {{{.weapon = &bladeUp}, {.weapon = &bladeBack, .bodyY = -1, .backLeg = &legBack}}},
    .cuttingArm = &armLow,
    .cuttingWeapon = &bladeLowForward,
    .backLeg = &legBack};

// A wide sweep: wound up behind the head, swung level, carried through low.
constexpr Stroke sweep{
    .windUps = {{{.weapon = &bladeBack},
                 {.weapon = &bladeBack, .bodyX = -2, .bodyY = 1, .backLeg = &legBack}}},
    .cuttingArm = &armForward,
    .cuttingWeapon = &bladeForward};

constexpr Pose reeling{.bodyX = -1,
                       .headX = -1,
                       .headY = -1,
                       .frontLeg = &legStand,
                       .backLeg = &legStand,
                       .arm = &armLow,
                       .weapon = &bladeLowForward};

Collapse collapse() {
    return {
        .struck = reeling,
        .kneeling = {.bodyX = -1,
                     .bodyY = 3,
                     .headX = -1,
                     .headY = 1,
                     .hipDrop = 2,
                     .frontLeg = &legKneelFront,
                     .backLeg = &legKneelBack,
                     .arm = &armLow},
        .limp = {.headX = -1, .frontLeg = &legStand, .backLeg = &legStand, .arm = &armLow},
        .droppedWeapon = Place(bladeForward, orcLegend, 54, 0),
    };
}

constexpr std::string_view tagOf(game::OrcState state) {
    return game::orcAnimations[static_cast<size_t>(state)].tag;
}

}  // namespace

std::vector<Animation> OrcAnimations() {
    return {
        Posed(tagOf(game::OrcStateIdle), rig, idlePoses),
        Posed(tagOf(game::OrcStateWalk), rig, walkPoses),
        Posed(tagOf(game::OrcStateAttack01), rig, StrokePoses(strokeKit, hack)),
        Posed(tagOf(game::OrcStateAttack02), rig, StrokePoses(strokeKit, sweep)),
        Recoil(tagOf(game::OrcStateHurt), rig, reeling, WithBodyY(ready, 1)),
        Death(tagOf(game::OrcStateDeath), rig, collapse()),
    };
}

}  // namespace assetgen
