#include "Random.h"

#include <chrono>

namespace {
uint32_t MillisecondsSinceUtcMidnight()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms % 86'400'000);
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
