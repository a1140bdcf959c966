/*
 * Reads go through the packaged-asset reader under one fixed name; a single NUL byte anywhere
 * rejects the whole text, not just the tail.
 */
#include "game/core/WyFileStream.h"

#include "engine/platform/Assets.h"

namespace zorvo
{

std::optional<std::string> WyFileStream::ReadString(std::string_view /*inPath*/)
{
    auto text = platform::Assets::ReadText(kResourceName, {".txt", ".xml"});
    if (!text || text->find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

void WyFileStream::WriteString(std::string_view /*inText*/, std::string_view /*inPath*/) {}
} // namespace zorvo
