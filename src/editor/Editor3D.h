// The in-game world editor. In editor mode the world scene hands it every
// key and mouse event: a cursor moves through the cube grid, Space marks
// and fills boxes of the current cube type, other keys delete, place
// script objects, generate landscapes, compute shadows, save and load the
// world file, and run the question series that creates or redefines a
// cube type. Keys and menu items run the commands of one table
// (EditorCommands), so both behave alike. The mouse turns and zooms the
// orbit camera and works the menu boxes. Every command that changes the
// world or the clipboard is one step of the undo history (Ctrl+Z undoes,
// Ctrl+Y or Ctrl+Shift+Z redoes; a step brings the clipboard back too). Commands that change the cube type list or load a
// world are refused while a question series runs. On the screen it shows
// where the cursor is, the current cube type by its texture names, a short
// note after saving, loading, undoing, redoing, generating and computing
// shadows, and the question series on a panel with each question's hint
// (the texture questions list the files there are and Tab completes).
// A selection box, marked by two corner keys, is copied, cut, pasted,
// stacked, moved, hollowed, walled or emptied, and the clipboard turned
// and mirrored (Editor3DBlocks.cpp); the selection is drawn in cyan with
// its size in the readouts.
// Outside editor mode the editor runs the cube creation that game scripts
// drive.
// Relies on IndexedWorld and the region grid, the cube type list, the 3D
// and 2D scenes, the keyboard and mouse state, the font and EditText, the
// command table, the landscape generator and the shadow computation.
#pragma once

#include "BasicVector.h"
#include "EditText.h"
#include "KeyboardManager.h"
#include "editor/BlockSelection.h"
#include "world/CubeBlock.h"
#include "editor/CubeCreation.h"
#include "editor/EditorNote.h"
#include "world/UndoHistory.h"
#include "world/CubeType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EditorMenuBox;
class Font;
class ProgressDisplay;
struct CommandCall;
struct EditorCommand;
class IndexedWorld;

class Editor3D {
public:
    Editor3D(Font* font, IndexedWorld* world);
    ~Editor3D();
    Editor3D(const Editor3D&) = delete;
    Editor3D& operator=(const Editor3D&) = delete;

    // Editor mode: one call per typed key and per mouse event, the camera
    // once per frame, the cursor in the 3D pass, the overlay in the 2D pass.
    void handleKey(int key, int nbScriptObjectTypes);
    void handleMouse(const MouseEvent& event, int nbScriptObjectTypes);
    void updateCamera();
    void drawCursor();
    void drawOverlay(Font& font, int nbScriptObjectTypes);

    // Script-driven cube creation, outside editor mode.
    bool creationKey(int key);
    bool creationMouse(const MouseEvent& event);
    void drawCreation();
    void startCreation(const Vector3f& worldPosition);
    bool pollCreation(Int3& start, Int3& end);
    bool creationRunning() const { return creation.creationActive; }
    // Fills the box between two grid corners with a cube type.
    bool fillBoxWithCubes(const Int3& cornerA, const Int3& cornerB, int32_t cubeType);

    // World position of a grid corner: each component times the cube size.
    Vector3f worldPositionOf(const Int3& cube) const;
    Vector3f cursorWorldPosition() const { return worldPositionOf(cursor); }
    int cubesPerRegion() const;

    // Runs a command of the table: refused (with a console line) while a
    // question series runs if it changes the cube types, otherwise run as
    // one undo step and followed by the grid's shrinking as the table says.
    // Run from a menu box, the box closes when the command says so and is
    // replaced by the command's failure box when it fails (a key opens that
    // box on its own). False when it failed or was refused.
    bool runCommand(const EditorCommand& command, const CommandCall& call,
                    EditorMenuBox* fromBox = nullptr);

    // What the commands do (one undo step only when run as a command).
    void removeLastCubeType();
    // Refused, with a console line, where the region table cannot reach.
    void placeScriptObject();
    // False when the save failed (reported on the console; the editor goes on).
    bool saveWorld();
    void loadWorld();
    void generateOneRegion(int32_t hillside);
    // False when the heightmap file is missing or damaged; nothing changed then.
    bool generateFullWorld(int32_t regionsPerSide);
    void computeShadows(bool allRegions);
    void clearRegionsAroundCursor(int32_t halfCount);
    // Starts the question series for a new type or for the current one.
    void startQuestions(bool modifyCurrent);
    void undo();
    void redo();

    // The selection and the clipboard (Editor3DBlocks.cpp). The operations
    // that change the world or the clipboard are commands of the table (one
    // undo step each);
    // without a selection (or clipboard) they only show a note.
    void markSelectionCorner(bool second);
    void clearSelection();
    // Moves the selection (grow: only its second corner) a cube along a
    // cursor key's step.
    void shiftSelection(int key, bool grow);
    void copySelection();
    void cutSelection();
    // The clipboard with its lower corner at the cursor, replacing what
    // the box held.
    void pasteClipboard();
    void turnClipboard();
    // Along x (0) or z (2).
    void mirrorClipboard(int axis);
    // Copies of the selection side by side, times of them, toward where the
    // camera faces.
    void stackSelection(int times);
    // The selection's cubes and objects moved a cube along a cursor key's
    // step; the selection follows.
    void moveSelectionContent(int key);
    // The cubes of the type under the cursor become the current type.
    void replaceInSelection();
    // Takes out every cube with cubes on all six sides.
    void hollowSelection();
    // Fills the four sides of the selection with the current cube type.
    void wallsOfSelection();
    void deleteSelection();
    // Parts (Editor3DParts.cpp): the panel naming the part the clipboard
    // is saved as, and the part files themselves. False (with a console
    // line and a note) when it failed.
    void startPartNaming();
    bool savePart(const std::string& name);
    // Refused while a question series runs (it may add cube types).
    bool loadPart(const std::string& name);
    // The box listing the parts of parts/ (a note when there is none).
    void openPartList();
    // The horizontal step toward where the camera faces.
    Int3 facingStep() const;
    // Pastes and stacks of more cells than this run with the progress
    // display over the view.
    static constexpr int64_t LARGE_BLOCK_CUBES = 100000;

    // Whether a key is held on the game's keyboard record.
    static bool keyHeld(int code);

    // Menu boxes (Editor3DMenus.cpp).
    EditorMenuBox* openMenu(const std::string& title, EditorMenuBox* parent);
    void closeMenu(EditorMenuBox* box);
    // Closes every open box the user has not moved.
    void closeUnpinnedMenus();
    // The open box under a 2D point (the oldest first), or null.
    EditorMenuBox* boxAt(int x, int y) const;
    // Page Up / Page Down with the pointer over a list longer than its
    // box scroll the list a page; true when the key was used so.
    bool scrollBoxUnderPointer(int key);
    // Where the readouts along the bottom begin (the boxes end above).
    int readoutsTop(const Font& font, int H) const;
    void menuAction(EditorMenuBox* box, int item, int nbScriptObjectTypes);

    // The grid step of a cursor key in the current view quadrant, with F2's
    // half-region jump when asked.
    Int3 cursorStep(int key, bool halfRegion) const;
    // The quadrant the camera yaw (degrees) faces.
    static int quadrantOfYaw(float angleY);

    // Labels of the question steps 1 to 10 and each step's hint: what the
    // answer means and which keys answer it.
    static const char* questionLabel(int step);
    static const char* questionPrompt(int step);

    // The readouts: the cursor's cube and region coordinates, the current
    // cube type with its texture names, the current script object type.
    std::string cursorReadout() const;
    std::string cubeTypeReadout() const;
    std::string scriptObjectReadout(int nbScriptObjectTypes) const;
    // The selection's size in cubes, or how to mark one.
    std::string selectionReadout() const;
    // The files of cube_textures/ as read when the question series began.
    const std::vector<std::string>& textureFiles() const { return textureFileNames; }

    Int3 cursor{0, 0, 0};
    Int3 selectionStart{0, 0, 0};
    bool selectionActive = false;
    Vector3f cameraRotation{30.f, 180.f, 0.f};
    int32_t viewQuadrant = 0;
    int32_t currentScriptObjectType = 0;
    int32_t currentCubeType = 0;
    int32_t questionStep = 0;
    bool modifyCurrentType = false;
    // The type the running series redefines (when modifyCurrentType).
    int32_t modifiedType = 0;
    CubeFaceNames faceTextureNames;
    std::array<bool, 3> textureFlags{{false, false, false}};
    bool collidable = false;
    EditText textEntry;
    IndexedWorld* indexedWorld = nullptr;  // not owned
    float cameraDistance = 30.f;
    std::vector<std::unique_ptr<EditorMenuBox>> openMenus;
    CubeCreation creation;
    float cursorBoxSize = 0.f;
    UndoHistory history;
    // Worker threads of the shadow computation as the game's settings give
    // them (0: one per processor; the environment may still override).
    int configuredShadowThreads = 0;
    // The note shown after a command (see EditorNote).
    EditorNote note;
    BlockSelection selection;
    CubeBlock clipboard;
    // The part name panel is open (keys go to its text).
    bool namingPart = false;

private:
    // Draws the readouts, the note and the question panel (Editor3DView).
    void drawReadouts(Font& font, int nbScriptObjectTypes, int W, int H);
    void drawQuestionPanel(Font& font, int W, int H);
    void showNote(const std::string& text);
    // True with a selection of a size a block can hold; a note otherwise.
    bool needSelection();
    // Puts a block in place (with the progress display when large, or with
    // the one given); false, with a note naming what was refused, when the
    // grid cannot reach it.
    bool placeBlock(const CubeBlock& block, const Int3& low, const std::string& what,
                    ProgressDisplay* display = nullptr);

    std::vector<std::string> textureFileNames;
    // The parts of parts/ as read when the name panel opened.
    std::vector<std::string> partNames;
    void partNameKey(int key);
    void drawPartPanel(Font& font, int W);
    bool leftButtonHeld() const;
    void questionKey(int key);
    void advanceQuestion();
    void finishQuestions();
    void commandKey(int key, int nbScriptObjectTypes);
    int32_t nbCubeTypes() const;
};
