/*
 * Reads JSON text into typed values within set limits and reports what does not fit.
 * ParseJsonDocument checks size and nesting on the raw text before the parser runs;
 * TableMessageArray then finds the rows of a table, and a JsonFieldReader reads the members of one
 * object. A Read overload writes its output only on success, so the value the caller put there is
 * the default. A missing or null member keeps it silently, an unusable one keeps it with a report.
 */
#include "game/core/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zorvo
{
namespace
{
using Json = nlohmann::json;

// Depth and row-line scan over raw text, before the parser sees it. Counts brackets outside strings.
struct ScanResult
{
    // At most one above the limit, because the scan stops there.
    int maxDepth = 0;
    // Lines of the opening braces at row depth, in text order. Entry i belongs to row i as long as
    // every row is an object and no other object sits at that depth.
    std::vector<int> rowLines;
};

// Does not validate: mismatched brackets pass here and are left to the parser. The depth is stored
// before the early return, so the caller can tell from maxDepth that the limit was passed.
ScanResult ScanJson(std::string_view text, int depthLimit)
{
    ScanResult result;
    int depth = 0;
    int line = 1;
    bool inString = false;
    bool escaped = false;
    // Rows sit inside {"message": [...]} (depth 3), or inside a bare array (depth 2).
    const size_t first = text.find_first_not_of(" \t\r\n");
    const int rowDepth = first != std::string_view::npos && text[first] == '[' ? 2 : 3;
    for (const char c : text)
    {
        if (c == '\n')
            ++line;
        if (inString)
        {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string and an escaped backslash does not escape the quote behind it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c)
        {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            ++depth;
            // In {"message":[{"id":1}]} the outer brace is depth 1, the list 2 and the row 3, so
            // the row's line is kept; an object inside the row is at 4 and is passed over.
            if (c == '{' && depth == rowDepth)
                result.rowLines.push_back(line);
            result.maxDepth = std::max(result.maxDepth, depth);
            if (depth > depthLimit)
                return result;
            break;
        case '}':
        case ']':
            --depth;
            break;
        default:
            break;
        }
    }
    return result;
}

std::optional<int64_t> ParseDecimal(std::string_view text)
{
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so the plus is stepped over here.
    if (begin != end && *begin == '+')
        ++begin;
    // The whole text must be used up: "12a", " 12", an empty text and a value beyond 64 bits give
    // no number.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end)
        return std::nullopt;
    return value;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads exactly count digits and moves pos only on success. On "2024-05" from 0 with count 4 it
// gives 2024 and leaves pos at the dash.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out)
{
    if (pos + count > text.size())
        return false;
    out = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

// Steps over c if it comes next and otherwise leaves pos alone, so it serves required separators
// and, with the result ignored, optional ones.
bool Expect(std::string_view text, size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c)
    {
        ++pos;
        return true;
    }
    return false;
}
} // namespace

DateTime MinDateTime()
{
    using namespace std::chrono;
    return DateTime(sys_days(year(1) / January / 1));
}

// Takes a date alone, or a date and a time with optional seconds, fraction and zone. The offset is
// taken off the result; a text without a zone is used as it stands.
std::optional<DateTime> ParseDateTime(std::string_view text)
{
    using namespace std::chrono;
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d))
        return std::nullopt;
    // The month is tested before DaysInMonth, which uses it as a table index.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo))
        return std::nullopt;
    int offsetMinutes = 0;
    if (pos < text.size())
    {
        if (text[pos] != 'T' && text[pos] != ' ')
            return std::nullopt;
        ++pos;
        if (!ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi))
            return std::nullopt;
        if (Expect(text, pos, ':') && !ReadDigits(text, pos, 2, s))
            return std::nullopt;
        if (Expect(text, pos, '.'))
        {
            // Fraction digits are checked but dropped; a point without digits fails.
            const size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
                ++pos;
            if (pos == start)
                return std::nullopt;
        }
        // Second 60 is let through for leap seconds, and the sum at the end carries it: 23:59:60
        // becomes 00:00:00 of the next day.
        if (h > 23 || mi > 59 || s > 60)
            return std::nullopt;
        // Z means an offset of zero, which is already set, so only the letter is consumed.
        if (Expect(text, pos, 'Z'))
        {
        }
        else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        {
            const int sign = text[pos] == '-' ? -1 : 1;
            ++pos;
            int oh = 0, om = 0;
            if (!ReadDigits(text, pos, 2, oh))
                return std::nullopt;
            // The colon is optional: +0530 and +05:30 both give 330 minutes.
            Expect(text, pos, ':');
            if (!ReadDigits(text, pos, 2, om) || oh > 14 || om > 59)
                return std::nullopt;
            offsetMinutes = sign * (oh * 60 + om);
        }
        if (pos != text.size())
            return std::nullopt;
    }
    const sys_days day = sys_days(year(y) / month(static_cast<unsigned>(mo)) / static_cast<unsigned>(d));
    // 2024-03-01T01:30+02:00 has an offset of 120 minutes and becomes 2024-02-29 23:30.
    return DateTime(day) + hours(h) + minutes(mi) + seconds(s) - minutes(offsetMinutes);
}

std::optional<Json> ParseJsonDocument(std::string_view text, JsonSource& source, DataIssueLog* issues)
{
    if (text.size() > source.limits.maxBytes)
    {
        ReportDataIssue(
            issues, {source.file, 0, "",
                     "document larger than " + std::to_string(source.limits.maxBytes) + " bytes; ignored"});
        return std::nullopt;
    }
    // Scanned first so that text nested too deeply never reaches the parser.
    ScanResult scan = ScanJson(text, source.limits.maxDepth);
    if (scan.maxDepth > source.limits.maxDepth)
    {
        ReportDataIssue(
            issues, {source.file, 0, "",
                     "nested deeper than " + std::to_string(source.limits.maxDepth) + " levels; ignored"});
        return std::nullopt;
    }
    // Replaced even when the parse below fails.
    source.rowLines = std::move(scan.rowLines);
    try
    {
        return Json::parse(text.begin(), text.end());
    }
    catch (const Json::parse_error& error)
    {
        // The parser counts bytes from 1 and stops just past the offending character.
        const size_t at = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        const int line =
            1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
        ReportDataIssue(issues, {source.file, line, "", "not valid JSON; ignored"});
        return std::nullopt;
    }
    catch (const Json::exception&)
    {
        ReportDataIssue(issues, {source.file, 0, "", "not valid JSON; ignored"});
        return std::nullopt;
    }
}

JsonFieldReader::JsonFieldReader(const Json& object, const JsonSource& source, std::string prefix, int line,
                                 DataIssueLog* issues)
    : m_object(object), m_source(source), m_prefix(std::move(prefix)), m_line(line), m_issues(issues)
{
    // Reported once here; Find then returns null for every key, so the single reads stay silent.
    if (!m_object.is_object())
        ReportDataIssue(m_issues, {m_source.file, m_line, m_prefix, "expected an object; defaults used"});
}

std::string JsonFieldReader::Name(const char* key) const
{
    return m_prefix.empty() ? std::string(key) : m_prefix + "." + key;
}

void JsonFieldReader::Report(const char* key, std::string message) const
{
    ReportDataIssue(m_issues, {m_source.file, m_line, Name(key), std::move(message)});
}

const Json* JsonFieldReader::Find(const char* key) const
{
    if (!m_object.is_object())
        return nullptr;
    const auto it = m_object.find(key);
    // Null counts as missing. The returned pointer leads into the JSON object and is good only
    // while that object lives unchanged.
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool JsonFieldReader::Has(const char* key) const
{
    return Find(key) != nullptr;
}

// Accepts integers, whole floats, decimal text and booleans, so 7, 7.0 and "7" all give 7 while
// 7.5 is reported. Both bounds are inclusive.
std::optional<int64_t> JsonFieldReader::ReadInteger(const char* key, int64_t lo, int64_t hi)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return std::nullopt;
    std::optional<int64_t> number;
    bool unsignedTooLarge = false;
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64_t maximum would turn negative there.
    if (value->is_number_unsigned())
    {
        const auto u = value->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            unsignedTooLarge = true;
        else
            number = static_cast<int64_t>(u);
    }
    else if (value->is_number_integer())
        number = value->get<int64_t>();
    else if (value->is_number_float())
    {
        const double d = value->get<double>();
        // The bounds lie just inside the int64_t range, since converting a double beyond it is
        // undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= -9.2e18 && d <= 9.2e18)
            number = static_cast<int64_t>(d);
    }
    else if (value->is_string())
        number = ParseDecimal(value->get_ref<const std::string&>());
    else if (value->is_boolean())
        number = value->get<bool>() ? 1 : 0;

    if (!number && !unsignedTooLarge)
    {
        Report(key, "expected an integer; default used");
        return std::nullopt;
    }
    // The flag is tested first because number is empty when it is set; it makes the report say out
    // of range, not wrong type.
    if (unsignedTooLarge || *number < lo || *number > hi)
    {
        Report(key,
               "integer out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]; default used");
        return std::nullopt;
    }
    return number;
}

void JsonFieldReader::Read(const char* key, int32_t& out)
{
    if (const auto v =
            ReadInteger(key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
        out = static_cast<int32_t>(*v);
}

void JsonFieldReader::Read(const char* key, uint32_t& out)
{
    if (const auto v = ReadInteger(key, 0, std::numeric_limits<uint32_t>::max()))
        out = static_cast<uint32_t>(*v);
}

void JsonFieldReader::Read(const char* key, int64_t& out)
{
    if (const auto v =
            ReadInteger(key, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()))
        out = *v;
}

void JsonFieldReader::Read(const char* key, uint64_t& out)
{
    const Json* value = Find(key);
    // Taken directly because ReadInteger cannot carry the upper half of the unsigned range. Other
    // forms, such as text, go through it and end at the int64_t maximum.
    if (value != nullptr && value->is_number_unsigned())
    {
        out = value->get<uint64_t>();
        return;
    }
    if (const auto v = ReadInteger(key, 0, std::numeric_limits<int64_t>::max()))
        out = static_cast<uint64_t>(*v);
}

void JsonFieldReader::Read(const char* key, uint16_t& out)
{
    if (const auto v = ReadInteger(key, 0, std::numeric_limits<uint16_t>::max()))
        out = static_cast<uint16_t>(*v);
}

void JsonFieldReader::Read(const char* key, float& out)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return;
    double d = 0.0;
    bool ok = false;
    if (value->is_number())
    {
        d = value->get<double>();
        ok = true;
    }
    else if (value->is_string())
    {
        const std::string& s = value->get_ref<const std::string&>();
        const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        ok = ec == std::errc() && ptr == s.data() + s.size() && !s.empty();
    }
    // 1e39 is finite as a double but too large for a float, so it is refused here before the cast.
    if (!ok || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    {
        Report(key, "expected a finite number; default used");
        return;
    }
    out = static_cast<float>(d);
}

void JsonFieldReader::Read(const char* key, bool& out)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return;
    // The numbers 0 and 1 pass as false and true; a 2 or the text "true" is reported.
    if (value->is_boolean())
        out = value->get<bool>();
    else if (value->is_number_integer() && (value->get<int64_t>() == 0 || value->get<int64_t>() == 1))
        out = value->get<int64_t>() == 1;
    else
        Report(key, "expected true or false; default used");
}

void JsonFieldReader::Read(const char* key, std::string& out)
{
    // The local optional tells no value from an empty text, so an empty text does replace the
    // default.
    std::optional<std::string> value;
    Read(key, value);
    if (value)
        out = std::move(*value);
}

void JsonFieldReader::Read(const char* key, std::optional<std::string>& out)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return;
    if (value->is_string())
    {
        const std::string& s = value->get_ref<const std::string&>();
        // Counted in bytes, not characters; a longer text is refused whole, not cut.
        if (s.size() > m_source.limits.maxStringBytes)
        {
            Report(key, "text longer than " + std::to_string(m_source.limits.maxStringBytes) +
                            " bytes; default used");
            return;
        }
        out = s;
    }
    else if (value->is_number_integer() || value->is_number_unsigned())
        out = value->dump(); // ids sometimes arrive as numbers
    else
        Report(key, "expected a string; default used");
}

void JsonFieldReader::Read(const char* key, DateTime& out)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return;
    if (value->is_string())
    {
        // Text that does not parse falls through to the same report as a value that is not text.
        if (const auto parsed = ParseDateTime(value->get_ref<const std::string&>()))
        {
            out = *parsed;
            return;
        }
    }
    Report(key, "expected a date-time text; default used");
}

const Json* JsonFieldReader::ArrayAt(const char* key) const
{
    const Json* value = Find(key);
    if (value == nullptr)
        return nullptr;
    if (!value->is_array())
    {
        Report(key, "expected a list; ignored");
        return nullptr;
    }
    return value;
}

// Gives the number of items to read: with a limit of 100, a list of 250 yields 100 and one report.
size_t JsonFieldReader::ListCount(const Json& items, const char* key) const
{
    if (items.size() > m_source.limits.maxListItems)
    {
        Report(key, "list too long; the rest is ignored");
        return m_source.limits.maxListItems;
    }
    return items.size();
}

const Json& JsonFieldReader::ItemAt(const Json& items, size_t index)
{
    // The index must be below the list's size; this operator does not check it.
    return items[index];
}

// Accepts the two shapes ScanJson expects, a bare list or an object with a "message" list. An
// empty list is a valid result; null comes only after a report. The pointer leads into document,
// which must outlive it.
const Json* TableMessageArray(const Json& document, const JsonSource& source, DataIssueLog* issues)
{
    if (document.is_array())
        return &document;
    if (document.is_object())
    {
        const auto it = document.find("message");
        if (it != document.end() && it->is_array())
            return &*it;
    }
    ReportDataIssue(issues, {source.file, 0, "message", "expected a list of rows; no rows read"});
    return nullptr;
}

size_t TableArraySize(const Json& items)
{
    return items.size();
}
const Json& TableArrayItem(const Json& items, size_t index)
{
    // Not range-checked either: the index must stay below TableArraySize.
    return items[index];
}
} // namespace zorvo
