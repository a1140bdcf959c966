/*
 * Looks the flag up, parses the argument after it and lets the value through only when the text,
 * the parser and the range agree.
 */
#include "app/FrameCount.h"

#include "app/AppMode.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace zorvo::app
{
std::optional<int> FramesArg(const std::vector<std::string>& args, int absent)
{
    const auto flag = std::find(args.begin(), args.end(), "--frames");
    if (flag == args.end())
        return absent;
    // A flag in last place gives an empty text, which the digit test below refuses.
    const std::string_view text = flag + 1 == args.end() ? std::string_view() : std::string_view(*(flag + 1));
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars alone would read "-5" as a number and stop at the x of "12x" with 12.
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly || ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMaxFrames)
    {
        std::fprintf(stderr, "--frames wants a whole number from 1 to %d, not \"%.32s\"\n", kMaxFrames,
                     std::string(text).c_str());
        return std::nullopt;
    }
    return value;
}
} // namespace zorvo::app
