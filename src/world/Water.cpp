#include "world/Water.h"

#include "FailCheck.h"
#include "FrameClock.h"
#include "GLManager.h"
#include "Scene3D.h"
#include "Sprite.h"
#include "SpriteManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// The surface moves with the camera in steps of this many units, so its
// texture does not slide under the viewer.
constexpr float FOLLOW_STEP = 50.f;
// One cycle of the height, rising for half of it and falling for the other.
constexpr int64_t CYCLE_MILLIS = 4000;
// Half the edge of one wave tile; the grid has 7 x 7 tiles of twice this.
constexpr float WAVE_TILE_HALF = 25.f;
constexpr int WAVE_TILES_FROM_CENTRE = 3;
// Edge of the whole wave grid (7 tiles of 50).
constexpr float WAVE_GRID_EDGE = 350.f;
// The lowered water sits this far below the swinging height.
constexpr float LOWERED_DEPTH = 5.f;
// The sea's rectangles reach far past the viewer on every side; the fog,
// worked out at the corners of what is drawn, is only right across them
// when they are drawn in cells no larger than this (and no more than
// MAX_CELLS a side). The fog changes only over its last quarter, which
// grows with the distance it closes at: the cells grow with the surface
// (a twenty-fourth of its edge, four times where the fog closes), so a
// far view's sea costs what a near one's does.
constexpr float FOG_CELL = 250.f;
constexpr float CELLS_PER_SURFACE = 24.f;
constexpr int MAX_CELLS = 64;
// π/4 as the float it is stored in.
constexpr double QUARTER_PI = 0.7853981852531433;

float truncToStep(float v) { return std::trunc(v / FOLLOW_STEP) * FOLLOW_STEP; }

void loadViewAndTranslate(const Vector3f& at) {
    glLoadMatrixf(GLManager::scene3D->viewMatrix);
    glTranslatef(at.x(), at.y(), at.z());
}

}  // namespace

Water::Water(float parCubeEdge) : cubeEdge(parCubeEdge) {
    waterSprite = GLManager::spriteManager->createSprite("water.png", 1);
    layerSprite = GLManager::spriteManager->createSprite("water_sub.png", 1);
}

Water::~Water() {
    GLManager::spriteManager->deleteSprite(waterSprite);
    GLManager::spriteManager->deleteSprite(layerSprite);
    waterSprite = nullptr;
    layerSprite = nullptr;
}

void Water::setRange(float near, float far) {
    surfaceSize = far * 2.f;
    nearOffset = near * 2.f;
    textureRepeat = std::trunc((surfaceSize - nearOffset) / FOLLOW_STEP);
}

void Water::follow(const Vector3f& camera) { followAt(camera, elapsedMilliseconds()); }

void Water::followAt(const Vector3f& camera, int64_t milliseconds) {
    centreX = truncToStep(camera.x());
    centreZ = truncToStep(camera.z());
    heightCurrent = phaseAt(milliseconds);
}

float Water::phaseAt(int64_t milliseconds) {
    // The clock counts from the time of day, so it can step back when the
    // system clock is set back; a non-negative remainder keeps the phase
    // within [-1, 1] whatever the clock says.
    int64_t t = milliseconds % CYCLE_MILLIS;
    if (t < 0) t += CYCLE_MILLIS;
    const float ft = static_cast<float>(t);
    if (t <= CYCLE_MILLIS / 2) return ft * 4.f / 4000.f - 1.f;
    return 1.f - (ft - 2000.f) * 4.f / 4000.f;
}

float Water::gridHeight(int p, int q, float w) {
    const bool pEven = p % 2 == 0, qEven = q % 2 == 0;
    if (pEven && qEven) return w;
    if (!pEven && !qEven) return -w;
    return 0.f;
}

float Water::loweredLevel(const Settings& settings) const {
    return heightCurrent * settings.deepAmplitude - LOWERED_DEPTH;
}

Water::Layout Water::layout(const Settings& settings) const {
    Layout out;
    const float S = surfaceSize, T = textureRepeat;
    const float yd = loweredLevel(settings);

    if (settings.layers) {
        for (float depth : {-60.f, -40.f, -20.f}) {
            Rect r;
            r.centre = Vector3f(centreX, yd + depth, centreZ);
            r.width = r.depth = S;
            r.repeat = Vector2f(T, T);
            r.layerTexture = true;
            r.bothSides = true;
            out.layers.push_back(r);
        }
    }

    if (!settings.waves) {
        Rect r;
        r.centre = Vector3f(centreX, heightCurrent, centreZ);
        r.width = r.depth = S;
        r.repeat = Vector2f(T, T);
        r.bothSides = true;
        out.surface.push_back(r);
        return out;
    }

    // Around the wave grid: four strips along its sides and four corner
    // squares, together filling the rest of the S x S square.
    const float H = S / 2.f;
    const float A = (H + WAVE_GRID_EDGE / 2.f) / 2.f;
    const float B = H - WAVE_GRID_EDGE / 2.f;
    const float G = WAVE_GRID_EDGE, gridRepeat = 2.f * WAVE_TILES_FROM_CENTRE + 1.f;
    const float rb = 0.02f * B;
    struct Piece {
        float dx, dz, w, d, u, v;
    };
    const Piece pieces[8] = {
        {0.f, A, G, B, gridRepeat, rb}, {0.f, -A, G, B, gridRepeat, rb},
        {-A, 0.f, B, G, rb, gridRepeat}, {A, 0.f, B, G, rb, gridRepeat},
        {A, A, B, B, rb, rb},           {A, -A, B, B, rb, rb},
        {-A, A, B, B, rb, rb},          {-A, -A, B, B, rb, rb},
    };
    for (const Piece& p : pieces) {
        Rect r;
        r.centre = Vector3f(centreX + p.dx, yd, centreZ + p.dz);
        r.width = p.w;
        r.depth = p.d;
        r.repeat = Vector2f(p.u, p.v);
        out.surface.push_back(r);
    }

    // The wave grid: corners alternate between crest, trough and rest in a
    // checkerboard symmetric about the centre; the outer ring of corners
    // stays flat to meet the pieces around it.
    const float w = static_cast<float>(std::sin(heightCurrent * QUARTER_PI)) *
                    settings.wavesAmplitude;
    const int n = WAVE_TILES_FROM_CENTRE;
    const float h = WAVE_TILE_HALF;
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            const int ai = std::abs(i), aj = std::abs(j);
            const float e0 = (i == -n || j == -n) ? 0.f : 1.f;
            const float e1 = (i == -n || j == n) ? 0.f : 1.f;
            const float e2 = (i == n || j == n) ? 0.f : 1.f;
            const float e3 = (i == n || j == -n) ? 0.f : 1.f;
            const float x = centreX + 2.f * h * float(i), z = centreZ + 2.f * h * float(j);
            Tile t;
            t.corners[0] = Vector3f(x - h, yd + gridHeight(ai, aj, w) * e0, z - h);
            t.corners[1] = Vector3f(x - h, yd + gridHeight(ai, aj + 1, w) * e1, z + h);
            t.corners[2] = Vector3f(x + h, yd + gridHeight(ai + 1, aj + 1, w) * e2, z + h);
            t.corners[3] = Vector3f(x + h, yd + gridHeight(ai + 1, aj, w) * e3, z - h);
            out.tiles.push_back(t);
        }
    return out;
}

int Water::cellsFor(const Rect& rect) const {
    const float longest = std::max(rect.width, rect.depth);
    const float cell = std::max(FOG_CELL, surfaceSize / CELLS_PER_SURFACE);
    const int cells = static_cast<int>(std::ceil(longest / cell));
    return std::max(1, std::min(cells, MAX_CELLS));
}

void Water::drawRect(const Rect& rect, unsigned texture) const {
    loadViewAndTranslate(rect.centre);
    const int tex = static_cast<int>(texture);
    const int cells = cellsFor(rect);
    if (rect.bothSides) drawFlatQuad(rect.width, rect.depth, tex, 0.f, rect.repeat, true, cells);
    drawFlatQuad(rect.width, rect.depth, tex, 0.f, rect.repeat, false, cells);
}

void Water::draw() {
    const Layout shapes = layout(settings);
    const unsigned waterTexture = waterSprite->getTextureId();
    const unsigned layerTexture = layerSprite->getTextureId();

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    for (const Rect& r : shapes.layers) drawRect(r, layerTexture);

    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    for (const Rect& r : shapes.surface) drawRect(r, waterTexture);

    if (settings.waves) {
        glLoadMatrixf(GLManager::scene3D->viewMatrix);
        CK_CHECK(-1.f <= heightCurrent && heightCurrent <= 1.f);
        for (const Tile& t : shapes.tiles)
            drawQuad(static_cast<int>(waterTexture), t.corners[0], t.corners[1], t.corners[2],
                     t.corners[3], Vector2f(1.f, 1.f));
    }
    glPopMatrix();
}
