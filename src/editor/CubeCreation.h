// The interactive cube creation a game script runs outside editor mode
// (startCubeCreation, manageCubeCreation, createCube): a box grows from a
// fixed corner while the arrow and page keys move its other corner, Space
// confirms it, and mouse motion turns the camera meanwhile. The player
// stands still while a creation runs. The editor owns the one creation and
// shares its view quadrant (the key layout) with it. Relies on Scene3D
// (camera, drawBox) and the cube size of the configuration.
#pragma once

#include "BasicVector.h"
#include "KeyboardManager.h"

class CubeCreation {
public:
    // Starts a creation at a world position (both corners at its cube
    // coordinates); does nothing while one runs.
    void startCreation(const Vector3f& worldPosition);
    // A key while a creation runs: arrows and page keys move creationEnd
    // (by the view quadrant), Space confirms. Returns whether a creation
    // runs (the key is taken).
    bool creationKey(int key, int viewQuadrant);
    // Mouse motion while a creation runs turns the camera. Returns whether
    // a creation runs (the event is taken).
    bool creationMouse(const MouseEvent& event);
    // False when no creation runs. Otherwise gives both corners and, once
    // the user confirmed, ends the creation and returns true.
    bool pollCreation(Int3& start, Int3& end);
    // Red wire boxes at both corners and around the box, in the 3D pass.
    void drawCreation() const;

    // Red wire marker cubes of markerSize at the cursor and, when there is
    // another corner, at that corner and a wire box between the two; then
    // the colour and face modes of the 3D pass are put back. The editor's
    // cursor is drawn the same way.
    static void drawWireCorners(const Vector3f& cursor, const Vector3f* otherCorner,
                                float markerSize);

    // The grid step of a cursor key for a view quadrant (0 to 3).
    static Int3 cursorStep(int key, int viewQuadrant);

    bool creationActive = false;
    Int3 creationEnd;
    Int3 creationStart;
    bool creationConfirmed = false;
};
