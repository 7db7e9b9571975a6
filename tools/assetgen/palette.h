// The game's colours, one ramp per material from light to dark, shared by the soldier, the orc and
// the background so that the characters and the landscape read as one picture. The light falls
// from the upper front of a character drawn facing right; the background is lit from the left.
#pragma once

#include "canvas.h"

namespace assetgen::palette {

constexpr Rgba Rgb(uint32_t hex) {
    return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
            static_cast<uint8_t>(hex), 255};
}

// Every character is ringed by this; dark blue rather than black keeps it soft at ten-fold size.
constexpr Rgba Outline = Rgb(0x1c1626);

// A colour that no art uses: a map character missing from its legend paints this.
constexpr Rgba Missing = Rgb(0xff00ff);

// Polished steel: the soldier's helmet, breastplate and sword.
constexpr Rgba SteelLight = Rgb(0xe4ecf2);
constexpr Rgba SteelMid = Rgb(0xa3b1c2);
constexpr Rgba SteelDark = Rgb(0x637089);
constexpr Rgba SteelDeep = Rgb(0x3e4660);

// The soldier's red tunic and helmet crest.
constexpr Rgba RedLight = Rgb(0xe0564a);
constexpr Rgba RedMid = Rgb(0xa8323f);
constexpr Rgba RedDark = Rgb(0x6c1f33);

// Human skin.
constexpr Rgba SkinLight = Rgb(0xf6cfa6);
constexpr Rgba SkinMid = Rgb(0xd99a72);
constexpr Rgba SkinDark = Rgb(0x9e5e4c);

// Leather: belts, boots, grips, the orc's straps and loincloth.
constexpr Rgba LeatherLight = Rgb(0xa8744a);
constexpr Rgba LeatherMid = Rgb(0x744c32);
constexpr Rgba LeatherDark = Rgb(0x4a3024);

// Brass fittings: the soldier's buckle and sword guard.
constexpr Rgba GoldLight = Rgb(0xf4d36b);
constexpr Rgba GoldDark = Rgb(0xb8863b);

// Orc skin.
constexpr Rgba OrcLight = Rgb(0x9bc25a);
constexpr Rgba OrcMid = Rgb(0x62913c);
constexpr Rgba OrcDark = Rgb(0x3b5e2f);

// Bone: the orc's tusks and the spikes of its armour.
constexpr Rgba BoneLight = Rgb(0xf4ecd2);
constexpr Rgba BoneDark = Rgb(0xc2ae88);

// The orc's rusty, hammered iron.
constexpr Rgba IronLight = Rgb(0xb4aba2);
constexpr Rgba IronMid = Rgb(0x6b615d);
constexpr Rgba IronDark = Rgb(0x443e40);
constexpr Rgba Rust = Rgb(0x9a5436);

// Eyes.
constexpr Rgba EyeRed = Rgb(0xff5040);
constexpr Rgba EyeDark = Outline;

// The swish that trails a sword stroke.
constexpr Rgba Smear = Rgb(0xf6fbff);

// What a hit flashes a character toward.
constexpr Rgba Flash = Rgb(0xfff4e8);

}  // namespace assetgen::palette

namespace assetgen::palette::scenery {

// Dusk sky, from the zenith down to the glow above the mountains.
constexpr Rgba Sky[] = {Rgb(0x1b2040), Rgb(0x232a52), Rgb(0x2e3763), Rgb(0x3d4574),
                        Rgb(0x5a5684), Rgb(0x83678d), Rgb(0xb57a86), Rgb(0xe0977e)};
constexpr Rgba Star = Rgb(0xdfe4f4);
constexpr Rgba StarDim = Rgb(0x8a92bd);
constexpr Rgba Moon = Rgb(0xf6eccb);
constexpr Rgba MoonShade = Rgb(0xd9caa2);
constexpr Rgba CloudLight = Rgb(0xc7889a);
constexpr Rgba CloudDark = Rgb(0x8a6587);

// Mountains far and near; the far range wears snow that catches the last light.
constexpr Rgba FarMountain = Rgb(0x5d5b86);
constexpr Rgba FarMountainShade = Rgb(0x4d4c77);
constexpr Rgba Snow = Rgb(0xc9c2dc);
constexpr Rgba SnowShade = Rgb(0x9591b8);
constexpr Rgba NearMountain = Rgb(0x3f4769);
constexpr Rgba NearMountainShade = Rgb(0x343b5c);

// Hills and the forest in front of them.
constexpr Rgba Hill = Rgb(0x2f4a4f);
constexpr Rgba HillLight = Rgb(0x3c5c59);
constexpr Rgba FarPine = Rgb(0x243d43);
constexpr Rgba FarPineLight = Rgb(0x2f4f4f);
constexpr Rgba Pine = Rgb(0x1d3a30);
constexpr Rgba PineLight = Rgb(0x2d5a3c);
constexpr Rgba PineEdge = Rgb(0x3f7447);
constexpr Rgba Trunk = Rgb(0x3a2a2a);

// The ground the fight takes place on: a grass edge, a trodden path, and dark earth below.
constexpr Rgba GrassLight = Rgb(0x8cbf5a);
constexpr Rgba Grass = Rgb(0x5e9444);
constexpr Rgba GrassDark = Rgb(0x3e6c3a);
constexpr Rgba Path = Rgb(0x8a6a4e);
constexpr Rgba PathLight = Rgb(0xa4825c);
constexpr Rgba PathDark = Rgb(0x6e5240);
constexpr Rgba Pebble = Rgb(0xb3a188);
constexpr Rgba Earth = Rgb(0x4b3a35);
constexpr Rgba EarthDark = Rgb(0x3b2e2d);
constexpr Rgba EarthDeep = Rgb(0x30262a);

}  // namespace assetgen::palette::scenery
