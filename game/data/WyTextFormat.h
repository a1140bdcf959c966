#pragma once
// Composite formatting of texts from the string table: numbered placeholders "{0}", "{1,5}",
// "{0:n0}", "{0:F1}" with the argument list a caller passes, the way the texts are authored.
//
// Supported: "{{" and "}}" for literal braces; alignment (",n" right, ",-n" left); the standard
// numeric formats D, E, F, G, N, P, R, X (with a precision) and custom numeric formats made of 0, #,
// '.', ',' (groups and thousands scaling), '%', quoted literals and sections ';'. Numbers use '.' for
// the decimal point and ',' for groups; a tie rounds away from zero. Strings and bools ignore the
// format; null gives an empty text; an enumeration shows its number. Not a number shows as "NaN" and
// the infinities as "∞" and "-∞" under every format that takes a fraction.

#include "engine/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvo
{
// The formatted text, or nothing when the format is malformed, names an argument that was not given,
// or asks for a format that cannot apply to its argument (D or X of a fraction, any format of an
// object). Callers then show the text unformatted.
std::optional<std::string> FormatComposite(std::string_view format, const ValueList& args);

// One argument under one format string ("" for the default form).
std::optional<std::string> FormatValue(const Value& value, std::string_view formatString);
} // namespace zorvo
