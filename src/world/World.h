// The scene of a running game: owns the world container (cube types, region
// grid, water), the player and the skybox, and is the collision object the
// player and the script query. Once per frame the engine calls update; the
// script's drawing functions call placeCamera and draw (the 3D pass) and
// draw2D (the 2D pass). Keys of the game screen come through onKey.
// Relies on IndexedWorld / WorldIndexator / cubeTypeManager, the custom
// object hooks, Scene2D / Scene3D and the camera, and the in-game editor
// (Editor3D), which it owns.
#pragma once

#include "Colour.h"
#include "KeyboardManager.h"
#include "Object3D.h"

class Editor3D;
class Font;
class IndexedWorld;
class Player;
class Skybox;
class SoundCache;

class World : public Object3D {
public:
    // Loads the world file (with its progress bar), shows the loading
    // screen, creates the player and the skybox.
    World(Font& font, SoundCache& sound);
    ~World() override;

    // True when the point lies inside a collidable zone of its region.
    bool collidesPoint(const Vector3f& point) override;
    // A hit when `to` lies in a solid cube; out then receives `from`.
    bool collidesSegment(const Vector3f& from, const Vector3f& to, Vector3f& out) override;
    // First point of the segment (searched from b toward a) inside a zone
    // of the regions around the camera.
    bool firstHitOnSegment(const Vector3f& a, const Vector3f& b, Vector3f& out) override;
    // The 3D pass: skybox, player, fog, regions, editor boxes, water.
    void draw() override;

    // Per-frame update: updateRegions, then movePlayer. The frame runs the
    // custom object pass of the script around updateRegions.
    void update();
    // Far distance and light, then the regions around the camera with their
    // custom objects (cube type textures idle after it are released).
    void updateRegions();
    // The player's move against the world (not in editor mode, behind a
    // full-screen picture or during a cube creation).
    void movePlayer();
    // Camera for the 3D pass: orbit around the player (or the editor's).
    void placeCamera();
    // The 2D pass: underwater tint and the editor overlay.
    void draw2D(int nbScriptObjectTypes);
    // A typed key of the game screen: 'a' toggles editor mode; the key then
    // goes to the editor or to the player.
    void onKey(int key, int nbScriptObjectTypes);
    // A mouse event of the game screen (not taken by a menu): to the editor
    // in editor mode, otherwise to the editor's cube creation and then the
    // player's mouse look.
    void onMouseEvent(const MouseEvent& event, int nbScriptObjectTypes);
    // The options menu's reversed mouse-Y camera switch.
    void setReverseMouseY(bool reverse);

    // Draws "loading.png" centred in the 2D space (the loading screen,
    // which start-up then presents).
    void drawLoadingScreen();

    // Step of the editor's cube-type question series (0 when none runs);
    // while it runs Escape does not open the main menu.
    int editorQuestionStep() const;

    bool editorMode = false;
    IndexedWorld* indexedWorld = nullptr;  // owned
    Editor3D* editor = nullptr;            // owned
    Font& font;
    Player* player = nullptr;  // owned
    bool hidden3D = false;
    // Set when the frame shows a full-screen picture; the 2D pass takes it
    // into hidden3D.
    bool fullscreenSpriteMark = false;
    Skybox* skybox = nullptr;  // owned
    Colour sceneFogColour{255, 255, 255, 255};
    float viewDistance = 1500.f;

private:
    void showLoadingScreen();

    // True with the tint colour when the camera is below the water's
    // current height.
    bool waterAboveCamera(Colour& tint) const;
};
