/*
 * Each call advances one shared 32-bit state, which wraps modulo 2^32, and returns bits 16 to 30
 * of it.
 */
#include "GameRandom.h"

#include <cstdint>

static uint32_t gameRandState = 1;

int gameRand() {
    gameRandState = gameRandState * 1103515245u + 12345u;
    return static_cast<int>((gameRandState / 65536u) % 32768u);
}
