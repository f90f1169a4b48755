// The process-wide pseudo-random generator used wherever the engine needs
// repeatable randomness (texture shifts, landscape generation): a 15-bit
// linear congruential generator giving 0..32767, fixed seed, never reseeded,
// so a given sequence of calls always gives the same world.
// Relies on nothing.
#pragma once

constexpr int GAME_RAND_MAX = 32767;

// Next value in 0..GAME_RAND_MAX.
int gameRand();
