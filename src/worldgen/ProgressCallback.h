// What a long world computation (landscape generation, shadows) reports
// after each step: work done out of total. Every such computation takes
// one; the editor passes its progress display, the world tools and
// benchmarks a console one. Relies on nothing.
#pragma once

#include <cstdint>
#include <functional>

using ProgressCallback = std::function<void(int64_t done, int64_t total)>;
