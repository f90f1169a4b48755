// The demo game's own pictures and models: the gem and the ferry raft
// (OBJ with colour-only materials), the title and help panel, the win
// screen and the HUD backing, all drawn here.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Assets.h"
#include "Canvas.h"
#include "Widgets.h"

namespace assets {
namespace {

const RGBA kTitleGold = rgb255(255, 214, 120);
const RGBA kPaleText = rgb255(214, 226, 244);

FILE* openForWriting(const std::string& path) {
    makeParentDirs(path);
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "assets: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    return f;
}

// A cut gem: an eight-sided crown over a deeper pavilion, about 8 units
// tall, centred on the origin; `name` picks the file and its material
// library (the glint frame is the same stone, lit brighter).
void makeGem(const std::string& dir, const std::string& name, const char* materials) {
    FILE* f = openForWriting(dir + "obj_demo/" + name + ".obj");
    std::fprintf(f, "# Blockscape gem\nmtllib %s.mtl\n", name.c_str());
    // One texture coordinate shared by every corner: the materials are
    // plain colours, and a model with texture coordinates loads quietly.
    std::fprintf(f, "vt 0 0\n");
    const int n = 8;
    const float girdle = 3.2f, table = 1.6f;
    std::fprintf(f, "v 0 -4.5 0\n");      // 1: bottom point
    for (int i = 0; i < n; ++i) {          // 2..9: girdle
        float a = 2 * kPi * i / n;
        std::fprintf(f, "v %.4f 0.5 %.4f\n", girdle * std::cos(a), girdle * std::sin(a));
    }
    for (int i = 0; i < n; ++i) {          // 10..17: table corners
        float a = 2 * kPi * (i + 0.5f) / n;
        std::fprintf(f, "v %.4f 3 %.4f\n", table * std::cos(a), table * std::sin(a));
    }
    std::fprintf(f, "v 0 3 0\n");          // 18: table centre
    std::fprintf(f, "g pavilion\nusemtl deep\n");
    for (int i = 0; i < n; ++i) std::fprintf(f, "f 1/1 %d/1 %d/1\n", 2 + (i + 1) % n, 2 + i);
    std::fprintf(f, "g crown\nusemtl bright\n");
    for (int i = 0; i < n; ++i) {
        int g0 = 2 + i, g1 = 2 + (i + 1) % n, t0 = 10 + i, tPrev = 10 + (i + n - 1) % n;
        std::fprintf(f, "f %d/1 %d/1 %d/1\n", g0, t0, g1);
        std::fprintf(f, "f %d/1 %d/1 %d/1\n", g0, tPrev, t0);
    }
    std::fprintf(f, "g table\nusemtl bright\n");
    for (int i = 0; i < n; ++i) std::fprintf(f, "f 18/1 %d/1 %d/1\n", 10 + (i + 1) % n, 10 + i);
    std::fclose(f);

    f = openForWriting(dir + "obj_demo/" + name + ".mtl");
    std::fputs(materials, f);
    std::fclose(f);
}


// The ferry: a raft of five logs on two cross beams, 30 x 30 units, its
// deck at y = 5 above its origin.
void makeRaft(const std::string& dir) {
    FILE* f = openForWriting(dir + "obj_demo/raft.obj");
    std::fprintf(f, "# Blockscape ferry raft\nmtllib raft.mtl\nvt 0 0\n");
    int base = 0;
    std::fprintf(f, "g beams\nusemtl dark\n");
    writeObjBox(f, base, -15, 0, -11, 15, 2, -8);
    writeObjBox(f, base, -15, 0, 8, 15, 2, 11);
    std::fprintf(f, "g logs\nusemtl wood\n");
    for (int i = 0; i < 5; ++i) {
        float z = -15 + 6.f * i;
        writeObjBox(f, base, -15, 2, z + 0.3f, 15, 5, z + 5.7f);
    }
    std::fprintf(f, "g post\nusemtl dark\n");
    writeObjBox(f, base, 12, 5, -1, 14, 14, 1);
    std::fprintf(f, "g flag\nusemtl flag\n");
    writeObjBox(f, base, 12.5f, 10, 1, 13.5f, 14, 7);
    std::fclose(f);
    f = openForWriting(dir + "obj_demo/raft.mtl");
    std::fprintf(f,
                 "newmtl wood\nKa 0.3 0.2 0.1\nKd 0.62 0.42 0.22\n"
                 "newmtl dark\nKa 0.15 0.1 0.05\nKd 0.35 0.22 0.1\n"
                 "newmtl flag\nKa 0.4 0.1 0.1\nKd 0.9 0.2 0.15\n");
    std::fclose(f);
}

// The keys of the game, as the title and the help panel list them.
const char* const kKeys[][2] = {
    {"E D S F / arrows", "walk, turn"},   {"mouse", "look around"},
    {"Space / C", "jump, fly up / fly down"}, {"X / R", "dig / place at the crosshair"},
    {"G", "fly on / off"},                {"V", "car on / off"},
    {"B", "build: arrows, PgUp/PgDn, Space"}, {"K / J", "save / load, world too"},
    {"O / P, wheel", "camera nearer / farther"}, {"A", "editor on / off"},
    {"H", "show / hide these keys"},      {"Esc", "menu (Q there quits)"},
};

// Writes the key rows from the baseline y down; returns the baseline
// after the last row.
float keyRows(MenuPainter& p, float y) {
    for (const auto& k : kKeys) {
        p.label(k[0], 190, y, 14, kTitleGold, true, true);
        p.label(k[1], 206, y, 14, kPaleText, false);
        y += 24;
    }
    return y;
}

// The title panel over the live view of the village: the name, the goal
// and the keys.
void makeTitle(const std::string& path, const std::string& fonts) {
    Canvas c(512, 512);
    MenuPainter p(c, fonts);
    p.panel(6, 6, 506, 470, 0.72f);
    p.label("Blockscape", 256 - 128, 70, 44, kTitleGold);
    p.label("Find the eight gems hidden around the valley.", 28, 112, 15, RGBA(1, 1, 1), false);
    const float y = keyRows(p, 150);
    p.label("Press Space to start", 256 - 100, y + 20, 20, RGBA(1, 1, 1));
    p.finish();
    c.savePng(path, true);
}

// The help panel H shows during the game: the keys and how to close it.
// It keeps to the upper 420 rows (the rest is transparent), so that drawn
// below the HUD it fits an 800 x 600 window.
void makeHelp(const std::string& path, const std::string& fonts) {
    Canvas c(512, 512);
    MenuPainter p(c, fonts);
    p.panel(6, 6, 506, 414, 0.78f);
    p.label("Keys", 28, 44, 26, kTitleGold);
    const float y = keyRows(p, 84);
    p.label("H, Space or Esc closes this panel", 256 - 130, y + 14, 15, RGBA(1, 1, 1), false);
    p.finish();
    c.savePng(path, true);
}

// The win screen: a ring of gems around the message, on a square picture
// (the engine shows pictures at their power-of-two size, fitted to the
// window, so a square keeps its proportions).
void makeWinScreen(const std::string& path, const std::string& fonts) {
    const int n = 1024;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = std::hypot(x - n / 2.f, y - n / 2.f) / (n * 0.62f);
            c.at(x, y) = mix(rgb255(40, 90, 120), rgb255(10, 20, 40), clamp01(d));
        }
    for (int i = 0; i < 8; ++i) {
        float a = 2 * kPi * i / 8, cx = n / 2 + 380 * std::cos(a), cy = n / 2 + 380 * std::sin(a);
        std::vector<float> gem = {cx, cy - 44, cx + 34, cy - 10, cx, cy + 48, cx - 34, cy - 10};
        c.fillPolygon(gem, rgb255(70, 220, 160));
        std::vector<float> shine = {cx, cy - 37, cx + 20, cy - 12, cx, cy - 3, cx - 20, cy - 12};
        c.fillPolygon(shine, rgb255(190, 255, 225));
    }
    MenuPainter p(c, fonts);
    p.label("All gems found!", n / 2 - 250, 440, 56, kTitleGold);
    p.label("Press N to play again, Q to quit", n / 2 - 215, 640, 26, kPaleText, false);
    p.finish();
    c.savePng(path, false);
}

// A dark rounded backing for the HUD lines in the top-left corner.
void makeHudPanel(const std::string& path) {
    Canvas c(256, 128);
    c.fillRoundRect(1, 1, 229, 95, 10, RGBA(0, 0, 0, 0.45f));
    c.savePng(path, true);
}

}  // namespace

void makeDemoAssets(const std::string& dir, const std::string& fonts) {
    makeGem(dir, "gem",
            "newmtl deep\nKa 0.05 0.35 0.25\nKd 0.1 0.75 0.5\nKs 0.9 0.9 0.9\nNs 400\n"
            "newmtl bright\nKa 0.2 0.55 0.45\nKd 0.45 1 0.8\nKs 1 1 1\nNs 600\n");
    makeGem(dir, "gem_glint",
            "newmtl deep\nKa 0.2 0.6 0.45\nKd 0.35 0.95 0.7\nKs 1 1 1\nNs 400\n"
            "newmtl bright\nKa 0.6 0.9 0.8\nKd 0.8 1 0.95\nKs 1 1 1\nNs 600\n");
    makeRaft(dir);
    makeTitle(dir + "demo/title.png", fonts);
    makeHelp(dir + "demo/help.png", fonts);
    makeWinScreen(dir + "demo/win.png", fonts);
    makeHudPanel(dir + "demo/hud.png");
}

}  // namespace assets
