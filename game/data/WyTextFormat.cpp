/*
 * Turns numbered placeholders and numeric format strings into text without consulting a locale.
 * FormatComposite scans a text and passes the argument of each placeholder to FormatValue, which
 * picks a path by the value's kind. Finite numbers become a Decimal, a digit string plus the
 * position of its point, so rounding, percent and thousands scaling work on decimal digits and not
 * on binary fractions. FormatNumber then chooses between the one-letter standard formats and the
 * custom patterns. An empty optional from an inner step passes up unchanged and drops the whole
 * result. Nothing is kept between calls.
 */
#include "game/data/WyTextFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zorvo
{
namespace
{
// A number as decimal digits: value = 0.digits * 10^intDigits, digits without leading zeros
// (except for zero itself, which is "0" with intDigits 1).
struct Decimal
{
    bool negative = false;
    // The point's position lives only in intDigits: 12.5 is "125" with intDigits 2, 1200.0 is "12"
    // with 4, and 0.05 is "5" with -1.
    std::string digits = "0";
    int intDigits = 1;
    // Decides whether D and X apply, and lets G and R print every digit of an integer without an
    // exponent.
    bool integral = true; // came from an integer argument
    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

Decimal FromInt(int64_t value)
{
    Decimal d;
    d.negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest int64_t valid, since its magnitude does not
    // fit the signed type.
    const uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.intDigits = static_cast<int>(d.digits.size());
    return d;
}

template <class F> Decimal FromFloating(F value)
{
    Decimal d;
    d.integral = false;
    // Negative zero loses its sign here, so it prints as plain zero.
    d.negative = std::signbit(value) && value != 0;
    char buffer[64];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    if (ec != std::errc())
        return d;
    const std::string_view text(buffer, static_cast<size_t>(ptr - buffer));
    const size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus is parsed as part
    // of the exponent.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    if (digits.find_first_not_of('0') == std::string::npos)
        return d;
    d.digits = digits;
    // Scientific text has one digit before the point, while Decimal places the point before the
    // first digit, hence the one: 1.25e+02 becomes "125" with intDigits 3.
    d.intDigits = exponent + 1;
    return d;
}

// Rounds to `decimals` digits after the point, half away from zero.
Decimal Round(Decimal d, int decimals)
{
    // Count of leading digits that survive. For 12.345 at 2 decimals it is 2 + 2 = 4, so "12345"
    // is cut to "1234" and the dropped 5 raises it to "1235". A negative decimals rounds inside
    // the integer part, which General relies on.
    const int keep = d.intDigits + decimals;
    // The first kept place lies more than one position above the first digit, so the value is
    // under half a unit: 0.004 at 1 decimal has keep -1.
    if (keep < 0)
        return Decimal{d.negative, "0", 1, d.integral};
    if (static_cast<size_t>(keep) >= d.digits.size())
        return d;
    // The tie is judged on the shortest decimal digits, so 2.675 at 2 decimals gives 2.68 even
    // though its binary value lies slightly below the tie.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up)
    {
        // Nines turn to zero while the carry moves left. With keep 0 the loop does not run, and
        // the insertion below supplies the digit: 0.5 at 0 decimals becomes "1" with intDigits 1.
        int i = keep - 1;
        for (; i >= 0; --i)
        {
            if (d.digits[static_cast<size_t>(i)] == '9')
                d.digits[static_cast<size_t>(i)] = '0';
            else
            {
                ++d.digits[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran past the first digit, so the number grows by one place: 9.96 at 1 decimal
        // goes from "99" to "00" to "100" with intDigits 2, which is 10.0.
        if (i < 0)
        {
            d.digits.insert(d.digits.begin(), '1');
            ++d.intDigits;
        }
    }
    // Restores the one form of zero, so digits is not left empty for code that reads digits[0].
    // The sign flag may stay set, so printing code tests IsZero as well.
    if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos)
        return Decimal{d.negative, "0", 1, d.integral};
    return d;
}

// Fills places beyond the stored digits with zeros and strips leading ones. A value below 1 gives
// an empty string: Fixed turns that into "0", while Custom keeps it so that "#.##" can show 0.5 as
// ".5".
std::string IntegerPart(const Decimal& d)
{
    std::string out;
    for (int i = 0; i < d.intDigits; ++i)
        out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0');
    const size_t first = out.find_first_not_of('0');
    return first == std::string::npos ? std::string() : out.substr(first);
}

// Gives exactly the requested number of places without rounding, so callers round first. An index
// before the first digit is a zero of the fraction: 0.05 at 2 places reads indexes -1 and 0,
// giving "05".
std::string FractionPart(const Decimal& d, int decimals)
{
    std::string out;
    for (int i = 0; i < decimals; ++i)
    {
        const int index = d.intDigits + i;
        out.push_back(index >= 0 && index < static_cast<int>(d.digits.size())
                          ? d.digits[static_cast<size_t>(index)]
                          : '0');
    }
    return out;
}

std::string Group(const std::string& integer)
{
    std::string out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i)
    {
        // Counting from the right end puts the commas at full groups of three: "1234567" gets them
        // before the digits at 1 and 4.
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(integer[static_cast<size_t>(i)]);
    }
    return out;
}

// Rounding comes before the split, so a carry can reach the integer part. The sign is tested on
// the rounded value: -0.001 at 2 decimals prints "0.00".
std::string Fixed(const Decimal& value, int decimals, bool grouped)
{
    const Decimal d = Round(value, decimals);
    std::string integer = IntegerPart(d);
    if (integer.empty())
        integer.push_back('0');
    std::string out;
    if (d.negative && !d.IsZero())
        out.push_back('-');
    out += grouped ? Group(integer) : integer;
    if (decimals > 0)
    {
        out += '.';
        out += FractionPart(d, decimals);
    }
    return out;
}

// Moves the point behind the first digit, rounds there and prints the exponent apart. 9.996 at 2
// decimals rounds to "1000" with intDigits 2, so the exponent rises to 1 and the mantissa reads
// 1.00. Zero skips this and keeps exponent 0.
std::string Scientific(const Decimal& value, int decimals, char e, int minExponentDigits)
{
    Decimal d = value;
    int exponent = 0;
    if (!d.IsZero())
    {
        exponent = d.intDigits - 1;
        d.intDigits = 1;
        d = Round(d, decimals);
        if (d.intDigits > 1) // rounding carried into a new digit
        {
            ++exponent;
            d.intDigits = 1;
        }
    }
    std::string out;
    if (d.negative && !d.IsZero())
        out.push_back('-');
    out.push_back(d.digits[0]);
    if (decimals > 0)
    {
        out += '.';
        out += FractionPart(d, decimals);
    }
    std::string expDigits = std::to_string(std::abs(exponent));
    while (static_cast<int>(expDigits.size()) < minExponentDigits)
        expDigits.insert(expDigits.begin(), '0');
    out += e;
    out += exponent < 0 ? '-' : '+';
    return out + expDigits;
}

// The shortest text that reads back as the value ("R", and the default of fractions).
std::string Shortest(const Decimal& d)
{
    // Up to 15 integer places are written out; 1e15 has 16 and shows as "1E+15".
    if (d.intDigits > 15 || d.intDigits < -4)
        return Scientific(d, static_cast<int>(d.digits.size()) - 1, 'E', 2);
    // Just enough places for all stored digits, so Fixed rounds nothing away: 0.05 has one digit
    // and intDigits -1, giving 2.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.intDigits);
    return Fixed(d, decimals, false);
}

// The precision counts significant digits, not decimals; zero or less means the shortest form.
std::string General(const Decimal& value, int precision)
{
    if (precision <= 0)
        return Shortest(value);
    Decimal d = value;
    if (!d.IsZero())
    {
        // Turns negative when the integer part alone has more digits than the precision. 1234.0 at
        // precision 3 gives -1, keeps "123" and ends as "1.23E+03".
        const int decimals = precision - d.intDigits;
        d = Round(d, decimals);
    }
    // Must be read after rounding, since a carry can raise it: 999.6 at precision 3 becomes 1000,
    // so its exponent is 3 and it prints as "1E+03".
    const int exponent = d.IsZero() ? 0 : d.intDigits - 1;
    // Trailing zeros are not shown in the general form.
    std::string digits = d.digits;
    // Dropping these zeros leaves the value unchanged because intDigits still holds its size; at
    // least one digit stays for Scientific to read.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    d.digits = digits;
    if (exponent >= precision || exponent < -5)
        return Scientific(d, static_cast<int>(digits.size()) - 1, 'E', 2);
    return Fixed(d, std::max(0, static_cast<int>(digits.size()) - d.intDigits), false);
}

// Applies a one-letter format. Without a written precision, F, N and P use 2 decimals and E uses
// 6. An unknown letter, or D or X of a fraction, yields nothing.
std::optional<std::string> Standard(const Decimal& d, int64_t intValue, char kind, int precision,
                                    bool hasPrecision)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(kind)));
    switch (upper)
    {
    case 'D':
    {
        if (!d.integral)
            return std::nullopt;
        std::string digits = d.digits;
        while (static_cast<int>(digits.size()) < precision)
            digits.insert(digits.begin(), '0');
        // The sign is added after the padding and does not count toward the precision: -12 under
        // D5 is "-00012".
        if (d.negative)
            digits.insert(digits.begin(), '-');
        return digits;
    }
    case 'X':
    {
        if (!d.integral)
            return std::nullopt;
        static constexpr char kLower[] = "0123456789abcdef";
        static constexpr char kUpper[] = "0123456789ABCDEF";
        const char* set = kind == 'x' ? kLower : kUpper;
        // A negative value that fits 32 bits shows as its 32-bit pattern, so -1 is "ffffffff" and
        // not sixteen digits. Below INT32_MIN all 64 bits are used.
        uint64_t bits = intValue >= INT32_MIN && intValue < 0 ? static_cast<uint32_t>(intValue)
                                                              : static_cast<uint64_t>(intValue);
        std::string out;
        // Testing at the end gives zero its one digit.
        do
        {
            out.insert(out.begin(), set[bits & 15u]);
            bits >>= 4;
        } while (bits != 0);
        while (static_cast<int>(out.size()) < precision)
            out.insert(out.begin(), '0');
        return out;
    }
    case 'F':
        return Fixed(d, hasPrecision ? precision : 2, false);
    case 'N':
        return Fixed(d, hasPrecision ? precision : 2, true);
    case 'P':
    {
        // Moving the point two places multiplies by 100 exactly: 0.125 prints "12.50%". Zero is
        // left alone to keep its intDigits of 1.
        Decimal scaled = d;
        if (!scaled.IsZero())
            scaled.intDigits += 2;
        std::string out = Fixed(scaled, hasPrecision ? precision : 2, true);
        out.push_back('%');
        return out;
    }
    case 'E':
        return Scientific(d, hasPrecision ? precision : 6, kind == 'e' ? 'e' : 'E', 3);
    case 'G':
        // A plain G on an integer goes around General, whose large values would switch to an
        // exponent.
        return d.integral && !hasPrecision ? Fixed(d, 0, false) : General(d, precision);
    case 'R':
        return d.integral ? Fixed(d, 0, false) : Shortest(d);
    default:
        return std::nullopt;
    }
}

// Custom numeric formats ("#,##0", "0.0", "00", "0.##%").
struct CustomToken
{
    enum class Kind
    {
        Zero,
        Hash,
        Point,
        Comma,
        Percent,
        Literal
    } kind;
    // Filled for Literal only; the other kinds stand for themselves.
    std::string text;
};

// Splits one section into tokens. A trailing backslash or an unclosed quote makes the format
// malformed; a character without a special meaning becomes a literal.
std::optional<std::vector<CustomToken>> Tokenize(std::string_view section)
{
    std::vector<CustomToken> tokens;
    for (size_t i = 0; i < section.size(); ++i)
    {
        const char c = section[i];
        using K = CustomToken::Kind;
        switch (c)
        {
        case '0':
            tokens.push_back({K::Zero, {}});
            break;
        case '#':
            tokens.push_back({K::Hash, {}});
            break;
        case '.':
            tokens.push_back({K::Point, {}});
            break;
        case ',':
            tokens.push_back({K::Comma, {}});
            break;
        case '%':
            tokens.push_back({K::Percent, {}});
            break;
        case '\\':
            if (i + 1 >= section.size())
                return std::nullopt;
            tokens.push_back({K::Literal, std::string(1, section[++i])});
            break;
        case '\'':
        case '"':
        {
            // A backslash has no effect inside quotes, and Sections treats it the same way, so
            // both agree on where a quoted text ends.
            const size_t end = section.find(c, i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            tokens.push_back({K::Literal, std::string(section.substr(i + 1, end - i - 1))});
            i = end;
            break;
        }
        default:
            tokens.push_back({K::Literal, std::string(1, c)});
            break;
        }
    }
    return tokens;
}

// Measures the pattern first (point, groups, scaling, least and most digits), then scales and
// rounds the number, and last lays the digits into the pattern. withSign is false when the chosen
// section carries the sign itself.
std::optional<std::string> Custom(Decimal d, std::string_view section, bool withSign)
{
    using K = CustomToken::Kind;
    const auto parsed = Tokenize(section);
    if (!parsed)
        return std::nullopt;
    const std::vector<CustomToken>& tokens = *parsed;
    const auto isDigit = [](const CustomToken& t) { return t.kind == K::Zero || t.kind == K::Hash; };

    // Without a point this stays at tokens.size(), so every token counts as integer part and the
    // fraction loops do not run. Later points print nothing.
    size_t point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == K::Point)
        {
            point = i;
            break;
        }
    // Commas right before the point (or the end of the integer digits) scale by 1000 each; commas
    // between integer digits switch groups on.
    size_t lastIntDigit = point;
    for (size_t i = 0; i < point; ++i)
        if (isDigit(tokens[i]))
            lastIntDigit = i;
    bool grouped = false;
    int scale = 0;
    bool seenDigit = false;
    for (size_t i = 0; i < point; ++i)
    {
        if (isDigit(tokens[i]))
            seenDigit = true;
        else if (tokens[i].kind == K::Comma && seenDigit)
        {
            if (lastIntDigit != point && i < lastIntDigit)
                grouped = true;
            else
                ++scale;
        }
    }
    int percents = 0;
    for (const CustomToken& t : tokens)
        if (t.kind == K::Percent)
            ++percents;
    // Every digit place from the first 0 to the point is mandatory, even a #: 5 under "0#" shows
    // as "05", but under "#0" as "5".
    int minInt = 0;
    bool seenZero = false;
    for (size_t i = 0; i < point; ++i)
        if (isDigit(tokens[i]))
        {
            seenZero = seenZero || tokens[i].kind == K::Zero;
            if (seenZero)
                ++minInt;
        }
    int maxFrac = 0;
    int minFrac = 0;
    for (size_t i = point + 1; i < tokens.size(); ++i)
        if (isDigit(tokens[i]))
        {
            ++maxFrac;
            // The last 0 sets the minimum, so "0.0#" has minFrac 1 and maxFrac 2: 5 shows "5.0"
            // and 5.25 shows "5.25".
            if (tokens[i].kind == K::Zero)
                minFrac = maxFrac;
        }

    // Scaling must precede Round, or the digits would be cut at the wrong place. 1234567 under
    // "#,##0," goes from intDigits 7 to 4, rounds to 1235 and shows "1,235".
    if (!d.IsZero())
        d.intDigits += 2 * percents - 3 * scale;
    d = Round(d, maxFrac);
    std::string integer = IntegerPart(d);
    while (static_cast<int>(integer.size()) < minInt)
        integer.insert(integer.begin(), '0');
    std::string fraction = FractionPart(d, maxFrac);
    // Removes only zeros from optional places. If nothing is left, the point is dropped too, so 5
    // under "0.##" is "5".
    while (static_cast<int>(fraction.size()) > minFrac && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (grouped)
        integer = Group(integer);

    // Integer tokens right to left: each digit place takes one digit (with its group comma); the
    // leftmost takes what is left.
    size_t firstIntDigit = point;
    for (size_t i = 0; i < point; ++i)
        if (isDigit(tokens[i]))
        {
            firstIntDigit = i;
            break;
        }
    std::string left;
    size_t remaining = integer.size();
    // Working from the right keeps literals between digits in place when the number has more
    // digits than the pattern: 12345 under "00-00" gives "123-45", the first place taking "12".
    for (size_t n = point; n-- > 0;)
    {
        const CustomToken& t = tokens[n];
        if (isDigit(t))
        {
            if (n == firstIntDigit)
            {
                left.insert(0, integer.substr(0, remaining));
                remaining = 0;
            }
            else if (remaining > 0)
            {
                size_t take = 1;
                // The separator travels with the digit to its right, so a group comma does not use
                // up a digit place of its own.
                if (remaining >= 2 && integer[remaining - 2] == ',')
                    take = 2;
                left.insert(0, integer.substr(remaining - take, take));
                remaining -= take;
            }
        }
        else if (t.kind == K::Literal)
            left.insert(0, t.text);
        else if (t.kind == K::Percent)
            left.insert(left.begin(), '%');
        if (n == point - 1 && firstIntDigit == point)
            left.insert(left.size(), integer); // no integer places: digits sit before the point
    }
    if (point == 0)
        left = integer;

    std::string right;
    size_t next = 0;
    for (size_t i = point + 1; i < tokens.size(); ++i)
    {
        const CustomToken& t = tokens[i];
        if (isDigit(t))
        {
            if (next < fraction.size())
                right.push_back(fraction[next++]);
        }
        else if (t.kind == K::Literal)
            right += t.text;
        else if (t.kind == K::Percent)
            right += "%";
    }
    std::string out = left;
    if (!fraction.empty())
        out += ".";
    out += right;
    // The sign goes before everything, literals included: -5 under "$0" is "-$5". A value rounded
    // to zero has none.
    const bool showSign = withSign && d.negative && !d.IsZero();
    if (showSign)
        out.insert(out.begin(), '-');
    return out;
}

// Splits at semicolons outside quotes and not escaped by a backslash. The last piece is added even
// if empty, so the result has at least one section.
std::vector<std::string_view> Sections(std::string_view format)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '\'' || c == '"')
            quote = c;
        else if (c == '\\')
            ++i;
        else if (c == ';')
        {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

std::optional<std::string> FormatNumber(const Decimal& d, int64_t intValue, std::string_view format)
{
    if (format.empty())
        return d.integral ? Fixed(d, 0, false) : Shortest(d);
    // A standard format is one letter and at most two digits.
    if (std::isalpha(static_cast<unsigned char>(format[0])) && format.size() <= 3 &&
        std::all_of(format.begin() + 1, format.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        // Stays 0 when no digits follow the letter; hasPrecision is what tells "F" from "F0".
        int precision = 0;
        const bool hasPrecision = format.size() > 1;
        if (hasPrecision)
            std::from_chars(format.data() + 1, format.data() + format.size(), precision);
        return Standard(d, intValue, format[0], precision, hasPrecision);
    }
    const std::vector<std::string_view> sections = Sections(format);
    if (sections.size() >= 2 && d.negative && !d.IsZero())
    {
        // The second section spells out how a negative looks, so it gets the magnitude: -5 under
        // "0;(0)" shows "(5)".
        Decimal positive = d;
        positive.negative = false;
        return Custom(positive, sections[1], false);
    }
    if (sections.size() >= 3 && d.IsZero())
        return Custom(d, sections[2], false);
    return Custom(d, sections[0], true);
}
} // namespace

// Not a number and the infinities have no digits: every format that applies to a fraction shows them
// as the number formats do ("NaN", "∞", "-∞"); D and X, which want an integer, do not apply.
template <class F> std::optional<std::string> NonFinite(F value, std::string_view formatString)
{
    const char kind = formatString.empty() ? '\0' : static_cast<char>(std::toupper(formatString[0]));
    // Matches the refusal of D and X that a finite fraction meets in Standard.
    if ((kind == 'D' || kind == 'X') && formatString.size() <= 3)
        return std::nullopt;
    if (std::isnan(value))
        return std::string("NaN");
    return std::string(value < 0 ? "-\u221E" : "\u221E");
}

std::optional<std::string> FormatValue(const Value& value, std::string_view formatString)
{
    switch (value.GetKind())
    {
    case Value::Kind::Null:
        return std::string();
    case Value::Kind::Bool:
        return std::string(value.AsBool() ? "True" : "False");
    case Value::Kind::String:
        return value.AsString();
    case Value::Kind::Int:
    case Value::Kind::Enum:
        return FormatNumber(FromInt(value.AsInt()), value.AsInt(), formatString);
    case Value::Kind::Float:
        if (!std::isfinite(value.AsFloat()))
            return NonFinite(value.AsFloat(), formatString);
        // The 0 for intValue is not used: only X reads it, and X refuses a Decimal that is not
        // integral.
        return FormatNumber(FromFloating(value.AsFloat()), 0, formatString);
    case Value::Kind::Double:
        if (!std::isfinite(value.AsDouble()))
            return NonFinite(value.AsDouble(), formatString);
        return FormatNumber(FromFloating(value.AsDouble()), 0, formatString);
    case Value::Kind::Object:
        return std::nullopt;
    }
    return std::nullopt;
}

// Copies plain text and replaces placeholders from left to right. An argument may be used several
// times or not at all. One bad placeholder fails the whole text, so no half-formatted result gets
// out.
std::optional<std::string> FormatComposite(std::string_view format, const ValueList& args)
{
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size())
    {
        const char c = format[i];
        if (c == '}')
        {
            if (i + 1 < format.size() && format[i + 1] == '}')
            {
                out.push_back('}');
                i += 2;
                continue;
            }
            // A lone closing brace outside a placeholder is malformed; only the doubled form gives
            // a literal one.
            return std::nullopt;
        }
        if (c != '{')
        {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{')
        {
            out.push_back('{');
            i += 2;
            continue;
        }
        // The placeholder ends at the first closing brace, even a quoted one, so a format string
        // cannot contain that character.
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view item = format.substr(i + 1, close - i - 1);
        i = close + 1;

        std::string_view formatString;
        // The colon is split off before the comma is looked for, so the commas of "{0:#,##0}" stay
        // in the format and are not taken for an alignment.
        if (const size_t colon = item.find(':'); colon != std::string_view::npos)
        {
            formatString = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (const size_t comma = item.find(','); comma != std::string_view::npos)
        {
            std::string_view align = item.substr(comma + 1);
            while (!align.empty() && align.front() == ' ')
                align.remove_prefix(1);
            while (!align.empty() && align.back() == ' ')
                align.remove_suffix(1);
            const auto [ptr, ec] = std::from_chars(align.data(), align.data() + align.size(), alignment);
            // The ptr check requires the number to fill the whole text; from_chars alone would
            // accept "5x" as 5.
            if (align.empty() || ec != std::errc() || ptr != align.data() + align.size() ||
                std::abs(alignment) > 1000)
                return std::nullopt;
            item = item.substr(0, comma);
        }
        // Blanks are allowed after the index but not before it: "{0 }" works and "{ 0}" fails.
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        size_t index = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || index >= args.size())
            return std::nullopt;
        std::optional<std::string> text = FormatValue(args[index], formatString);
        if (!text)
            return std::nullopt;
        const size_t width = static_cast<size_t>(std::abs(alignment));
        // Alignment only pads and does not cut longer text. A positive width pads on the left:
        // "{0,5}" with 42 puts three blanks before it.
        if (text->size() < width)
        {
            const std::string pad(width - text->size(), ' ');
            *text = alignment > 0 ? pad + *text : *text + pad;
        }
        out += *text;
    }
    return out;
}
} // namespace zorvo
