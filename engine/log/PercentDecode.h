#pragma once
// The one percent-decoder of the engine and the server (URLs, request targets, query strings). It
// needs the standard library alone, so it sits beside the log in zorvo_log, the library both link.

#include <optional>
#include <string>
#include <string_view>

namespace zorvo
{
// Undoes %XX escapes (hex digits of either case), and '+' as a space when plusIsSpace. Nothing for a
// broken escape (a '%' without two hex digits after it) or a NUL, escaped or not, so a decoded text
// never holds one.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);
} // namespace zorvo
