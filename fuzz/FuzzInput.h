// What every fuzz target shares: the input handed to a loader as a file in
// a scratch folder of the process, and one input run in which the fatal
// report (a loader refusing bad input) is a clean end. The same target code
// builds two ways: with libFuzzer in the fuzzing build (BLOCKSCAPE_FUZZING,
// where the fatal report throws FatalReportStop), and as a regression
// program of the normal build that runs every stored input in a child
// process (where the fatal report ends that child with status 1).
#pragma once

#include "FailCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace fuzzinput {

// A folder of this process for the loaders' files, in /dev/shm when there
// (writes and syncs there cost nothing); removed when the process ends.
const std::string& scratchFolder();

// Writes bytes to a file of the scratch folder and returns its path.
std::string writeFile(const std::string& name, const void* data, size_t size);

// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

// An open file closed however the run ends.
using File = std::unique_ptr<FILE, int (*)(FILE*)>;
File open(const std::string& path, const char* mode);

// Runs one input; a fatal report ends it cleanly.
template <class Body>
void run(Body body) {
#ifdef BLOCKSCAPE_FUZZING
    try {
        body();
    } catch (const FatalReportStop&) {
    }
#else
    body();
#endif
}

// A property of the loaders that does not hold: ends the process with a
// report, which the fuzzer and the regression program count as a failure.
[[noreturn]] void broken(const char* what);

}  // namespace fuzzinput
