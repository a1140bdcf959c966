#pragma once
// Reading the JSON answers of the game server's HTTP services into records by field name (keys
// without a field are ignored, absent keys keep the record's defaults). A bare JSON array is first
// wrapped as the named list of an object ({"users": [...]} for the account service). Text that is
// not JSON (or too large or too deep) gives false.

#include "game/core/JsonFields.h"

#include <string>
#include <string_view>

namespace zorvo::ZorvoSocket
{
// Parses text (wrapping a bare array under listKey when listKey is set) and fills out with
// ReadRecord(JsonFieldReader&, T&). what names the answer in diagnostics.
template <class T> bool ReadHttpAnswer(std::string_view text, const char* listKey, const char* what, T& out)
{
    std::string wrapped;
    if (listKey != nullptr && !text.empty() && text.front() == '[')
    {
        wrapped.append("{\"").append(listKey).append("\": ").append(text).append("}");
        text = wrapped;
    }
    JsonSource source;
    source.file = what;
    const std::optional<nlohmann::json> doc = ParseJsonDocument(text, source, nullptr);
    if (!doc)
        return false;
    JsonFieldReader reader(*doc, source, "", 0, nullptr);
    T record{};
    ReadRecord(reader, record);
    out = std::move(record);
    return true;
}
} // namespace zorvo::ZorvoSocket
