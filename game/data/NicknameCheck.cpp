/*
 * Lower-cases nicknames and searches them for forbidden words. The search folds the name, splits
 * it at spaces and offers runs of neighbouring code points to the caller's test until one matches.
 * Working in code points rather than bytes keeps multi-byte UTF-8 characters whole.
 */
#include "game/data/NicknameCheck.h"

#include "game/core/MyGlobals.h"

#include <set>
#include <vector>

namespace zorvo
{
namespace
{
// One code point per entry, each as its UTF-8 bytes; a malformed byte stands alone.
std::vector<std::string> SplitCodePoints(std::string_view text)
{
    std::vector<std::string> points;
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 6, so two bytes.
        // Stray continuation bytes match no pattern and count as one.
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 1;
        // A sequence cut off by the end of the text is taken byte by byte, which also keeps the
        // next loop inside the text.
        if (i + length > text.size())
            length = 1;
        // Setting length to 1 ends this loop as well.
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                length = 1;
        points.emplace_back(text.substr(i, length));
        i += length;
    }
    return points;
}

// Expects a point from SplitCodePoints, 1 to 4 bytes long. The bytes C3 89 give (3 << 6) | 9 =
// 0xC9.
char32_t Decode(const std::string& point)
{
    const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(point[i])); };
    switch (point.size())
    {
    case 1:
        return b(0);
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

// Writes three bytes at most, so LowerCaseName must keep four-byte points away from it.
std::string Encode(char32_t c)
{
    std::string out;
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else if (c < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

// Covers ranges of Latin, Greek and Cyrillic capitals: 0xC9 becomes 0xE9 and 0x401 becomes 0x451.
// 0xD7 is the multiplication sign and has no lower case.
char32_t Lower(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}
} // namespace

std::string LowerCaseName(std::string_view text)
{
    std::string out;
    for (const std::string& point : SplitCodePoints(text))
    {
        // A lone byte from 0x80 up is malformed and is copied unchanged, as are four-byte points.
        const bool wellFormed = point.size() > 1 || static_cast<unsigned char>(point[0]) < 0x80;
        out += wellFormed && point.size() <= 3 ? Encode(Lower(Decode(point))) : point;
    }
    return out;
}

bool ContainsForbiddenWord(std::string_view nickname,
                           const std::function<bool(std::string_view)>& isForbidden)
{
    const std::string lower = LowerCaseName(nickname);
    // Counted in code points; a limit of 0 means no piece is tested.
    const size_t maxLength =
        MyGlobals::NicNameMaxLength > 1 ? static_cast<size_t>(MyGlobals::NicNameMaxLength - 1) : 0;
    std::set<std::string> seen;
    size_t start = 0;
    while (start <= lower.size())
    {
        const size_t space = lower.find(' ', start);
        const std::string word =
            lower.substr(start, space == std::string::npos ? std::string::npos : space - start);
        // After the last word, start moves past the size and ends the loop.
        start = space == std::string::npos ? lower.size() + 1 : space + 1;
        // Double spaces give empty words, and a repeated word would only repeat the same tests.
        if (word.empty() || !seen.insert(word).second)
            continue;
        const std::vector<std::string> points = SplitCodePoints(word);
        for (size_t from = 0; from < points.size(); ++from)
        {
            // Grows by one code point per step: "abc" is tried as a, ab, abc, b, bc, c when the
            // limit allows three.
            std::string piece;
            for (size_t length = 1; length <= maxLength && from + length <= points.size(); ++length)
            {
                piece += points[from + length - 1];
                if (isForbidden(piece))
                    return true;
            }
        }
    }
    return false;
}
} // namespace zorvo
