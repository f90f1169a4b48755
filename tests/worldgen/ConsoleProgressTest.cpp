// The console progress of the world tools: one mark per tenth reached,
// whatever the number and size of the steps, and none for nothing done.
#include "worldgen/ConsoleProgress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

TEST(ConsoleProgress, WritesEachTenthOnceAsItIsReached) {
    const struct {
        int64_t total;
        std::vector<int64_t> steps;
        const char* written;
    } cases[] = {
        {20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
         " (10%) (20%) (30%) (40%) (50%) (60%) (70%) (80%) (90%) (100%)"},
        {3, {1, 2, 3}, " (30%) (60%) (100%)"},
        {1000, {1, 99, 100, 101, 550, 550, 1000}, " (10%) (50%) (100%)"},
        {0, {0, 0}, ""},
        {5, {0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        std::ostringstream out;
        ConsoleProgress progress(out);
        ProgressCallback callback = progress.callback();
        for (int64_t done : c.steps) callback(done, c.total);
        EXPECT_EQ(out.str(), c.written);
    }
}
