/*
 * Holds one static row per Option value and answers lookups over it: by option, by table index or
 * by options-menu row, plus the menu's row count and each type's config.xml group name. The rows
 * array is indexed by the enum's numeric value, so its order must match the Option enum exactly.
 * Only the row count is checked at compile time.
 */
#include "scene/OptionsTable.h"

#include <cstddef>

namespace {

// Short aliases that keep each row on one line.
constexpr OptionSource CONFIG = OptionSource::Config;
constexpr OptionSource ENV = OptionSource::Environment;
constexpr OptionType BOOL = OptionType::Bool;
constexpr OptionType INT = OptionType::Int;
constexpr OptionType DOUBLE = OptionType::Double;
constexpr OptionType TEXT = OptionType::Text;
constexpr OptionShown NOT_SHOWN = OptionShown::None;
// No limits.
constexpr double ANY_LO = 1, ANY_HI = 0;

// In the order of the Option names. The limited config rows keep this
// order in the limits report.
const OptionRow kRows[] = {
    {"size_one_cube", CONFIG, DOUBLE, 0, 0.01, 1000, -1, "", NOT_SHOWN, false},
    {"size_one_region", CONFIG, INT, 0, 1, 256, -1, "", NOT_SHOWN, false},
    {"view_distance", CONFIG, DOUBLE, 1500, 50, kFarthestViewDistance, 0, "View distance", OptionShown::Whole, true},
    {"far_view_distance", CONFIG, DOUBLE, 0, 0, kFarthestViewDistance, -1, "", NOT_SHOWN, false},
    {"enable_water", CONFIG, BOOL, 0, ANY_LO, ANY_HI, -1, "", NOT_SHOWN, false},
    {"render_under_water", CONFIG, BOOL, 0, ANY_LO, ANY_HI, -1, "", NOT_SHOWN, false},
    {"water_deep_amplitude", CONFIG, DOUBLE, 0, 0, 1000, -1, "", NOT_SHOWN, false},
    {"enable_multi_layered_water", CONFIG, BOOL, 0, ANY_LO, ANY_HI, -1, "", NOT_SHOWN, false},
    {"enable_water_waves", CONFIG, BOOL, 0, ANY_LO, ANY_HI, -1, "", NOT_SHOWN, false},
    {"water_waves_amplitude", CONFIG, DOUBLE, 0, 0, 1000, -1, "", NOT_SHOWN, false},
    {"camera_avoids_walls", CONFIG, BOOL, 0, ANY_LO, ANY_HI, -1, "", NOT_SHOWN, false},
    {"static_shadows", CONFIG, BOOL, 1, ANY_LO, ANY_HI, 1, "Static shadows", OptionShown::OnOff, true},
    {"reverse_mouse_y", CONFIG, BOOL, 0, ANY_LO, ANY_HI, 2, "Reverse mouse Y", OptionShown::OnOff, true},
    {"progressive_loading", CONFIG, BOOL, 1, ANY_LO, ANY_HI, 3, "Progressive loading", OptionShown::OnOff, true},
    {"mouse_sensitivity", CONFIG, DOUBLE, 0.5, 0.01, 10, 4, "Mouse sensitivity", OptionShown::Tenths, true},
    {"shadow_threads", CONFIG, INT, 0, 0, 256, -1, "", NOT_SHOWN, false},
    {"script_libraries", CONFIG, TEXT, 0, ANY_LO, ANY_HI, -1, "", NOT_SHOWN, false},
    {"script_memory_mb", CONFIG, INT, 512, 1, 65536, -1, "", NOT_SHOWN, false},
    // Environment overrides. Shadow workers: a positive number replaces
    // shadow_threads (beyond 256 it is 256); mesh workers: 0 to 8 (beyond
    // 8 it is 8), unset: one per processor besides the frame thread's, one
    // to four (fallback -1); the frame log's file; region blocks off with 0.
    {"BLOCKSCAPE_SHADOW_THREADS", ENV, INT, 0, 1, 256, -1, "", NOT_SHOWN, false},
    {"BLOCKSCAPE_MESH_THREADS", ENV, INT, -1, 0, 8, -1, "", NOT_SHOWN, false},
    {"BLOCKSCAPE_FRAME_LOG", ENV, TEXT, 0, ANY_LO, ANY_HI, -1, "", NOT_SHOWN, false},
    {"BLOCKSCAPE_REGION_BLOCKS", ENV, BOOL, 1, ANY_LO, ANY_HI, -1, "", NOT_SHOWN, false},
};
// Catches a missing or extra row but not a misplaced one: two swapped rows would compile, and
// optionRow would hand back the wrong key and limits.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == static_cast<std::size_t>(Option::Count),
              "a row for every option name");

}  // namespace

// Indexes directly; the option must be a named value below Option::Count.
const OptionRow& optionRow(Option option) { return kRows[static_cast<int>(option)]; }

int optionCount() { return static_cast<int>(Option::Count); }

// Valid for 0 to optionCount() - 1, the range that limitsProblem walks.
Option optionAt(int index) { return static_cast<Option>(index); }

// Linear search in table order. The menuRow >= 0 test keeps -1, which every unshown row shares,
// from matching. So optionInMenuRow(-1) gives Count, and optionInMenuRow(2) gives ReverseMouseY.
Option optionInMenuRow(int menuRow) {
    for (int i = 0; i < optionCount(); ++i)
        if (kRows[i].menuRow == menuRow && menuRow >= 0) return optionAt(i);
    return Option::Count;
}

// Counts the rows that have a menu row: five here, numbered 0 to 4.
int optionsMenuRows() {
    int rows = 0;
    for (const OptionRow& row : kRows) rows += row.menuRow >= 0;
    return rows;
}

const char* optionGroup(OptionType type) {
    switch (type) {
        case OptionType::Bool: return "bool";
        case OptionType::Int: return "int";
        case OptionType::Double: return "double";
        case OptionType::Text: return "string";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}
