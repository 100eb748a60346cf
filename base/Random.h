#pragma once
#include <cstdint>
#include <functional>

// The one random source of the run, shared by every draw (one thread only).

// 0 .. n - 1 for n >= 1, 0 for n = 0; every call advances the state.
int32_t Random(int32_t n);

// Resets the state from the UTC time of day in milliseconds, or from the source set below.
void Randomize();

uint32_t RandomState();
void SetRandomState(uint32_t state);
// What Randomize takes instead of the clock: a repeatable batch derives it from its seed, tests
// fix it. An empty function restores the clock.
void SetRandomizeSource(std::function<uint32_t()> source);
