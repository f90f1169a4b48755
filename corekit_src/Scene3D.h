// The 3D drawing space: perspective projection, the view of the single
// camera, up to 8 lights and linear fog, plus the immediate-mode shapes
// (boxes, flat quads) used by the skybox, editor boxes and water.
// One record per process, owned by GLManager; owns the Camera.
// Relies on Camera, the frame clock, OpenGL and GLU.
#pragma once

#include "BasicVector.h"
#include "Colour.h"

class Camera;

class Scene3D {
public:
    Scene3D();
    ~Scene3D();
    Scene3D(const Scene3D&) = delete;
    Scene3D& operator=(const Scene3D&) = delete;

    void begin3D();
    void setupView();
    // Orbit placement around target at distance, then setupView.
    void placeCameraAround(const Vector3f& target, float distance);
    void applyLights();
    void setFog(Colour colour, float end);
    void setLighting(bool on);
    void smoothRotateTowards(float targetX, float targetY, float targetZ);
    void dragRotate(const Int2& mouse, bool held);

    float fieldOfView = 110.f;
    bool lightingEnabled = false;
    Int2 lastMouse{0, 0};
    float aspectRatio = 4.f / 3.f;
    float viewMatrix[16] = {};
    float lightPosition[8][4];
    bool lightEnabled[8];
    float lightRange[8];
    float farDistance = 10000.f;
    Camera* camera = nullptr;
    float fogEnd = 150.f;
};

// Shapes. A texture argument of -1 (or an empty list) means untextured.
// Axis-aligned box centred on the origin; faces top, bottom, front, back,
// left, right use textures[0..5]; inverted draws it to be seen from inside.
void drawBox(const unsigned* textures, bool inverted, const Vector3f& size,
             const Vector3f& repeat);
// Flat quad in the plane y = 0, width along X and depth along Z, seen from
// above (or from below when facingDown), its texture repeated repeat
// times; drawn as cells x cells smaller quads with the same texture
// coordinates (fixed-function fog is worked out at the corners, so a large
// quad reaching past the viewer is fogged wrongly between them).
void drawFlatQuad(float width, float depth, int texture, float rotation, const Vector2f& repeat,
                  bool facingDown, int cells = 1);
void drawQuad(int texture, const Vector3f& c0, const Vector3f& c1, const Vector3f& c2,
              const Vector3f& c3, const Vector2f& repeat);
void rotateXYZ(float x, float y, float z);
