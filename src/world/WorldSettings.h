// The process-wide settings of the world layer, held in one object: the
// edge length of a cube, and the switches of region meshing (the static
// shadows of the options menu; the cover test and face merging, kept for
// comparing pictures and for measuring). Set by the world, the engine's
// options menu, the tools and tests; reached through worldSettings().
#pragma once

struct WorldSettings {
    // Edge length of one cube in world units: "size_one_cube" of the
    // configuration, read on first use by getSizeOneCube (negative: not yet
    // read). Worlds made without a configuration set it directly.
    float sizeOneCube = -1.0f;
    // Draw the static shadow triangles.
    bool staticShadows = true;
    // Leave out faces that collidable zones cover together, and merge the
    // faces laid on the cube lattice; off, every visible face is one quad,
    // as the single-zone rule leaves it.
    bool meshCoverAndMerge = true;
};

WorldSettings& worldSettings();
