// The player figure: a blocky character (head, torso, two arms, two legs)
// in five OBJ frames sharing one material library and one skin picture.
// Frames 1-3 are the walk cycle (standing, then the two swings), frames
// 4-5 the flying pose with the arms beating. The figure stands with its
// feet at y = 0, centred on the origin, and faces +z: the engine turns it
// half a turn so that it looks where the player walks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Assets.h"
#include "Canvas.h"
#include "PlayerParts.h"

namespace assets {
namespace {

const float kPi = 3.14159265f;

struct Vec {
    float x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k, a.z * k}; }

// Rotation of a limb about its pivot: first `swing` degrees forward (toward
// +z for a limb hanging down), then `spread` degrees outward (sideways, away
// from the body on the side given by `side`, -1 left or +1 right).
struct Pose {
    Vec pivot{0, 0, 0};
    float swing = 0, spread = 0, side = 1;
    Vec apply(Vec p, bool isDirection) const {
        Vec v = isDirection ? p : p - pivot;
        float a = swing * kPi / 180;
        // Swing about x: a point below the pivot moves toward +z.
        Vec s{v.x, v.y * std::cos(a) + v.z * std::sin(a), -v.y * std::sin(a) + v.z * std::cos(a)};
        float b = spread * kPi / 180 * side;
        // Spread about z: a point below the pivot moves toward side * x.
        Vec t{s.x * std::cos(b) - s.y * std::sin(b), s.x * std::sin(b) + s.y * std::cos(b), s.z};
        return isDirection ? t : t + pivot;
    }
};

class ObjWriter {
public:
    // Adds an axis-aligned box (min, max corners) textured from `skin`,
    // posed about a pivot. Each face is one quad with its own corners.
    void box(Vec lo, Vec hi, const BoxSkin& skin, const Pose& pose) {
        Vec c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
        struct Face {
            Vec n, r, d;  // outward normal, picture right, picture down
            SkinRect rect;
        };
        const Face faces[6] = {
            {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, skin.front},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, skin.back},
            {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, skin.left},  {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}, skin.right},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, skin.top},     {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, skin.bottom},
        };
        for (const Face& f : faces) {
            auto extent = [&](Vec axis) { return std::fabs(axis.x) * e.x + std::fabs(axis.y) * e.y + std::fabs(axis.z) * e.z; };
            Vec centre = c + Vec{f.n.x * e.x, f.n.y * e.y, f.n.z * e.z};
            float er = extent(f.r), ed = extent(f.d);
            normals.push_back(pose.apply(f.n, true));
            int normalIndex = int(normals.size());
            // Corners counter-clockwise seen from outside: bottom-left,
            // bottom-right, top-right, top-left of the picture.
            const float corners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            std::string face = "f";
            for (const auto& k : corners) {
                Vec p = centre + f.r * ((k[0] * 2 - 1) * er) + f.d * ((k[1] * 2 - 1) * ed);
                vertices.push_back(pose.apply(p, false));
                // Half a texel inside the rectangle keeps neighbours from bleeding in.
                float u = (f.rect.x + 0.5f + k[0] * (f.rect.w - 1.0f)) / kSkinSize;
                float v = (f.rect.y + 0.5f + k[1] * (f.rect.h - 1.0f)) / kSkinSize;
                texture.push_back({u, 1 - v, 0});
                char buf[64];
                std::snprintf(buf, sizeof buf, " %d/%d/%d", int(vertices.size()), int(texture.size()), normalIndex);
                face += buf;
            }
            faces_.push_back(face);
        }
    }

    void save(const std::string& path, const std::string& mtl) const {
        makeParentDirs(path);
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "assets: cannot write %s\n", path.c_str());
            std::exit(1);
        }
        std::fprintf(f, "# Blockscape player figure\nmtllib %s\n", mtl.c_str());
        for (const Vec& v : vertices) std::fprintf(f, "v %.4f %.4f %.4f\n", v.x, v.y, v.z);
        for (const Vec& t : texture) std::fprintf(f, "vt %.5f %.5f\n", t.x, t.y);
        for (const Vec& n : normals) std::fprintf(f, "vn %.4f %.4f %.4f\n", n.x, n.y, n.z);
        std::fprintf(f, "g figure\nusemtl skin\n");
        for (const std::string& face : faces_) std::fprintf(f, "%s\n", face.c_str());
        std::fclose(f);
    }

private:
    std::vector<Vec> vertices, texture, normals;
    std::vector<std::string> faces_;
};

struct FramePose {
    float leftArm, rightArm, leftLeg, rightLeg;  // forward swing, degrees
    float armSpread;                             // sideways, both arms
};

void writeFrame(const std::string& path, const FramePose& p) {
    ObjWriter obj;
    // Limbs hang from the hips (y = 14) and shoulders. The figure faces +z,
    // so its left side is +x.
    const float hip = 14, shoulder = 24.6f;
    Pose leftLeg{{1.6f, hip, 0}, p.leftLeg, 0, 1};
    Pose rightLeg{{-1.6f, hip, 0}, p.rightLeg, 0, -1};
    obj.box({0.2f, 0, -1.6f}, {3.0f, hip, 1.6f}, kLegSkin, leftLeg);
    obj.box({-3.0f, 0, -1.6f}, {-0.2f, hip, 1.6f}, kLegSkin, rightLeg);
    obj.box({-4, hip, -2.2f}, {4, 25, 2.2f}, kTorsoSkin, Pose{});
    Pose leftArm{{5.4f, shoulder, 0}, p.leftArm, p.armSpread, 1};
    Pose rightArm{{-5.4f, shoulder, 0}, p.rightArm, p.armSpread, -1};
    obj.box({4.0f, 14.2f, -1.4f}, {6.8f, 25, 1.4f}, kArmSkin, leftArm);
    obj.box({-6.8f, 14.2f, -1.4f}, {-4.0f, 25, 1.4f}, kArmSkin, rightArm);
    obj.box({-3.6f, 25.4f, -3.6f}, {3.6f, 32.6f, 3.6f}, kHeadSkin, Pose{});
    obj.save(path, "player.mtl");
}

void writeMaterial(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "assets: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    // Every line ends with a line break: the reader drops the last character.
    std::fprintf(f,
                 "# Blockscape player figure\n"
                 "newmtl skin\n"
                 "Ka 0.6 0.6 0.6\n"
                 "Kd 1.0 1.0 1.0\n"
                 "Ks 0.08 0.08 0.08\n"
                 "Ns 60\n"
                 "map_Kd player_skin.png\n");
    std::fclose(f);
}

}  // namespace

void makePlayerModel(const std::string& dir) {
    const FramePose frames[5] = {
        {0, 0, 0, 0, 4},          // standing
        {-30, 30, 28, -28, 4},    // left leg forward, right arm forward
        {30, -30, -28, 28, 4},    // right leg forward, left arm forward
        {15, 15, -14, -22, 105},  // flying: arms spread like wings, legs trailing
        {15, 15, -22, -14, 70},   // flying: the wings beat down
    };
    for (int i = 0; i < 5; ++i)
        writeFrame(dir + "obj_player/player_frame" + std::to_string(i + 1) + ".obj", frames[i]);
    writeMaterial(dir + "obj_player/player.mtl");
    makePlayerSkin(dir + "obj_player/player_skin.png");
}

}  // namespace assets
