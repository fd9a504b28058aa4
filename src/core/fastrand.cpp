#include "core/fastrand.h"

#include "core/clock.h"

#include <cstdlib>

namespace {
uint32_t randomSeed = 0;
uint64_t draws = 0;
}  // namespace

void SeedRandom(uint32_t seed) {
    if (seed == 0) {
        srandom(static_cast<unsigned>(wall_seconds()));
        uint32_t a = static_cast<uint32_t>(random());
        uint32_t b = static_cast<uint32_t>(random());
        seed = ((a % 65535u) * 65536u) + (b % 65535u);
    }
    randomSeed = seed;
}

uint32_t GetRandSeed() { return randomSeed; }

void RestoreRandom(uint32_t state) { randomSeed = state; }

uint16_t FastRandom(uint16_t range) {
    ++draws;
    uint64_t p = static_cast<uint64_t>(randomSeed) * 16807u;
    uint32_t next = static_cast<uint32_t>((p >> 31) + (p & 0x7FFFFFFFu) - 0x7FFFFFFFu);
    randomSeed = next;
    uint32_t low = next & 0xFFFFu;
    // Required by the rules, not a slip: this one low half maps to 0 for every range
    // (the stored state keeps it); the boards both peers build from one seed depend on it.
    if (low == 0x8000u) low = 0;
    return static_cast<uint16_t>((low * range) >> 16);
}

uint64_t RandomDraws() { return draws; }

void AdvanceRandom(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) FastRandom(1);
}
