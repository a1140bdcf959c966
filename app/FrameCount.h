#pragma once
// The "--frames N" argument of the picture and play modes: a whole number of frames in 1..kMaxFrames,
// digits only. Anything else is refused (the mode prints why and exits with status 2), so a typo or a
// number past the range never turns into a run that does not end, or into a default the user did not
// ask for.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::app
{
inline constexpr int kMaxFrames = 1'000'000; // about 4.6 hours at 60 frames a second

// The frame count of "--frames" in args: `absent` when the flag is not given, nothing (after a message
// on stderr) when its value is not a number in range.
std::optional<int> FramesArg(const std::vector<std::string>& args, int absent);
} // namespace zorvo::app
