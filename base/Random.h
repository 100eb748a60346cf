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
    // What Randomize takes instead of the clock: a repeatable batch derives it from its seed, tests
    // fix it. An empty function restores the clock.
    void SetRandomizeSource(std::function<uint32_t()> source) { FSource = std::move(source); }
    const std::function<uint32_t()>& RandomizeSource() const { return FSource; }

private:
    uint32_t FState = 0;
    std::function<uint32_t()> FSource;
};
