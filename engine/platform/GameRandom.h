#pragma once
// The one random generator of the whole game. Everything that draws random numbers for play (pick
// orders, replay cameras, the computer rival) draws from here, so that seeding it once makes a run
// repeatable: tests seed it; unseeded it starts from the system's random device.
//
// Main thread only.

#include <cstdint>
#include <random>

namespace zorvo::platform
{
class GameRandom
{
public:
    // Restarts the sequence; the same seed gives the same numbers in the same binary.
    static void Seed(std::uint32_t seed);
    // A uniformly drawn integer in minInclusive .. maxInclusive (the bounds are swapped when reversed).
    static int IntInclusive(int minInclusive, int maxInclusive);
    // A uniformly drawn float in 0 .. 1.
    static float Value01();
    // The generator itself, for standard distributions.
    static std::mt19937& Engine();
};
} // namespace zorvo::platform
