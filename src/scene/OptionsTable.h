// The game's options in one table: every setting that config.xml or the
// environment gives, each row with its key, its type, its default, its
// limits, its row and label in the options menu and whether a change made
// there is written back to config.xml. GameSettings reads the settings
// through it; the options menu draws its rows and values and writes its
// changes through it; the menu picture's labels come from it.
// Pure data, relying on nothing (the asset tools compile it too).
#pragma once

// The farthest view distance a game may set (config.xml or the options
// menu): the view distance row's upper limit.
inline constexpr float kFarthestViewDistance = 100000.f;

// Where a value comes from.
enum class OptionSource { Config, Environment };
// Its type: the group of config.xml that holds it ("bool", "int",
// "double", "string"), or how an environment text is read.
enum class OptionType { Bool, Int, Double, Text };
// How the options menu writes the value beside its row: a whole number,
// "on" or "off", or in tenths ("0.5").
enum class OptionShown { None, Whole, OnOff, Tenths };

struct OptionRow {
    const char* key;  // "view_distance", or "BLOCKSCAPE_MESH_THREADS"
    OptionSource source;
    OptionType type;
    // The value when the key is absent (for a number or a switch).
    double fallback;
    // A number outside lo..hi (inclusive) ends the start-up with the
    // limits report (config.xml) or is not taken (environment); lo > hi:
    // no limits.
    double lo, hi;
    // The row among the options menu's settings (0 at the top), -1 when
    // the menu does not show it; its label there and how its value shows.
    int menuRow;
    const char* menuLabel;
    OptionShown shown;
    // A change in the options menu is written back to config.xml.
    bool keptInConfig;

    bool limited() const { return lo <= hi; }
};

// The rows by name, in table order.
enum class Option {
    SizeOneCube,
    SizeOneRegion,
    ViewDistance,
    FarViewDistance,
    EnableWater,
    RenderUnderWater,
    WaterDeepAmplitude,
    MultiLayeredWater,
    WaterWaves,
    WaterWavesAmplitude,
    CameraAvoidsWalls,
    StaticShadows,
    ReverseMouseY,
    ProgressiveLoading,
    MouseSensitivity,
    ShadowThreads,
    ScriptLibraries,
    ScriptMemoryMb,
    ShadowThreadsOverride,
    MeshThreads,
    FrameLog,
    RegionBlocks,
    Count
};

const OptionRow& optionRow(Option option);
// The rows in table order, for walking the whole table.
int optionCount();
Option optionAt(int index);
// The option shown in the menu's settings row, Option::Count for none.
Option optionInMenuRow(int menuRow);
// The rows the options menu shows.
int optionsMenuRows();
// The config.xml group of a type: "bool", "int", "double" or "string".
const char* optionGroup(OptionType type);
