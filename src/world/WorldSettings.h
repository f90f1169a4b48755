// The process-wide settings of the world layer, held in one object: the
// edge length of a cube, the switches of region meshing (the static
// shadows of the options menu; the cover test and face merging, kept for
// comparing pictures and for measuring) and of the sea. Set by the world
// container (cube size), the scene from the game's settings, the engine's
// options menu, the tools and tests; reached through worldSettings().
// Relies on nothing: the configuration is read above the world layer.
#pragma once

struct WorldSettings {
    // Edge length of one cube in world units, set when the world container
    // is made (negative: no world yet).
    float sizeOneCube = -1.0f;
    // Draw the static shadow triangles.
    bool staticShadows = true;
    // Leave out faces that collidable zones cover together, and merge the
    // faces laid on the cube lattice; off, every visible face is one quad,
    // as the single-zone rule leaves it.
    bool meshCoverAndMerge = true;
    // Draw the sea (and tint the screen when the camera is below it).
    bool enableWater = false;
    // Draw the regions that lie wholly below the sea.
    bool renderUnderWater = false;
};

WorldSettings& worldSettings();
