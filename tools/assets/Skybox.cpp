// The six faces of the sky cube. Every pixel is coloured from its 3D view
// direction, so the faces meet without seams: horizon haze fading to deep
// blue at the zenith, the sun where the world's light comes from (up and
// toward -x, -z) with a glow, soft clouds, and hazy green-grey ground. The
// haze is the demo game's fog colour and holds from the horizon down to
// 15 degrees below it: the sea, fogged in the distance and cut off by the
// far plane, meets it without an edge from the ground and from the air.
// Above the horizon the haze turns to blue smoothly, with no crease.
//
// The engine draws the cube seen from inside with bottom.png at y = -h,
// top.png at y = +h, left.png at z = -h, right.png at z = +h, front.png at
// x = +h and back.png at x = -h; picture row 0 is texture v = 0. The
// direction of texture point (u, v) on each face follows from the corners
// and texture coordinates the box is drawn with (a = 1 - 2u, b = 1 - 2v).
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Noise.h"

namespace assets {
namespace {

const int kSize = 512;

struct Dir {
    float x, y, z;
};

Dir normalised(Dir d) {
    float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / l, d.y / l, d.z / l};
}

Dir faceDirection(int face, float u, float v) {
    float a = 1 - 2 * u, b = 1 - 2 * v;
    switch (face) {
        case 0: return {a, -1, b};   // bottom.png
        case 1: return {a, 1, b};    // top.png
        case 2: return {-a, b, -1};  // left.png
        case 3: return {a, b, 1};    // right.png
        case 4: return {1, b, -a};   // front.png
        default: return {-1, b, a};  // back.png
    }
}

const Dir kSun = normalised({-3000, 10000, -3000});

RGBA skyColour(Dir d) {
    const RGBA zenith = rgb255(34, 86, 176), mid = rgb255(96, 150, 214);
    // The fog colour of world.lua (setFogColor(196, 214, 232)).
    const RGBA haze = rgb255(196, 214, 232);
    const RGBA ground = rgb255(92, 110, 86), groundFar = rgb255(150, 166, 156);
    float e = d.y;
    float sunCos = d.x * kSun.x + d.y * kSun.y + d.z * kSun.z;
    float sunAngle = std::acos(std::fmin(1.0f, std::fmax(-1.0f, sunCos)));

    if (e < 0) {
        // Ground: far fields fade into the haze well below the horizon.
        float t = smoothstep(0.26f, 0.6f, -e);
        float fields = fbm2(d.x / -e * 1.5f, d.z / -e * 1.5f, 3, 77);
        RGBA near = scaled(ground, 0.94f + 0.12f * fields);
        RGBA c = mix(groundFar, near, t);
        return mix(haze, c, smoothstep(0.26f, 0.42f, -e));
    }

    // Haze to mid blue up to 7 degrees, leaving the horizon flat; then mid
    // to deep blue along the square root of the height.
    const float midHeight = 0.1225f;
    RGBA c = e < midHeight ? mix(haze, mid, smoothstep(0.0f, midHeight, e))
                           : mix(mid, zenith, (std::sqrt(e) - 0.35f) / 0.65f);
    // Sun glow: a wide warm halo and a tighter bright one.
    c = mix(c, rgb255(255, 240, 200), 0.35f * std::exp(-sunAngle * 3.0f));
    c = mix(c, rgb255(255, 250, 230), 0.75f * std::exp(-sunAngle * 10.0f));

    // Clouds on a plane above the viewer, thinning toward the horizon.
    float px = d.x / (e + 0.12f), pz = d.z / (e + 0.12f);
    float n = fbm3(px * 1.4f, pz * 1.4f, 0.5f, 5, 91);
    float density = smoothstep(0.5f, 0.72f, n) * smoothstep(0.02f, 0.2f, e);
    if (density > 0) {
        float thick = smoothstep(0.6f, 0.85f, n);
        RGBA cloud = mix(rgb255(250, 250, 252), rgb255(176, 186, 204), thick * 0.8f);
        cloud = mix(cloud, rgb255(255, 246, 226), 0.5f * std::exp(-sunAngle * 4.0f));
        c = mix(c, cloud, density * 0.9f);
    }
    // Sun disc over everything, with a soft rim.
    float disc = smoothstep(0.05f, 0.04f, sunAngle);
    return mix(c, rgb255(255, 253, 240), disc);
}

void makeFace(const std::string& path, int face) {
    Canvas c(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Four samples per pixel smooth the sun's rim and the horizon.
            RGBA sum(0, 0, 0, 0);
            for (int s = 0; s < 4; ++s) {
                float u = (x + 0.25f + 0.5f * (s & 1)) / kSize, v = (y + 0.25f + 0.5f * (s >> 1)) / kSize;
                RGBA p = skyColour(normalised(faceDirection(face, u, v)));
                sum = RGBA(sum.r + p.r / 4, sum.g + p.g / 4, sum.b + p.b / 4, 1);
            }
            c.at(x, y) = sum;
        }
    c.savePng(path, false);
}

}  // namespace

void makeSkybox(const std::string& dir) {
    const char* names[6] = {"bottom", "top", "left", "right", "front", "back"};
    for (int face = 0; face < 6; ++face) makeFace(dir + "skybox/" + names[face] + ".png", face);
}

}  // namespace assets
