#pragma once
// Reads the flat fields of a tuning asset (a JSON object) with content diagnostics: every problem is
// reported with file, line and field, and the field keeps its default. Used by the game and camera
// tuning assets only, which also share ReadShippedConfig() for their shipped files.

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class DataIssueLog;

class ZorvoConfigReader
{
public:
    // Parses `text`; a document that is not a JSON object is reported once and reads nothing.
    ZorvoConfigReader(std::string_view text, std::string_view file, DataIssueLog* issues);

    void Int(const char* key, int& out, int min, int max);
    void Float(const char* key, float& out, float min, float max);
    // Four numbers 0..1: [r, g, b, a].
    void Color(const char* key, glm::vec4& out);
    // Exactly `count` numbers between min and max, or the list stays as it was.
    void FloatList(const char* key, std::vector<float>& out, std::size_t count, float min, float max);
    // Reports every key that no read asked for (a misspelt field would otherwise go unnoticed).
    void ReportUnknownKeys();

private:
    const nlohmann::json* Find(const char* key);
    void Report(const char* key, const std::string& message) const;
    int LineOf(const char* key) const;

    std::string m_text;
    std::string m_file;
    DataIssueLog* m_issues;
    nlohmann::json m_doc;
    std::set<std::string, std::less<>> m_seen;
    mutable std::optional<std::map<std::string, int, std::less<>>> m_keyLines; // top-level key -> line
};

// A shipped tuning asset as read from the resources.
struct ShippedConfigText
{
    std::string text;
    std::string file; // "<resource path>.json": the file name its issues are reported under
};

// Reads the shipped asset "<resourcePath>.json". Nothing when it is missing, which is reported to
// `issues` (when set, else to the log); the caller then keeps its defaults.
std::optional<ShippedConfigText> ReadShippedConfig(std::string_view resourcePath, DataIssueLog* issues);
} // namespace zorvo
