// Stamps of the game folder's files that decide a run besides its input:
// the world file, the script, the configuration and the saved games
// (*.sav) present with their world changes (*.sav.world), each with its
// size and FNV-1a hash; and the console
// lines naming the files that differ between two sets of stamps.
// Relies on ReplayFile's FileStamp and the platform's file reading.
#pragma once

#include "engine/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// FNV-1a, 64 bits.
uint64_t fnv1a64(const unsigned char* data, size_t size);

// The stamps of world.dat, world.lua and config.xml (present or not) and
// of every *.sav and *.sav.world file in folder, in that order.
std::vector<FileStamp> stampGameFolder(const std::string& folder);

// One line per file whose stamp differs between the recorded and the
// current stamps (a file in one set only counts as absent in the other).
std::vector<std::string> stampDifferences(const std::vector<FileStamp>& recorded,
                                          const std::vector<FileStamp>& current);
