#include "toolkit/Random.h"

#include <chrono>

std::uint32_t RandSeed = 0;

namespace {

// A 64-bit finaliser that spreads every input bit over the whole result, so clock readings
// that differ only in their lowest bits still give unrelated seeds.
std::uint64_t mixBits(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

} // namespace

void Randomize()
{
    using namespace std::chrono;
    const auto wall = static_cast<std::uint64_t>(
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
    const auto monotonic = static_cast<std::uint64_t>(
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
    const std::uint64_t mixed = mixBits(wall ^ mixBits(monotonic));
    RandSeed = static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}
