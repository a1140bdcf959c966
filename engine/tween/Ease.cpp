/*
 * Maps a linear progress to an eased one, and text to an easing choice. Evaluate limits the
 * progress to 0..1 and computes the chosen curve in its switch, handing the bounce and elastic
 * shapes to helpers that rely on that range. ParseEase reduces its input to a bare lowercase key
 * and searches a constant table for it, so the table's keys must have that same form. Nothing is
 * kept between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace zorvo::tween
{
namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Joins four parabolas, each shifted to its own centre and lifted so that neighbours meet at the
// value 1. Because n is d squared, the first reaches 1 at t = 1/d; at t = 2/d the second gives n *
// (0.5/d)^2 + 0.75 = 0.25 + 0.75 = 1. Changing n or d alone opens jumps at the joints.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t)
{
    // The formula does not reach 0 by itself: at t = 0 it gives about -0.0005, so the ends are
    // returned exactly.
    if (t <= 0.0f || t >= 1.0f)
        return t;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}

float OutElastic(float t)
{
    // Here the far end is the inexact one: at t = 1 the formula gives about 1.0005.
    if (t <= 0.0f || t >= 1.0f)
        return t;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

struct NamedEase
{
    std::string_view name;
    Ease ease;
};
// Keys are lowercase, without separators or the "ease" prefix, because ParseEase compares them
// with a key reduced that way. The size must equal the number of entries: a larger one leaves
// entries with an empty name, which an empty input would match. A new curve needs a row here and a
// case in Evaluate.
constexpr std::array<NamedEase, 23> kNames{{
    {"linear", Ease::Linear},
    {"inquad", Ease::InQuad},
    {"outquad", Ease::OutQuad},
    {"inoutquad", Ease::InOutQuad},
    {"incubic", Ease::InCubic},
    {"outcubic", Ease::OutCubic},
    {"inoutcubic", Ease::InOutCubic},
    {"insine", Ease::InSine},
    {"outsine", Ease::OutSine},
    {"inoutsine", Ease::InOutSine},
    {"inexpo", Ease::InExpo},
    {"outexpo", Ease::OutExpo},
    {"inoutexpo", Ease::InOutExpo},
    {"inback", Ease::InBack},
    {"outback", Ease::OutBack},
    {"inoutback", Ease::InOutBack},
    {"inelastic", Ease::InElastic},
    {"outelastic", Ease::OutElastic},
    {"inoutelastic", Ease::InOutElastic},
    {"inbounce", Ease::InBounce},
    {"outbounce", Ease::OutBounce},
    {"inoutbounce", Ease::InOutBounce},
    {"spring", Ease::Spring},
}};
} // namespace

float Evaluate(Ease ease, float t)
{
    // Only the input is limited; the result may still leave 0..1 for the overshooting curves.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // The second half is the first turned about the midpoint: t = 0.25 gives 0.125 and t =
        // 0.75 gives 1 - 0.5^2 / 2 = 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
        // At t = 0 the power is 2^-10, about 0.001, so the start is returned as an exact 0.
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f || t >= 1.0f)
            return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
        // Equals t^2 * ((kBack + 1) * t - kBack), which is negative until t is about 0.63: the
        // pull back before the move.
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
    {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
    {
        // Both halves give 0.5 at t = 0.5 whatever c is; c only sets how far they overshoot.
        constexpr float c = kBack * 1.525f;
        return t < 0.5f
                   ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                   : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        // Each half plays a whole curve in half the time and half the height, meeting at 0.5
        // because the helpers return their ends exactly.
        return t < 0.5f ? InElastic(2.0f * t) / 2.0f : 0.5f + OutElastic(2.0f * t - 1.0f) / 2.0f;
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::Spring:
        if (t >= 1.0f)
            return 1.0f;
        // A sine that quickens with t and fades out as t nears 1 is added to the linear progress;
        // the last factor lifts early values and falls to 1 at the end.
        return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
               (1.0f + 1.2f * (1.0f - t));
    }
    return t;
}

std::optional<Ease> ParseEase(std::string_view name)
{
    // "Ease_In-Out Quad" becomes "easeinoutquad" here and "inoutquad" once the prefix is cut. The
    // unsigned char cast is needed because std::tolower is undefined for negative values other
    // than EOF.
    std::string key;
    for (const char c : name)
        if (c != '_' && c != '-' && c != ' ')
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (key.starts_with("ease") && key.size() > 4)
        key.erase(0, 4);
    for (const auto& n : kNames)
        if (n.name == key)
            return n.ease;
    return std::nullopt;
}
} // namespace zorvo::tween
