// The player's skin: one 128 x 128 atlas with the pictures of every box
// face of the figure (see PlayerParts.h): a face with eyes and hair, a
// shirt with a collar and belt, sleeves and hands, jeans and shoes.
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Noise.h"
#include "PlayerParts.h"

namespace assets {
namespace {

const RGBA kSkin = rgb255(238, 192, 152);
const RGBA kHair = rgb255(104, 62, 30);
const RGBA kShirt = rgb255(40, 122, 176);
const RGBA kTrousers = rgb255(48, 60, 104);
const RGBA kShoe = rgb255(64, 46, 36);

// Fills a rectangle with a colour, cloth-like noise and a darker rim.
void fillCloth(Canvas& c, SkinRect r, RGBA colour, float noise, uint32_t seed) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            float n = fbm2(x / 3.0f, y / 3.0f, 2, seed) - 0.5f;
            float grain = hashUnit(x, y, 0, seed) - 0.5f;
            int rim = std::min(std::min(x - r.x, r.x + r.w - 1 - x), std::min(y - r.y, r.y + r.h - 1 - y));
            float k = 1 + noise * (n * 0.8f + grain * 0.5f);
            if (rim == 0) k *= 0.85f;
            c.at(x, y) = scaled(colour, k);
        }
}

// Rows [y0, y1) of a side picture in another colour (sleeve end, shoes, hair).
void band(Canvas& c, SkinRect r, int y0, int y1, RGBA colour, float noise, uint32_t seed) {
    fillCloth(c, {r.x, r.y + y0, r.w, y1 - y0}, colour, noise, seed);
}

void shadeDown(Canvas& c, SkinRect r, float top, float bottom) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            c.at(x, y) = scaled(c.at(x, y), top + (bottom - top) * (y - r.y) / float(r.h - 1));
}

void paintHead(Canvas& c) {
    const BoxSkin& s = kHeadSkin;
    for (SkinRect r : {s.front, s.back, s.left, s.right, s.bottom}) fillCloth(c, r, kSkin, 0.05f, 11);
    fillCloth(c, s.top, kHair, 0.3f, 12);
    // Hair: a fringe on the face, full on the back, the upper back on the sides.
    for (int x = 0; x < 32; ++x) {
        int fringe = 6 + int(2 * hashUnit(x / 3, 0, 0, 13));
        band(c, {s.front.x + x, s.front.y, 1, 32}, 0, fringe, kHair, 0.3f, 14);
        band(c, {s.back.x + x, s.back.y, 1, 32}, 0, 24 + int(2 * hashUnit(x / 2, 1, 0, 13)), kHair, 0.3f, 15);
        // Side pictures: the back of the head is on the left edge of the
        // left side (-x, seen from outside, right = +z) and on the right edge of the right side.
        int sideDepth = x < 12 ? 22 : 8;
        band(c, {s.left.x + x, s.left.y, 1, 32}, 0, sideDepth, kHair, 0.3f, 16);
        band(c, {s.right.x + 31 - x, s.right.y, 1, 32}, 0, sideDepth, kHair, 0.3f, 17);
    }
    // Ears.
    for (SkinRect ear : {SkinRect{s.left.x + 14, s.left.y + 13, 4, 7}, SkinRect{s.right.x + 14, s.right.y + 13, 4, 7}})
        fillCloth(c, ear, scaled(kSkin, 0.88f), 0.05f, 18);
    // Face: eyebrows, eyes with pupils and a light glint, nose, mouth, cheeks.
    int fx = s.front.x, fy = s.front.y;
    for (int side = 0; side < 2; ++side) {
        int ex = fx + (side ? 19 : 7);
        fillCloth(c, {ex - 1, fy + 10, 8, 2}, scaled(kHair, 0.8f), 0.1f, 19);
        fillCloth(c, {ex, fy + 13, 6, 5}, RGBA(0.97f, 0.97f, 0.98f), 0.02f, 20);
        int px = ex + (side ? 1 : 3);
        fillCloth(c, {px, fy + 13, 3, 5}, rgb255(40, 90, 150), 0.1f, 21);
        fillCloth(c, {px + 1, fy + 14, 1, 3}, rgb255(16, 24, 40), 0.0f, 22);
        c.at(px, fy + 14) = RGBA(1, 1, 1);
        fillCloth(c, {ex + (side ? 1 : 0), fy + 21, 5, 3}, mix(kSkin, rgb255(240, 140, 130), 0.35f), 0.05f, 23);
    }
    fillCloth(c, {fx + 15, fy + 17, 2, 5}, scaled(kSkin, 0.85f), 0.02f, 24);
    fillCloth(c, {fx + 11, fy + 25, 10, 2}, rgb255(150, 70, 60), 0.05f, 25);
    fillCloth(c, {fx + 12, fy + 27, 8, 1}, scaled(kSkin, 0.9f), 0.05f, 26);
    fillCloth(c, s.bottom, scaled(kSkin, 0.8f), 0.05f, 27);
}

void paintTorso(Canvas& c) {
    const BoxSkin& s = kTorsoSkin;
    for (SkinRect r : {s.front, s.back, s.left, s.right, s.top, s.bottom}) fillCloth(c, r, kShirt, 0.12f, 31);
    for (SkinRect r : {s.front, s.back, s.left, s.right}) {
        band(c, r, r.h - 4, r.h, rgb255(70, 46, 30), 0.2f, 32);  // belt
        shadeDown(c, r, 1.08f, 0.9f);
    }
    // Collar and a yellow cube emblem on the chest; a buckle on the belt.
    SkinRect f = s.front;
    for (int x = 0; x < 12; ++x) {
        int depth = 5 - std::abs(x - 6) * 5 / 6;
        band(c, {f.x + 10 + x, f.y, 1, f.h}, 0, depth + 1, kSkin, 0.05f, 33);
    }
    fillCloth(c, {f.x + 10, f.y + 8, 12, 10}, rgb255(250, 208, 70), 0.1f, 34);
    fillCloth(c, {f.x + 12, f.y + 10, 8, 6}, rgb255(226, 160, 40), 0.1f, 35);
    fillCloth(c, {f.x + 13, f.y + 28, 6, 4}, rgb255(210, 200, 160), 0.1f, 36);
    fillCloth(c, {s.top.x + 10, s.top.y + 4, 12, 8}, kSkin, 0.05f, 37);  // the neck seen from above
}

void paintArm(Canvas& c) {
    const BoxSkin& s = kArmSkin;
    for (SkinRect r : {s.front, s.back, s.left, s.right}) {
        fillCloth(c, r, kShirt, 0.12f, 41);
        band(c, r, 18, 20, scaled(kShirt, 0.75f), 0.1f, 42);  // sleeve hem
        band(c, r, 20, 32, kSkin, 0.05f, 43);                 // forearm and hand
        shadeDown(c, r, 1.05f, 0.92f);
    }
    fillCloth(c, s.top, kShirt, 0.12f, 44);
    fillCloth(c, s.bottom, scaled(kSkin, 0.85f), 0.05f, 45);
}

void paintLeg(Canvas& c) {
    const BoxSkin& s = kLegSkin;
    for (SkinRect r : {s.front, s.back, s.left, s.right}) {
        fillCloth(c, r, kTrousers, 0.18f, 51);
        band(c, r, 25, 31, kShoe, 0.15f, 52);
        band(c, r, 31, 32, rgb255(220, 214, 200), 0.05f, 53);  // sole
        shadeDown(c, r, 1.0f, 0.85f);
    }
    // A seam down the outer sides and the shoe laces in front.
    for (int y = 1; y < 25; ++y) {
        c.at(s.left.x + 8, s.left.y + y) = scaled(kTrousers, 0.7f);
        c.at(s.right.x + 7, s.right.y + y) = scaled(kTrousers, 0.7f);
    }
    fillCloth(c, {s.front.x + 5, s.front.y + 26, 6, 2}, rgb255(200, 190, 170), 0.1f, 54);
    fillCloth(c, s.top, kTrousers, 0.18f, 55);
    fillCloth(c, s.bottom, rgb255(220, 214, 200), 0.1f, 56);
}

}  // namespace

void makePlayerSkin(const std::string& path) {
    Canvas c(kSkinSize, kSkinSize, rgb255(128, 128, 128));
    paintHead(c);
    paintTorso(c);
    paintArm(c);
    paintLeg(c);
    c.savePng(path, false);
}

}  // namespace assets
