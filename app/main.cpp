#include "engine/core/Log.h"

#include <cstdio>
#include <exception>

int main(int, char**)
{
    try
    {
        zorvo::log::Info("Zorvo Bowling starting");
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "zorvo: fatal: %s\n", e.what());
        return 1;
    }
}
