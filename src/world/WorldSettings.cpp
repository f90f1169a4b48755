/*
 * Gives the single process-wide WorldSettings object, built on first call.
 */
#include "world/WorldSettings.h"

WorldSettings& worldSettings() {
    // A function-local static, so every caller gets the same object.
    static WorldSettings settings;
    return settings;
}
