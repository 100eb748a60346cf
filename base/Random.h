#pragma once
#include <cstdint>
#include <functional>

// The one random source of the run, shared by every draw (user-interface thread only).

// 0 .. n - 1 for n >= 1, 0 for n = 0; every call advances the state.
int32_t Random(int32_t n);

// Resets the state from the UTC time of day in milliseconds.
void Randomize();

// Hooks for tests, which need known draws; the program never calls them.
namespace RandomTesting {
uint32_t State();
void SetState(uint32_t state);
// Replaces the clock (milliseconds since UTC midnight); an empty function restores the real one.
void SetClock(std::function<uint32_t()> clock);
} // namespace RandomTesting
