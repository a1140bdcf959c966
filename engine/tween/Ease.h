#pragma once
// Easing curves: maps a tween's linear progress t in [0, 1] to the eased progress. Every curve starts
// at 0 and ends at 1; Back, Elastic and Spring overshoot in between. Pure functions, any thread.

#include <optional>
#include <string_view>

namespace zorvo::tween
{
enum class Ease
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Spring, // a quick overshoot that settles, for snap-backs
};

// The eased progress for t; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

// Parses the names the argument tables use: "linear", "easeInQuad", "easeOutBounce", "spring", ...
// (case-insensitive; the "ease" prefix is optional). Unknown names give nothing.
std::optional<Ease> ParseEase(std::string_view name);
} // namespace zorvo::tween
