/*
 * All draws advance one function-local Mersenne Twister, so a run repeats only when both the seed
 * and the order of draws are the same.
 */
#include "engine/platform/GameRandom.h"

#include <utility>

namespace zorvo::platform
{
std::mt19937& GameRandom::Engine()
{
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

void GameRandom::Seed(std::uint32_t seed)
{
    Engine().seed(seed);
}

int GameRandom::IntInclusive(int minInclusive, int maxInclusive)
{
    // uniform_int_distribution requires min <= max; (5, 2) becomes 2 to 5.
    if (minInclusive > maxInclusive)
        std::swap(minInclusive, maxInclusive);
    std::uniform_int_distribution<int> dist(minInclusive, maxInclusive);
    return dist(Engine());
}

float GameRandom::Value01()
{
    std::uniform_real_distribution<float> dist(0.0f, 1.0f);
    return dist(Engine());
}
} // namespace zorvo::platform
