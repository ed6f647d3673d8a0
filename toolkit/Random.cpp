#include "toolkit/Random.h"

#include <algorithm>
#include <chrono>

std::uint32_t RandSeed = 0;

namespace {

// One step of the generator, scaled to 0 ... n - 1 (0 when n is 0).
std::uint32_t drawBelow(std::uint32_t n)
{
    RandSeed = RandSeed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandSeed) * n) >> 32);
}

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

int Random(int n)
{
    const std::uint32_t draw = drawBelow(n > 0 ? static_cast<std::uint32_t>(n) : 0u);
    return static_cast<int>(draw);
}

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

int RandomRange(int from, int to)
{
    const std::int64_t low = std::min(from, to);
    const std::int64_t distance = static_cast<std::int64_t>(std::max(from, to)) - low;
    // The distance lies in 0 ... 2^32 - 1, so it fits the generator's 32-bit scale exactly, and
    // low + draw stays below the upper bound, inside int.
    const std::uint32_t draw = drawBelow(static_cast<std::uint32_t>(distance));
    return static_cast<int>(low + draw);
}
