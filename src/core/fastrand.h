// The single shared pseudo-random generator; every reproducible sequence derives from a seed.
#pragma once
#include <cstdint>

void SeedRandom(uint32_t seed);  // 0 picks a time-based seed
uint32_t GetRandSeed();
// Puts the generator back into a state GetRandSeed() returned, 0 included.
void RestoreRandom(uint32_t state);
uint16_t FastRandom(uint16_t range);
// How many numbers FastRandom has drawn since the program started, so a recording can
// tell how far some stretch of the program moved the generator.
uint64_t RandomDraws();
// Moves the generator on as `draws` calls of FastRandom would (whatever their ranges).
void AdvanceRandom(uint64_t draws);
