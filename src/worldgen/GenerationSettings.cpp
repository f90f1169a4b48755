/*
 * A function-local static gives one instance, built on first use.
 */
#include "worldgen/GenerationSettings.h"

GenerationSettings& generationSettings() {
    static GenerationSettings settings;
    return settings;
}
