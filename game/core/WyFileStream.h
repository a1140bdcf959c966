#pragma once
// Reader of the packaged roll-record text. The path a caller passes is not used to open anything:
// the text always comes from the packaged resource "roll_data" inside the assets root, so no caller
// (and nothing a caller was given) can point it at another file. Writing is not supported.
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace zorvo
{
class WyFileStream
{
public:
    WyFileStream() = delete;

    // Name of the packaged resource (at the assets root, ".txt" or ".xml").
    static constexpr std::string_view kResourceName = "roll_data";

    // The text of "roll_data", whatever `inPath` says; nothing when it is missing or not text
    // (it holds NUL bytes).
    static std::optional<std::string> ReadString(std::string_view inPath);
    // Does nothing: the packaged records are read-only.
    static void WriteString(std::string_view inText, std::string_view inPath);
};
} // namespace zorvo
