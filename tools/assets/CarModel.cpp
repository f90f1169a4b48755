// The car the player drives in car mode: a body (chassis, cabin with
// windows, lamps and bumpers) and one wheel the engine draws four times,
// turning it as the car drives. World units (the player's figure is 10
// tall): the body is 8 wide and 14 long, standing on its wheels at y = 0
// and facing +z like the figure. The wheel is centred on its axle (along x)
// with two light spokes, so its turning shows.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Assets.h"

namespace assets {
namespace {


FILE* openModel(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "assets: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return f;
}


void makeBody(const std::string& path) {
    FILE* f = openModel(path);
    std::fprintf(f, "# Blockscape car body\nmtllib car.mtl\nvt 0 0\n");
    int base = 0;
    std::fprintf(f, "g chassis\nusemtl paint\n");
    writeObjBox(f, base, -4.f, 1.2f, -7.f, 4.f, 3.8f, 7.f);
    std::fprintf(f, "g cabin\nusemtl paint\n");
    writeObjBox(f, base, -3.4f, 3.8f, -3.6f, 3.4f, 4.2f, 2.4f);
    writeObjBox(f, base, -3.4f, 6.2f, -3.6f, 3.4f, 6.6f, 2.4f);
    for (float x : {-3.4f, 2.9f})
        for (float z : {-3.6f, 1.9f}) writeObjBox(f, base, x, 4.2f, z, x + 0.5f, 6.2f, z + 0.5f);
    std::fprintf(f, "g windows\nusemtl glass\n");
    writeObjBox(f, base, -3.2f, 4.2f, -3.4f, 3.2f, 6.2f, 2.2f);
    std::fprintf(f, "g bumpers\nusemtl trim\n");
    writeObjBox(f, base, -4.2f, 1.0f, 7.f, 4.2f, 2.2f, 7.5f);
    writeObjBox(f, base, -4.2f, 1.0f, -7.5f, 4.2f, 2.2f, -7.f);
    std::fprintf(f, "g lamps\nusemtl lamp\n");
    for (float x : {-3.2f, 2.2f}) writeObjBox(f, base, x, 2.6f, 7.f, x + 1.f, 3.4f, 7.2f);
    std::fprintf(f, "g rearlamps\nusemtl rear\n");
    for (float x : {-3.2f, 2.2f}) writeObjBox(f, base, x, 2.6f, -7.2f, x + 1.f, 3.4f, -7.f);
    std::fclose(f);
}

// A tyre of 16 sides around the x axis, its sides closed, and two spokes
// across each side.
void makeWheel(const std::string& path) {
    FILE* f = openModel(path);
    std::fprintf(f, "# Blockscape car wheel\nmtllib car.mtl\nvt 0 0\n");
    const int n = 16;
    const float r = 1.7f, w = 0.6f;
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -w : w;
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * float(i) / float(n);
            std::fprintf(f, "v %.4f %.4f %.4f\n", x, r * std::sin(a), r * std::cos(a));
        }
    }
    std::fprintf(f, "v %.4f 0 0\nv %.4f 0 0\n", -w, w);  // n*2+1, n*2+2: the side centres
    std::fprintf(f, "g tyre\nusemtl tyre\n");
    for (int i = 0; i < n; ++i) {
        const int a = 1 + i, b = 1 + (i + 1) % n;
        // Counter-clockwise seen from outside: the tread, then the sides.
        std::fprintf(f, "f %d/1 %d/1 %d/1 %d/1\n", a, a + n, b + n, b);
        std::fprintf(f, "f %d/1 %d/1 %d/1\n", 2 * n + 1, a, b);
        std::fprintf(f, "f %d/1 %d/1 %d/1\n", 2 * n + 2, b + n, a + n);
    }
    std::fprintf(f, "g spokes\nusemtl trim\n");
    int base = 2 * n + 2;
    for (float x : {-w - 0.05f, w}) {
        writeObjBox(f, base, x, -1.2f, -0.25f, x + 0.05f, 1.2f, 0.25f);
        writeObjBox(f, base, x, -0.25f, -1.2f, x + 0.05f, 0.25f, 1.2f);
    }
    std::fclose(f);
}

}  // namespace

void makeCarModel(const std::string& dir) {
    makeBody(dir + "obj_player/car_body.obj");
    makeWheel(dir + "obj_player/car_wheel.obj");
    FILE* f = openModel(dir + "obj_player/car.mtl");
    std::fprintf(f,
                 "newmtl paint\nKa 0.45 0.08 0.06\nKd 0.78 0.16 0.12\nKs 0.5 0.5 0.5\nNs 40\n"
                 "newmtl glass\nKa 0.12 0.16 0.2\nKd 0.3 0.42 0.52\nKs 0.8 0.8 0.8\nNs 80\n"
                 "newmtl trim\nKa 0.35 0.35 0.35\nKd 0.72 0.72 0.7\n"
                 "newmtl lamp\nKa 0.6 0.6 0.45\nKd 1 0.96 0.7\n"
                 "newmtl rear\nKa 0.5 0.05 0.05\nKd 0.9 0.1 0.1\n"
                 "newmtl tyre\nKa 0.06 0.06 0.06\nKd 0.12 0.12 0.12\n");
    std::fclose(f);
}

}  // namespace assets
