/*
 * Reads typed, range-checked fields from a JSON object into variables that already hold their
 * defaults. The constructor parses the text, each typed read looks its key up through Find(), and
 * a value is written only after it has passed its checks. Find() also remembers the keys asked
 * for, which is why ReportUnknownKeys() has to come after the last read. The text is kept beside
 * the parsed document so that a problem can be traced back to its line.
 */
#include "game/core/ZorvoConfigReader.h"

#include "engine/platform/Assets.h"
#include "game/core/DataIssues.h"
#include "game/core/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace zorvo
{

ZorvoConfigReader::ZorvoConfigReader(std::string_view text, std::string_view file, DataIssueLog* issues)
    : m_text(text), m_file(file), m_issues(issues)
{
    JsonSource source;
    source.file = m_file;
    source.limits.maxBytes = 1024 * 1024;
    auto doc = ParseJsonDocument(text, source, issues);
    // m_doc stays null here, so later reads find nothing and leave their defaults in place.
    if (!doc)
        return; // reported by the parser
    if (!doc->is_object())
    {
        ReportDataIssue(issues, {m_file, 1, "", "expected a JSON object; using the defaults"});
        return;
    }
    m_doc = std::move(*doc);
}

const nlohmann::json* ZorvoConfigReader::Find(const char* key)
{
    // Recorded before the lookup, so a key counts as known whatever its value. A JSON null is
    // treated like an absent key: the default stays and nothing is reported.
    m_seen.insert(key);
    if (!m_doc.is_object())
        return nullptr;
    const auto it = m_doc.find(key);
    return it == m_doc.end() || it->is_null() ? nullptr : &*it;
}

// Gives the 1-based line of a top-level key, or 0 when the scan did not find it. The map is built
// on the first report, so a file without problems never pays for the scan.
int ZorvoConfigReader::LineOf(const char* key) const
{
    // One pass over the text finds the line of every top-level key, so reporting many keys (an asset
    // full of unknown ones) costs the length of the text once, not once per key.
    if (!m_keyLines)
    {
        m_keyLines.emplace();
        int line = 1;
        int depth = 0;
        for (std::size_t i = 0; i < m_text.size(); ++i)
        {
            const char c = m_text[i];
            if (c == '\n')
                ++line;
            else if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            else if (c == '"')
            {
                const std::size_t start = i + 1;
                std::size_t end = start;
                // A backslash steps over the character after it too, so an escaped quote does not
                // end the string.
                while (end < m_text.size() && m_text[end] != '"')
                    end += m_text[end] == '\\' ? 2 : 1;
                if (end >= m_text.size())
                    break;
                std::size_t next = end + 1;
                while (next < m_text.size() &&
                       (m_text[next] == ' ' || m_text[next] == '\t' || m_text[next] == '\r'))
                    ++next;
                // Only a string at depth 1 followed by a colon is a top-level key; string values
                // and keys of nested objects fail one of the two tests. emplace keeps the first
                // line if a key occurs twice.
                if (depth == 1 && next < m_text.size() && m_text[next] == ':')
                    m_keyLines->emplace(m_text.substr(start, end - start), line);
                // Jumping to the closing quote keeps braces and brackets inside strings from
                // changing the depth.
                i = end; // strings hold no line break in JSON
            }
        }
    }
    const auto it = m_keyLines->find(std::string_view(key));
    return it == m_keyLines->end() ? 0 : it->second;
}

void ZorvoConfigReader::Report(const char* key, const std::string& message) const
{
    ReportDataIssue(m_issues, {m_file, LineOf(key), key, message});
}

void ZorvoConfigReader::Int(const char* key, int& out, int min, int max)
{
    const nlohmann::json* v = Find(key);
    if (v == nullptr)
        return;
    // The type test comes first so that get() runs only on integers, and the range is checked as
    // long long before the narrowing to int. A value such as 5.0 is rejected, since it parses as a
    // floating-point number.
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max)
    {
        Report(key, fmt::format("expected an integer {}..{}; keeping {}", min, max, out));
        return;
    }
    out = static_cast<int>(v->get<long long>());
}

void ZorvoConfigReader::Float(const char* key, float& out, float min, float max)
{
    const nlohmann::json* v = Find(key);
    if (v == nullptr)
        return;
    // A value that is not a number becomes NaN, which fails the negated range test below and so
    // shares its report.
    const double d = v->is_number() ? v->get<double>() : std::nan("");
    if (!(d >= min && d <= max))
    {
        Report(key, fmt::format("expected a number {}..{}; keeping {}", min, max, out));
        return;
    }
    out = static_cast<float>(d);
}

void ZorvoConfigReader::Color(const char* key, glm::vec4& out)
{
    // Starts empty so that the size tells the outcome: FloatList() leaves it untouched for a
    // missing or bad value, and the colour is then kept.
    std::vector<float> rgba;
    FloatList(key, rgba, 4, 0.0f, 1.0f);
    if (rgba.size() == 4)
        out = glm::vec4(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void ZorvoConfigReader::FloatList(const char* key, std::vector<float>& out, std::size_t count, float min,
                                  float max)
{
    const nlohmann::json* v = Find(key);
    if (v == nullptr)
        return;
    const auto bad = [&] {
        Report(key,
               fmt::format("expected a list of {} numbers {}..{}; keeping the default", count, min, max));
    };
    if (!v->is_array() || v->size() != count)
        return bad();
    // Collected aside and moved out only at the end, so a bad item halfway through leaves the
    // caller's list whole.
    std::vector<float> values;
    for (const auto& item : *v)
    {
        const double d = item.is_number() ? item.get<double>() : std::nan("");
        if (!(d >= min && d <= max))
            return bad();
        values.push_back(static_cast<float>(d));
    }
    out = std::move(values);
}

void ZorvoConfigReader::ReportUnknownKeys()
{
    if (!m_doc.is_object())
        return;
    for (const auto& [key, value] : m_doc.items())
        if (m_seen.find(key) == m_seen.end())
            ReportDataIssue(m_issues, {m_file, LineOf(key.c_str()), key, "unknown field; ignored"});
}

std::optional<ShippedConfigText> ReadShippedConfig(std::string_view resourcePath, DataIssueLog* issues)
{
    auto text = platform::Assets::ReadText(resourcePath, {".json"});
    if (!text)
    {
        ReportDataIssue(issues, {std::string(resourcePath), 0, "", "missing; using the defaults"});
        return std::nullopt;
    }
    return ShippedConfigText{std::move(*text), std::string(resourcePath) + ".json"};
}
} // namespace zorvo
