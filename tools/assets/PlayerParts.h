// Layout shared by the player figure's geometry and its skin texture: the
// boxes of the figure (in OBJ units, feet at y = 0, facing +z) and where
// each box face finds its picture in the 128 x 128 skin atlas.
#pragma once

namespace assets {

const int kSkinSize = 128;

// A rectangle of the skin atlas, in pixels.
struct SkinRect {
    int x, y, w, h;
};

// The pictures of the six faces of one box, by outward direction.
struct BoxSkin {
    SkinRect front, back, left, right, top, bottom;  // +z, -z, -x, +x, +y, -y
};

// Head 7.2 units, torso 8 x 11 x 4.4, limbs 2.8 wide: about 33 units tall.
const BoxSkin kHeadSkin = {{0, 0, 32, 32}, {32, 0, 32, 32}, {64, 0, 32, 32},
                           {96, 0, 32, 32}, {0, 32, 32, 32}, {32, 32, 32, 32}};
const BoxSkin kTorsoSkin = {{64, 32, 32, 32}, {96, 32, 32, 32}, {0, 64, 16, 32},
                            {16, 64, 16, 32}, {32, 64, 32, 16}, {32, 80, 32, 16}};
const BoxSkin kArmSkin = {{64, 64, 16, 32}, {80, 64, 16, 32}, {96, 64, 16, 32},
                          {112, 64, 16, 32}, {64, 96, 16, 16}, {80, 96, 16, 16}};
const BoxSkin kLegSkin = {{0, 96, 16, 32}, {16, 96, 16, 32}, {32, 96, 16, 32},
                          {48, 96, 16, 32}, {96, 96, 16, 16}, {112, 96, 16, 16}};

}  // namespace assets
