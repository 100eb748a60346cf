#include "Random.h"

#include <chrono>

namespace {
uint32_t g_state = 0;
std::function<uint32_t()> g_source;

uint32_t MillisecondsSinceUtcMidnight()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms % 86'400'000);
}
} // namespace

int32_t Random(int32_t n)
{
    g_state = g_state * 134775813u + 1u;
    const uint64_t product = static_cast<uint64_t>(g_state) * static_cast<uint32_t>(n);
    return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

void Randomize()
{
    g_state = g_source ? g_source() : MillisecondsSinceUtcMidnight();
}

uint32_t RandomState()
{
    return g_state;
}

void SetRandomState(uint32_t state)
{
    g_state = state;
}

void SetRandomizeSource(std::function<uint32_t()> source)
{
    g_source = std::move(source);
}
