// The endless sea of the world: a large textured square at height about 0
// that follows the camera in steps of 50 units so that it always reaches the
// horizon, rising and falling over a four-second cycle. Optionally three
// darker layers below it suggest depth, and the part nearest the camera is
// a 7 x 7 grid of tiles whose corners move up and down (waves).
// The world container owns it and draws it after the regions; the world
// scene tints the screen when the camera is below it.
// Relies on the sprite manager for its two pictures, the scene's view
// matrix and camera, the millisecond clock and its drawing switches, which
// its owner sets from the configuration.
#pragma once

#include "BasicVector.h"
#include "Colour.h"

#include <cstdint>
#include <vector>

class Sprite;

class Water {
public:
    // The drawing switches ("water_deep_amplitude",
    // "enable_multi_layered_water", "enable_water_waves",
    // "water_waves_amplitude" of the configuration).
    struct Settings {
        float deepAmplitude = 0.f;   // height swing of the lowered water
        bool layers = false;         // three darker layers below
        bool waves = false;          // wave grid around the centre
        float wavesAmplitude = 0.f;  // wave height
    };
    // A flat rectangle in the plane y = centre.y: width along X, depth
    // along Z, seen from above (and from below when bothSides).
    struct Rect {
        Vector3f centre;
        float width = 0.f, depth = 0.f;
        Vector2f repeat;
        bool layerTexture = false;
        bool bothSides = false;
    };
    // One tile of the wave grid, corners in world coordinates, in the order
    // whose texture coordinates are (1, 1), (1, 0), (0, 0), (0, 1).
    struct Tile {
        Vector3f corners[4];
    };
    // Everything one drawing puts on the screen, in drawing order.
    struct Layout {
        std::vector<Rect> layers;
        std::vector<Rect> surface;
        std::vector<Tile> tiles;
    };

    // Loads "water.png" and "water_sub.png"; cubeEdge is kept for reference.
    explicit Water(float parCubeEdge);
    // Hands both pictures back.
    ~Water();
    Water(const Water&) = delete;
    Water& operator=(const Water&) = delete;

    // Surface size and texture repeat for drawing between near and far.
    void setRange(float near, float far);
    // Centres the surface under the camera and sets the phase from the
    // engine clock.
    void follow(const Vector3f& camera);
    // The same at a given clock time in milliseconds.
    void followAt(const Vector3f& camera, int64_t milliseconds);
    // Draws the sea with the configuration's settings.
    void draw();

    // The shapes a drawing with these settings makes.
    Layout layout(const Settings& settings) const;
    // Phase of the height cycle at a clock time: -1 at 0 ms, up to 1 at
    // 2000 ms, back to -1 at 4000 ms.
    static float phaseAt(int64_t milliseconds);
    // Height of grid point (p, q), p and q distances from the centre in
    // tiles: w on even/even points, -w on odd/odd points, 0 elsewhere.
    static float gridHeight(int p, int q, float w);

    float surfaceSize = 30.f;
    float nearOffset = 0.f;
    float textureRepeat = 0.f;
    float cubeEdge = 0.f;
    Sprite* waterSprite = nullptr;
    Sprite* layerSprite = nullptr;
    Colour underwaterColour{0, 104, 255, 128};
    float centreX = 0.f;
    float heightCurrent = -1.f;
    float centreZ = 0.f;
    // The drawing switches draw() uses (set by the owner).
    Settings settings;

    // How many cells a side a rectangle is drawn in so that the fog is
    // right across it.
    int cellsFor(const Rect& rect) const;

private:
    // Level of the layers and of the wave surface.
    float loweredLevel(const Settings& settings) const;
    void drawRect(const Rect& rect, unsigned texture) const;
};
