#pragma once
// Small clock and bus shorthands shared by the lane master's routine files.

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"

#include <string_view>

namespace zorvo::lane_steps
{
inline float TimeScale()
{
    return Runtime::Current().GetClock().GetTimeScale();
}
inline void SetTimeScale(float scale)
{
    Runtime::Current().GetClock().SetTimeScale(scale);
}
// Broadcasts name with args on the game-wide bus.
inline void Raise(std::string_view name, const ValueList& args = {})
{
    WyEventListener::Broadcast(name, args);
}
} // namespace zorvo::lane_steps
