#pragma once

#include <cstdint>

// The program's one pseudo-random generator: a linear congruential generator whose whole state
// is RandSeed. Every draw first advances it as RandSeed = RandSeed * 134775813 + 1 (mod 2^32).
//
// RandSeed is constant-initialised to 0, so code that runs while other files' statics are
// being initialised can seed it or draw from it safely. Setting it gives a repeatable sequence.
extern std::uint32_t RandSeed;

// A number uniformly drawn from 0 ... n - 1: the new seed times n, shifted right by 32 bits.
// Random(0) is 0; a negative n also gives 0. Every call makes exactly one draw, whatever n is.
int Random(int n);

// Seeds RandSeed from the clock. The wall clock and the monotonic clock are both mixed in at
// nanosecond resolution, so two starts within the same second get different seeds.
void Randomize();

// A number drawn from the half-open range between the two bounds: the lower bound is included,
// the upper one excluded, and the order in which they are given does not matter. Equal bounds
// give that bound. It is min(from, to) + Random(|from - to|) and makes exactly one draw.
//
// The distance is computed in 64 bits, so bounds far apart do not overflow. A distance above
// INT_MAX (at most 2^32 - 1) is not clamped: the draw scales the new seed by the whole distance
// in the same way Random does, so the full range stays reachable.
int RandomRange(int from, int to);
