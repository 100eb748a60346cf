#include "Random.h"

#include <chrono>

namespace {
uint32_t MillisecondsSinceUtcMidnight()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms % 86'400'000);
}

// splitmix64: every bit of the seed and the index reaches every bit of the state.
uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint32_t Derive(uint64_t seed, uint64_t index, uint64_t redraw, uint64_t use)
{
    return static_cast<uint32_t>(Mix(Mix(Mix(Mix(seed) ^ index) ^ redraw) ^ use) >> 32);
}
} // namespace

int32_t TRandom::Random(int32_t n)
{
    FState = FState * 134775813u + 1u;
    const uint64_t product = static_cast<uint64_t>(FState) * static_cast<uint32_t>(n);
    return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

void TRandom::Randomize()
{
    FState = FSource ? FSource() : MillisecondsSinceUtcMidnight();
}

void TRandom::Seed(uint64_t seed, uint64_t index, uint64_t redraw)
{
    FState = Derive(seed, index, redraw, 0);
    const uint32_t reseed = Derive(seed, index, redraw, 1);
    FSource = [reseed] { return reseed; };
}
