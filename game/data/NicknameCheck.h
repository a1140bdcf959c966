#pragma once
// The nickname dialog's forbidden-word test: the name is lower-cased and cut at spaces, and every
// substring of each piece of 1 to MyGlobals::NicNameMaxLength - 1 characters is looked up exactly in
// the merged forbidden-word lists. Characters are UTF-8 code points; lower-casing covers ASCII,
// Latin-1, Greek and Cyrillic letters.

#include <functional>
#include <string>
#include <string_view>

namespace zorvo
{
// isForbidden answers one exact word (ZorvoTableManager::IsContainString).
bool ContainsForbiddenWord(std::string_view nickname,
                           const std::function<bool(std::string_view)>& isForbidden);
// Lower-cases the letters named above; other bytes are kept. Invalid UTF-8 is kept byte for byte.
std::string LowerCaseName(std::string_view text);
} // namespace zorvo
