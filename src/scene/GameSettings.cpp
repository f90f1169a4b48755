#include "scene/GameSettings.h"

#include "XMLSimple.h"

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

namespace {

constexpr int MAX_MESH_THREADS = 8;

// The limits of each numeric setting, inclusive.
struct SettingLimits {
    bool isInt;  // in the "int" group, else "double"
    const char* key;
    double lo, hi;
};
const SettingLimits kLimits[] = {
    {false, "size_one_cube", 0.01, 1000},
    {true, "size_one_region", 1, 256},
    {false, "view_distance", 50, GameSettings::FARTHEST_VIEW_DISTANCE},
    {false, "far_view_distance", 0, GameSettings::FARTHEST_VIEW_DISTANCE},
    {false, "water_deep_amplitude", 0, 1000},
    {false, "water_waves_amplitude", 0, 1000},
    {false, "mouse_sensitivity", 0.01, 10},
    {true, "shadow_threads", 0, 256},
    {true, "script_memory_mb", 1, 65536},
};

std::string numberText(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

int clamp(long n, int lo, int hi) { return n < lo ? lo : n > hi ? hi : static_cast<int>(n); }

}  // namespace

float GameSettings::viewDistanceFrom(double configured) {
    // A shipped game may start nearer, for machines that draw slowly.
    return configured > 400.0 ? static_cast<float>(configured) : 1500.f;
}

float GameSettings::mouseSensitivityFrom(double configured) {
    return configured > 0.0 && configured <= 10.0 ? static_cast<float>(configured) : 0.5f;
}

int GameSettings::threadsFrom(const char* text, int lo, int hi, int fallback) {
    if (text == nullptr || text[0] == '\0') return fallback;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < lo) return fallback;
    return clamp(n, lo, hi);
}

std::string GameSettings::limitsProblem(const XMLSimple& config) {
    std::string problems;
    for (const SettingLimits& limit : kLimits) {
        double value = 0;
        if (limit.isInt) {
            const auto at = config.intTable.find(limit.key);
            if (at == config.intTable.end()) continue;
            value = at->second;
        } else {
            const auto at = config.doubleTable.find(limit.key);
            if (at == config.doubleTable.end()) continue;
            value = at->second;
        }
        if (std::isfinite(value) && value >= limit.lo && value <= limit.hi) continue;
        if (!problems.empty()) problems += "\n";
        problems += std::string("config.xml: ") + limit.key + " is " + numberText(value) +
                    ", outside its limits " + numberText(limit.lo) + " to " +
                    numberText(limit.hi) + ".";
    }
    return problems;
}

GameSettings GameSettings::read(XMLSimple& config) {
    GameSettings s;
    s.sizeOneCube = static_cast<float>(config.getDouble("size_one_cube"));
    s.cubesPerRegion = config.getInt("size_one_region");
    s.viewDistance = viewDistanceFrom(config.getDouble("view_distance"));
    const auto far = config.doubleTable.find("far_view_distance");
    if (far != config.doubleTable.end() && far->second > 0.0) s.farViewDistance = float(far->second);
    s.enableWater = config.getBool("enable_water");
    s.renderUnderWater = config.getBool("render_under_water");
    s.water.deepAmplitude = static_cast<float>(config.getDouble("water_deep_amplitude"));
    s.water.layers = config.getBool("enable_multi_layered_water");
    s.water.waves = config.getBool("enable_water_waves");
    s.water.wavesAmplitude = static_cast<float>(config.getDouble("water_waves_amplitude"));
    s.cameraAvoidsWalls = config.getBool("camera_avoids_walls");
    // Keys that default to on or to a value are looked up without adding
    // them, so that their absence reads as that default.
    auto flag = [&config](const char* key, bool absent) {
        const auto at = config.boolTable.find(key);
        return at == config.boolTable.end() ? absent : at->second;
    };
    s.staticShadows = flag("static_shadows", true);
    s.reverseMouseY = flag("reverse_mouse_y", false);
    s.progressiveLoading = flag("progressive_loading", true);
    const auto sensitivity = config.doubleTable.find("mouse_sensitivity");
    if (sensitivity != config.doubleTable.end())
        s.mouseSensitivity = mouseSensitivityFrom(sensitivity->second);

    auto libraries = config.stringTable.find("script_libraries");
    if (libraries != config.stringTable.end()) s.scriptLibraries = libraries->second;
    const int memory = config.intTable.count("script_memory_mb") ? config.getInt("script_memory_mb") : 0;
    if (memory > 0) s.scriptMemoryMb = memory;

    s.shadowThreads = std::max(0, config.getInt("shadow_threads"));
    // Unset: a worker per processor beside the frame thread's, one to four.
    const int processors = int(std::thread::hardware_concurrency());
    const int workers = std::max(1, std::min(4, processors - 1));
    s.meshThreads = threadsFrom(std::getenv("BLOCKSCAPE_MESH_THREADS"), 0, MAX_MESH_THREADS, workers);
    if (const char* log = std::getenv("BLOCKSCAPE_FRAME_LOG")) s.frameLogFile = log;
    if (const char* blocks = std::getenv("BLOCKSCAPE_REGION_BLOCKS")) s.regionBlocks = std::string(blocks) != "0";
    return s;
}
