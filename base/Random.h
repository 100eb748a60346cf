#pragma once
#include <cstdint>
#include <functional>

// A random source and its state. A session owns one and every draw of its commands comes from it,
// so two sessions in one process (a window, a batch, a test) never share draws. One thread at a
// time.
class TRandom
{
public:
    // 0 .. n - 1 for n >= 1, 0 for n = 0; every call advances the state.
    int32_t Random(int32_t n);

    // Resets the state from the UTC time of day in milliseconds, or from the source set below.
    void Randomize();

    uint32_t State() const { return FState; }
    void SetState(uint32_t state) { FState = state; }
    // What Randomize takes instead of the clock; tests fix it. An empty function restores the clock.
    void SetRandomizeSource(std::function<uint32_t()> source) { FSource = std::move(source); }
    // Repeatable draws: the state, and what every Randomize from now on takes, derived from seed and
    // a character's place in a batch (its index, and its redraw when a batch draws it again). The
    // same seed and place give the same draws.
    void Seed(uint64_t seed, uint64_t index = 0, uint64_t redraw = 0);

private:
    uint32_t FState = 0;
    std::function<uint32_t()> FSource;
};
