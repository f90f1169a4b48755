/*
 * Builds GameSettings from the parsed config.xml tables and the process environment, taking every
 * key, type and default from the options table instead of naming keys here. The file-local helpers
 * read one row from its table and fall back to the row's default. read then applies each setting's
 * own acceptance rule and the environment overrides. read does not enforce the rows' limits:
 * limitsProblem reports out-of-range config numbers separately, and read takes whatever values are
 * present.
 */
#include "scene/GameSettings.h"

#include "XMLSimple.h"
#include "scene/OptionsTable.h"

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

namespace {

// Default stream formatting gives six significant digits, so 1e12 prints as 1e+12 and 0.5 as 0.5.
std::string numberText(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

// Compares in long before narrowing, so a parsed 300000 with hi 256 gives 256 without overflowing
// int.
int clamp(long n, int lo, int hi) { return n < lo ? lo : n > hi ? hi : static_cast<int>(n); }

// The values of config.xml's rows: the row's default when the key is
// absent (a number or a switch) or empty (a text).
double number(const XMLSimple& config, Option option) {
    const OptionRow& row = optionRow(option);
    if (row.type == OptionType::Int) {
        const auto at = config.intTable.find(row.key);
        return at == config.intTable.end() ? row.fallback : at->second;
    }
    const auto at = config.doubleTable.find(row.key);
    return at == config.doubleTable.end() ? row.fallback : at->second;
}

// An absent switch takes its row's fallback, so static_shadows (fallback 1) reads true and
// enable_water (fallback 0) reads false.
bool flag(const XMLSimple& config, Option option) {
    const OptionRow& row = optionRow(option);
    const auto at = config.boolTable.find(row.key);
    return at == config.boolTable.end() ? row.fallback != 0 : at->second;
}

std::string text(const XMLSimple& config, Option option) {
    const auto at = config.stringTable.find(optionRow(option).key);
    return at == config.stringTable.end() ? std::string() : at->second;
}

// The environment's text of a row; null when unset.
const char* environment(Option option) { return std::getenv(optionRow(option).key); }

}  // namespace

// Exactly 400 is not above 400 and gives 1500; a NaN fails the comparison and also gives 1500.
float GameSettings::viewDistanceFrom(double configured) {
    // A shipped game may start nearer, for machines that draw slowly.
    return configured > 400.0 ? static_cast<float>(configured) : 1500.f;
}

// 0 and anything above 10 give 0.5, while 10 itself is kept; a NaN fails both tests and gives 0.5.
float GameSettings::mouseSensitivityFrom(double configured) {
    return configured > 0.0 && configured <= 10.0 ? static_cast<float>(configured) : 0.5f;
}

int GameSettings::threadsFrom(const char* text, int lo, int hi, int fallback) {
    if (text == nullptr || text[0] == '\0') return fallback;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // strtol must consume the whole text, so "4x" and "-1" (below lo 0) give the fallback. "12"
    // with hi 8 is clamped to 8 rather than refused, and an overflowing number becomes LONG_MAX
    // and clamps to hi.
    if (*end != '\0' || n < lo) return fallback;
    return clamp(n, lo, hi);
}

// Walks the rows in table order, so the report lines follow the table; environment rows, unlimited
// rows and absent keys are skipped.
std::string GameSettings::limitsProblem(const XMLSimple& config) {
    std::string problems;
    for (int i = 0; i < optionCount(); ++i) {
        const OptionRow& row = optionRow(optionAt(i));
        if (row.source != OptionSource::Config || !row.limited()) continue;
        double value = 0;
        if (row.type == OptionType::Int) {
            const auto at = config.intTable.find(row.key);
            if (at == config.intTable.end()) continue;
            value = at->second;
        } else {
            const auto at = config.doubleTable.find(row.key);
            if (at == config.doubleTable.end()) continue;
            value = at->second;
        }
        if (std::isfinite(value) && value >= row.lo && value <= row.hi) continue;
        if (!problems.empty()) problems += "\n";
        // One line per key, for example "config.xml: size_one_region is 300, outside its limits 1
        // to 256."; lines are joined by newlines, with none at the end.
        problems += std::string("config.xml: ") + row.key + " is " + numberText(value) +
                    ", outside its limits " + numberText(row.lo) + " to " +
                    numberText(row.hi) + ".";
    }
    return problems;
}

GameSettings GameSettings::read(const XMLSimple& config) {
    GameSettings s;
    s.sizeOneCube = static_cast<float>(number(config, Option::SizeOneCube));
    s.cubesPerRegion = static_cast<int32_t>(number(config, Option::SizeOneRegion));
    s.viewDistance = viewDistanceFrom(number(config, Option::ViewDistance));
    const double far = number(config, Option::FarViewDistance);
    // Zero or negative leaves the default 0, meaning no far view.
    if (far > 0.0) s.farViewDistance = static_cast<float>(far);
    s.enableWater = flag(config, Option::EnableWater);
    s.renderUnderWater = flag(config, Option::RenderUnderWater);
    s.water.deepAmplitude = static_cast<float>(number(config, Option::WaterDeepAmplitude));
    s.water.layers = flag(config, Option::MultiLayeredWater);
    s.water.waves = flag(config, Option::WaterWaves);
    s.water.wavesAmplitude = static_cast<float>(number(config, Option::WaterWavesAmplitude));
    s.cameraAvoidsWalls = flag(config, Option::CameraAvoidsWalls);
    s.staticShadows = flag(config, Option::StaticShadows);
    s.reverseMouseY = flag(config, Option::ReverseMouseY);
    s.progressiveLoading = flag(config, Option::ProgressiveLoading);
    s.mouseSensitivity = mouseSensitivityFrom(number(config, Option::MouseSensitivity));

    s.scriptLibraries = text(config, Option::ScriptLibraries);
    const int memory = static_cast<int>(number(config, Option::ScriptMemoryMb));
    if (memory > 0) s.scriptMemoryMb = memory;

    s.shadowThreads = std::max(0, static_cast<int>(number(config, Option::ShadowThreads)));
    // A positive count in the environment replaces the configured one.
    if (const char* env = environment(Option::ShadowThreadsOverride)) {
        const OptionRow& row = optionRow(Option::ShadowThreadsOverride);
        // No end pointer is checked here, so "3abc" counts as 3. "0" or non-numeric text parses
        // below lo 1 and leaves the configured count; above 256 clamps to 256.
        const long n = std::strtol(env, nullptr, 10);
        if (n >= row.lo) s.shadowThreads = clamp(n, int(row.lo), int(row.hi));
    }
    // Unset: a worker per processor beside the frame thread's, one to four.
    const OptionRow& mesh = optionRow(Option::MeshThreads);
    // hardware_concurrency may report 0 when unknown; processors - 1 is then -1 and the max yields
    // one worker. With 8 processors, min(4, 7) gives 4; with 2, it gives 1.
    const int processors = int(std::thread::hardware_concurrency());
    const int workers = std::max(1, std::min(4, processors - 1));
    // The computed worker count stands in for the row's fallback -1, and "0" is accepted as zero
    // workers.
    s.meshThreads = threadsFrom(environment(Option::MeshThreads), int(mesh.lo), int(mesh.hi), workers);
    if (const char* log = environment(Option::FrameLog)) s.frameLogFile = log;
    // Only the exact text "0" turns blocks off; "00" or "false" leave them on.
    if (const char* blocks = environment(Option::RegionBlocks)) s.regionBlocks = std::string(blocks) != "0";
    return s;
}
