// The scene of a running game: owns the world container (cube types, region
// grid, water), the player, the in-game editor and the skybox, routes the
// game screen's keys and mouse events to the editor or the player, and is
// the collision object the player and the script query. It holds the
// game's settings and hands each part to its owner; the view distance
// reaches the far plane, the fog and the grid's radius together. Once per
// frame the engine calls updateRegions and movePlayer; the script's drawing
// functions call placeCamera and draw (the 3D pass) and draw2D (the 2D
// pass), and drive the cube creation through startCubeCreation,
// pollCubeCreation and fillBox.
// Relies on IndexedWorld / WorldIndexator / cubeTypeManager, the custom
// object hooks, Scene2D / Scene3D and the camera, the player and its
// camera clearance, the editor (Editor3D) and the skybox.
#pragma once

#include "BasicVector.h"
#include "Colour.h"
#include "KeyboardManager.h"
#include "Object3D.h"
#include "scene/GameSettings.h"

class Editor3D;
class Font;
class IndexedWorld;
class Player;
class Skybox;
class SoundCache;

class GameScene : public Object3D {
public:
    // Loads the world file (with its progress bar), shows the loading
    // screen, creates the player and the skybox, and sets the view
    // distance of the settings.
    GameScene(Font& font, SoundCache& sound, const GameSettings& settings);
    ~GameScene() override;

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
    // The light, then the regions around the camera with their custom
    // objects (cube type textures idle after it are released).
    void updateRegions();
    // The player's move against the world (not in editor mode, behind a
    // full-screen picture or during a cube creation).
    void movePlayer();
    // Camera for the 3D pass: orbit around the player (or the editor's),
    // kept clear of the world with "camera_avoids_walls".
    void placeCamera();
    // Where a camera wanted at `wanted` looking at `target` may stand: on
    // the line between them, out of cubes and above the ground and water.
    Vector3f clearCameraPosition(const Vector3f& target, const Vector3f& wanted);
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
    // The mouse look's turn, degrees per pixel (the options menu's row).
    void setMouseSensitivity(float degreesPerPixel);

    // How far the world is seen: the far plane (twice the distance), the
    // fog's end and the grid's active radius, all at once, so the next
    // update already works at the new distance.
    void setViewDistance(float distance);
    float viewDistance() const { return settings.viewDistance; }
    // Where the fog closes: the far view distance when the far view is on,
    // else the view distance.
    float fogDistance() const;

    // The script-driven cube creation (outside editor mode only): the
    // player marks a box from a start point with the keys; poll gives its
    // corners once confirmed; fillBox fills the box between two grid
    // corners with a cube type (refused, false, when the corners share a
    // plane or the box cannot be placed).
    void startCubeCreation(const Vector3f& worldPosition);
    bool pollCubeCreation(Int3& start, Int3& end);
    bool fillBox(const Int3& cornerA, const Int3& cornerB, int32_t cubeType);
    // The script's part placement: parts/<name>.part turned by quarterTurns
    // about the vertical axis, its lower corner at the grid point `at`. The
    // world's cube types stay as they are (a saved game's changes must fit
    // the world file's types), so a part naming a texture the world lacks
    // is refused. False, with the reason in `why`, when nothing was placed.
    bool placePart(const std::string& name, const Int3& at, int quarterTurns, std::string& why);

    // Draws "loading.png" centred in the 2D space (the loading screen,
    // which start-up then presents).
    void drawLoadingScreen();

    // Step of the editor's cube-type question series (0 when none runs; 1
    // while the part name panel is open); while it runs Escape does not
    // open the main menu and 'a' does not leave the editor.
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
    // Set while a menu of the engine is shown: the 2D pass leaves the
    // editor's overlay out, so the menu is drawn alone.
    bool overlayHidden = false;
    Skybox* skybox = nullptr;  // owned
    Colour sceneFogColour{255, 255, 255, 255};
    // The game's settings as read at start-up; the view distance follows
    // setViewDistance.
    GameSettings settings;

private:
    void showLoadingScreen();
    // The sky below the eye's level in the fog colour, inside the sky box
    // of the given half size.
    void drawHazeBelowHorizon(float half);

    // True with the tint colour when the camera is below the water's
    // current height.
    bool waterAboveCamera(Colour& tint) const;
};
