/*
 * Runs format strings such as "{0:N2}" with their arguments through FormatComposite and compares
 * the result with the exact text wanted. The strings sit in tables of FormatCase rows, and a loop
 * over each table prints the row's format when it fails. Formats that do not fit their arguments
 * must give std::nullopt, not an empty string.
 */
#include "game/data/WyTextFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace zorvo
{
namespace
{
struct FormatCase
{
    const char* format;
    ValueList args;
    // Not read by the table of refused formats, whose rows leave it empty.
    const char* expected;
};

TEST(FormatComposite, FormatsTheWayTextsAreAuthored)
{
    // Halves round away from zero: 2.25 at F1 gives 2.3 and 0.5 at F0 gives 1. A negative that
    // rounds to zero loses its sign, so -0.001 at F2 is 0.00. A number format on a string is
    // ignored.
    const FormatCase cases[] = {
        {"{0}", {42}, "42"},
        {"{0} and {1}", {"a", "b"}, "a and b"},
        {"{1}{0}", {1, 2}, "21"},
        {"{0:n0}", {1234567}, "1,234,567"},
        {"{0:N0}", {-1234567}, "-1,234,567"},
        {"{0:n0}", {int64_t{9999999999}}, "9,999,999,999"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:F1}", {2.25f}, "2.3"},
        {"{0:F1}", {5}, "5.0"},
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:F0}", {0.5}, "1"},
        {"{0:D2}", {7}, "07"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:X}", {255}, "FF"},
        {"{0:P0}", {0.25}, "25%"},
        {"{0:E2}", {12345.0}, "1.23E+004"},
        {"{0:G}", {1.5f}, "1.5"},
        {"{0}", {0.1f}, "0.1"},
        {"{0:#,##0}", {1234}, "1,234"},
        {"{0:00}", {5}, "05"},
        {"{0:0.0}", {9.96}, "10.0"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:#,##0;(#,##0)}", {-1234}, "(1,234)"},
        {"{0:00':'00}", {905}, "09:05"},
        {"{0,5}|{1,-3}|", {12, "a"}, "   12|a  |"},
        {"{{0}} is {0}", {3}, "{0} is 3"},
        {"{0}", {true}, "True"},
        {"{0:n0}", {"text"}, "text"},
        {"{0}", {Value()}, ""},
        {"100%", {}, "100%"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatComposite(c.format, c.args), std::optional<std::string>(c.expected)) << c.format;
}

TEST(FormatComposite, NotANumberAndInfinitiesGivePlainTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The number format is dropped for these values but the alignment is kept: NaN in a width of 5
    // gets two spaces in front.
    const FormatCase cases[] = {
        {"{0}", {nan}, "NaN"},
        {"{0:N2}", {nan}, "NaN"},
        {"{0}", {inf}, "\u221E"},
        {"{0:F1}", {-inf}, "-\u221E"},
        {"{0:E2}", {static_cast<double>(inf)}, "\u221E"},
        {"{0:#,##0}", {-static_cast<double>(inf)}, "-\u221E"},
        {"{0:P0}", {static_cast<float>(nan)}, "NaN"},
        {"[{0,5}]", {nan}, "[  NaN]"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatComposite(c.format, c.args), std::optional<std::string>(c.expected)) << c.format;
    EXPECT_EQ(FormatComposite("{0:D2}", {nan}), std::nullopt) << "D still applies to integers only";
}

TEST(FormatComposite, ArgumentsThatDoNotFitGiveNothing)
{
    const FormatCase cases[] = {
        {"{1}", {1}, ""},       // index past the arguments
        {"{0}", {}, ""},        // no arguments at all
        {"{0", {1}, ""},        // unclosed placeholder
        {"a } b", {1}, ""},     // lone closing brace
        {"{x}", {1}, ""},       // not a number
        {"{-1}", {1}, ""},      // negative index
        {"{0:D2}", {1.5}, ""},  // D applies to integers only
        {"{0,99999}", {1}, ""}, // absurd alignment
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatComposite(c.format, c.args), std::nullopt) << c.format;
    // Outside the table because the value is a list: a valid index and format are still refused
    // when the argument has no text form.
    EXPECT_EQ(FormatComposite("{0}", {Value(std::vector<int>{1})}), std::nullopt) << "objects have no text";
}
} // namespace
} // namespace zorvo
