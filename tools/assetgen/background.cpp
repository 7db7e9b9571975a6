#include "background.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "palette.h"

namespace assetgen {
namespace {

namespace s = palette::scenery;

// The art is painted one block per cell; a block is as big as a character's pixel on screen.
constexpr int block = SpriteScale;
// Cell edges fall where the characters' pixel rows and columns do, GroundTop among them.
constexpr int offsetX = (block - CharacterCorner(0).left % block) % block;
constexpr int offsetY = (block - CharacterCorner(0).top % block) % block;
static_assert((GroundTop + offsetY) % block == 0);
constexpr int cellsWide = (game::screenWidth + offsetX + block - 1) / block;
constexpr int cellsHigh = (game::screenHeight + offsetY + block - 1) / block;
constexpr int groundRow = (GroundTop + offsetY) / block;
constexpr int pathEnd = groundRow + 11;  // below this the earth is kept calm for the HUD
constexpr int horizonRow = 62;

// The corner the kill counter is drawn in, in cells: no stars or clouds there.
constexpr int quietCornerCols = 18;
constexpr int quietCornerRows = 6;

// Repeatable noise from cell coordinates, so the picture is the same on every run.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
                 seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double unit(int x, int y, uint32_t seed) {
    return (hash(x, y, seed) & 0xFFFF) / 65535.0;
}

// Smooth 1D value noise in [0, 1] with features about `period` cells apart.
double ridgeNoise(int x, int period, uint32_t seed) {
    const int i = x / period;
    const double t = static_cast<double>(x % period) / period;
    const double smooth = t * t * (3 - 2 * t);
    return unit(i, 0, seed) * (1 - smooth) + unit(i + 1, 0, seed) * smooth;
}

// 4 x 4 ordered dither thresholds, for banded gradients without noise.
double bayer(int x, int y) {
    constexpr int matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (matrix[y & 3][x & 3] + 0.5) / 16.0;
}

void paintSky(Canvas& art) {
    constexpr int bands = static_cast<int>(std::size(s::Sky));
    for (int y = 0; y < groundRow; ++y) {
        const double t = std::min(1.0, static_cast<double>(y) / horizonRow) * (bands - 1);
        for (int x = 0; x < cellsWide; ++x) {
            int band = static_cast<int>(t);
            // Solid bands joined by a narrow dithered seam, as a pixel artist would shade a sky.
            const double seam = std::clamp((t - band - 0.55) / 0.45, 0.0, 1.0);
            if (seam > bayer(x, y) && band + 1 < bands) {
                ++band;
            }
            art.Set(x, y, s::Sky[band]);
        }
    }
}

bool inQuietCorner(int x, int y) {
    return x < quietCornerCols && y < quietCornerRows;
}

void paintStars(Canvas& art) {
    for (int y = 0; y < 34; ++y) {
        for (int x = 0; x < cellsWide; ++x) {
            const int roll = static_cast<int>(hash(x, y, 7) % 1000);
            if (inQuietCorner(x, y) || roll >= 14 - y / 4) {
                continue;
            }
            art.Set(x, y, roll < 4 ? s::Star : s::StarDim);
        }
    }
}

void paintMoon(Canvas& art) {
    constexpr int cx = 121;
    constexpr int cy = 13;
    constexpr int radius = 5;
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            if (dx * dx + dy * dy > radius * radius + 2) {
                continue;
            }
            const int sx = dx - 2;
            const bool shaded = sx * sx + (dy + 1) * (dy + 1) > radius * radius - 4 && dx > 0;
            art.Set(x, y, shaded ? s::MoonShade : s::Moon);
        }
    }
}

// A flat streak of cloud: lit along its top, shaded beneath.
struct Cloud {
    int x;
    int y;
    int length;
};

void paintClouds(Canvas& art) {
    constexpr Cloud clouds[] = {
        {30, 26, 22}, {46, 29, 12}, {88, 21, 18}, {104, 33, 26}, {138, 27, 14}};
    for (const Cloud& cloud : clouds) {
        for (int x = cloud.x; x < cloud.x + cloud.length; ++x) {
            const int inset = std::min(x - cloud.x, cloud.x + cloud.length - 1 - x);
            art.Set(x, cloud.y + 1, s::CloudDark);
            if (inset >= 2) {
                art.Set(x, cloud.y, s::CloudLight);
            }
            if (inset >= 5 && inset % 7 != 0) {
                art.Set(x, cloud.y - 1, s::CloudLight);
            }
        }
    }
}

// One mountain: its summit, and how many rows it falls per cell on either side.
struct Peak {
    int x;
    int top;
    double fall;
};

// Summits left to right; the far range is tall and snowy, the near range lower and darker.
constexpr Peak farPeaks[] = {{8, 40, 0.8},    {30, 31, 0.95}, {52, 42, 0.7}, {78, 27, 1.0},
                             {100, 38, 0.85}, {124, 33, 0.9}, {150, 41, 0.8}};
constexpr Peak nearPeaks[] = {{-4, 50, 0.6}, {22, 47, 0.55}, {50, 52, 0.5},  {70, 46, 0.6},
                              {96, 51, 0.5}, {118, 45, 0.6}, {145, 50, 0.55}};

struct RangeColours {
    Rgba lit;
    Rgba shade;
    Rgba snow;
    Rgba snowShade;
    int snowDepth;  // 0 for no snow
};

void paintRange(Canvas& art, std::span<const Peak> peaks, const RangeColours& colours,
                uint32_t seed) {
    for (const Peak& peak : peaks) {
        for (int x = 0; x < cellsWide; ++x) {
            const int distance = std::abs(x - peak.x);
            const int wobble = static_cast<int>(ridgeNoise(x + 64, 3, seed) * 3);
            const int top = peak.top + static_cast<int>(distance * peak.fall) + wobble;
            // The ridge from the summit wanders a little; east of it the slope is in shadow.
            const int ridge = peak.x + static_cast<int>((ridgeNoise(x, 4, seed + 1) - 0.5) * 3);
            for (int y = std::max(top, 0); y < groundRow; ++y) {
                const bool shaded = x > ridge + (y - peak.top) / 3;
                const bool snowy = colours.snowDepth > 0 &&
                                   y < peak.top + colours.snowDepth + wobble + (x % 3 == 0 ? 1 : 0);
                if (snowy) {
                    art.Set(x, y, shaded ? colours.snowShade : colours.snow);
                } else {
                    art.Set(x, y, shaded ? colours.shade : colours.lit);
                }
            }
        }
    }
}

void paintHills(Canvas& art) {
    for (int x = 0; x < cellsWide; ++x) {
        const int top = 62 + static_cast<int>(ridgeNoise(x, 17, 31) * 6 + ridgeNoise(x, 6, 32) * 2);
        for (int y = top; y < groundRow; ++y) {
            art.Set(x, y, y == top || (y == top + 1 && x % 2 == 0) ? s::HillLight : s::Hill);
        }
    }
}

// A pine as rows of branches that widen downward, lit on its left side.
void paintPine(Canvas& art, int x, int base, int height, Rgba dark, Rgba light, Rgba edge) {
    const int trunk = std::max(1, height / 8);
    for (int y = base - trunk; y < base; ++y) {
        art.Set(x, y, s::Trunk);
    }
    const int crownTop = base - height;
    for (int y = crownTop; y < base - trunk; ++y) {
        const int depth = y - crownTop;
        // Each tier of branches flares out and then steps back in, like a pine's layers.
        const int tier = depth % 4;
        const int halfWidth = std::min(depth / 2 + tier / 2, height / 3 + 1);
        for (int dx = -halfWidth; dx <= halfWidth; ++dx) {
            Rgba colour = dx < -halfWidth / 2 ? light : dark;
            if (dx == -halfWidth && tier >= 2) {
                colour = edge;
            }
            art.Set(x + dx, y, colour);
        }
    }
}

void paintForest(Canvas& art) {
    for (int x = -4; x < cellsWide + 4; x += 3) {
        const int jitter = static_cast<int>(hash(x, 1, 41) % 3);
        const int height = 9 + static_cast<int>(hash(x, 2, 41) % 7);
        paintPine(art, x + jitter, groundRow, height, s::FarPine, s::FarPineLight, s::FarPineLight);
    }
    for (int x = -6; x < cellsWide + 6; x += 7) {
        if (hash(x, 3, 43) % 5 == 0) {
            continue;  // a clearing
        }
        const int jitter = static_cast<int>(hash(x, 4, 43) % 4);
        const int height = 13 + static_cast<int>(hash(x, 5, 43) % 8);
        paintPine(art, x + jitter, groundRow, height, s::Pine, s::PineLight, s::PineEdge);
    }
}

void paintGround(Canvas& art) {
    for (int x = 0; x < cellsWide; ++x) {
        const uint32_t roll = hash(x, 0, 51);
        art.Set(x, groundRow, s::GrassLight);
        art.Set(x, groundRow + 1, roll % 3 == 0 ? s::GrassLight : s::Grass);
        art.Set(x, groundRow + 2, roll % 4 == 0 ? s::Grass : s::GrassDark);
        if (roll % 5 == 0) {
            art.Set(x, groundRow + 3, s::GrassDark);
        }
        for (int y = groundRow + 3; y < cellsHigh; ++y) {
            if (y == groundRow + 3 && roll % 5 == 0) {
                continue;
            }
            art.Set(x, y, y < pathEnd ? s::Path : s::Earth);
        }
    }
    // The path: worn ruts, light where the sky catches it, and a scatter of pebbles.
    for (int y = groundRow + 3; y < pathEnd; ++y) {
        for (int x = 0; x < cellsWide; ++x) {
            const uint32_t roll = hash(x, y, 53) % 100;
            if (roll < 4) {
                art.Set(x, y, s::Pebble);
                art.Set(x + 1, y, s::PathDark);
            } else if (roll < 16) {
                art.Set(x, y, s::PathLight);
            } else if (roll < 26) {
                art.Set(x, y, s::PathDark);
            }
        }
    }
    // The earth beneath fades darker, quietly, under the health bar.
    for (int y = pathEnd; y < cellsHigh; ++y) {
        const double t = static_cast<double>(y - pathEnd) / (cellsHigh - pathEnd);
        for (int x = 0; x < cellsWide; ++x) {
            Rgba colour = y == pathEnd ? s::PathDark : s::Earth;
            if (y > pathEnd) {
                colour = t * 1.6 > bayer(x, y) ? s::EarthDark : s::Earth;
                if (t > 0.7 && (t - 0.7) * 3 > bayer(x, y)) {
                    colour = s::EarthDeep;
                }
            }
            art.Set(x, y, colour);
        }
    }
}

}  // namespace

Canvas Background() {
    Canvas art(cellsWide, cellsHigh);
    paintSky(art);
    paintStars(art);
    paintMoon(art);
    paintClouds(art);
    paintRange(art, farPeaks, {s::FarMountain, s::FarMountainShade, s::Snow, s::SnowShade, 5}, 11);
    paintRange(art, nearPeaks, {s::NearMountain, s::NearMountainShade, {}, {}, 0}, 21);
    paintHills(art);
    paintForest(art);
    paintGround(art);

    Canvas screen(game::screenWidth, game::screenHeight);
    for (int y = 0; y < game::screenHeight; ++y) {
        for (int x = 0; x < game::screenWidth; ++x) {
            screen.Set(x, y, art.At((x + offsetX) / block, (y + offsetY) / block));
        }
    }
    return screen;
}

}  // namespace assetgen
