// Everything the game takes from config.xml and the environment, read once
// by the engine at start-up through the options table (OptionsTable: keys,
// defaults and limits) and handed down: the world's cube and region
// sizes, the view distance, the sea's switches, the camera's clearance,
// the worker thread counts and the frame log's file. Nothing below the
// scene reads the configuration itself; the scene hands each part to its
// owner (the world container, the editor, the grid).
// Relies on the options table, XMLSimple for the configuration tables and
// on the world's settings records (WorldSettings, Water::Settings).
#pragma once

#include "scene/OptionsTable.h"
#include "world/Water.h"

#include <cstdint>
#include <string>

class XMLSimple;

struct GameSettings {
    // The farthest view distance a game may set (config.xml or the
    // options menu).
    static constexpr float FARTHEST_VIEW_DISTANCE = kFarthestViewDistance;

    // Edge of one cube in world units ("size_one_cube").
    float sizeOneCube = 0.f;
    // Cubes along each edge of a region ("size_one_region"): the region's
    // edge in world units is derived from it, never the other way round.
    int32_t cubesPerRegion = 0;
    // How far the world is updated, drawn and fogged ("view_distance";
    // 1500 when absent or not above 400).
    float viewDistance = 1500.f;
    // Beyond the view distance and up to this one, the land is drawn as
    // coarse meshes and the fog closes here ("far_view_distance"; 0 when
    // absent: no far view).
    float farViewDistance = 0.f;
    // The sea: drawn at all ("enable_water"), regions drawn below it
    // ("render_under_water") and its drawing switches.
    bool enableWater = false;
    bool renderUnderWater = false;
    Water::Settings water;
    // Keep the camera out of cubes and above the ground under the player
    // ("camera_avoids_walls").
    bool cameraAvoidsWalls = false;
    // The options menu's settings, kept in the file when changed there:
    // static shadows drawn ("static_shadows"; on when absent), the mouse's
    // vertical look reversed ("reverse_mouse_y"), regions loaded a few at
    // a time ("progressive_loading"; on when absent) and the mouse look's
    // turn in degrees per pixel ("mouse_sensitivity"; 0.5 when absent or
    // not in (0, 10]).
    bool staticShadows = true;
    bool reverseMouseY = false;
    bool progressiveLoading = true;
    float mouseSensitivity = 0.5f;
    // Worker threads of the shadow computation ("shadow_threads", or a
    // positive BLOCKSCAPE_SHADOW_THREADS in its place; 0: one per
    // processor).
    int shadowThreads = 0;
    // Region meshing workers (BLOCKSCAPE_MESH_THREADS, 0..8; when unset, one
    // per processor besides the frame thread's, at least one and at most 4).
    int meshThreads = 1;
    // The Lua libraries the game script gets ("script_libraries": names
    // among math, string and table, separated by spaces or commas; absent:
    // none), and its memory cap in megabytes ("script_memory_mb"; 512
    // when absent or not positive).
    std::string scriptLibraries;
    int scriptMemoryMb = 512;
    // File of the per-frame log (BLOCKSCAPE_FRAME_LOG; empty: no log).
    std::string frameLogFile;
    // BLOCKSCAPE_REGION_BLOCKS=0: the regions are walked one by one each
    // frame instead of in settled blocks (to measure what the blocks save).
    bool regionBlocks = true;

    // The settings of a configuration and the process environment. A
    // missing key reads as zero or false, as the configuration's own rule.
    static GameSettings read(const XMLSimple& config);

    // Every numeric setting has limits: a value outside them would make
    // the world unbuildable or ask for more than the machine holds (a view
    // distance of 1e12 makes the region walk overflow; a cube of 1e-10 a
    // grid of billions of regions). Empty when every numeric key present
    // in the configuration lies within its limits; else one line per key
    // that does not, naming the key, its value and its limits. Absent
    // keys keep their defaults and pass.
    static std::string limitsProblem(const XMLSimple& config);

    // The view distance a configured value gives: the value when above
    // 400, else the shipped 1500.
    static float viewDistanceFrom(double configured);
    // The mouse sensitivity a configured value gives: the value when in
    // (0, 10], else the shipped 0.5.
    static float mouseSensitivityFrom(double configured);
    // A thread count from environment text: its number when it is a whole
    // number in [lo, hi], else fallback.
    static int threadsFrom(const char* text, int lo, int hi, int fallback);
};
