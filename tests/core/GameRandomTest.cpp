// The process-wide generator: the classic 15-bit sequence from seed 1, so
// generated worlds and texture shifts repeat from run to run.
#include "GameRandom.h"

#include <gtest/gtest.h>

TEST(GameRandom, ClassicSequenceWithinFifteenBits) {
    EXPECT_EQ(gameRand(), 16838);
    EXPECT_EQ(gameRand(), 5758);
    EXPECT_EQ(gameRand(), 10113);
    int lowest = GAME_RAND_MAX, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int v = gameRand();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, GAME_RAND_MAX);
}
