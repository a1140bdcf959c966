#pragma once
// Reading plain records from JSON by field name. Used by the record readers of ZorvoSocket and by
// anything that turns a server answer or a fixture into records.
//
// Every byte here comes from outside: a missing key (or null) leaves the field at its default; a key
// of the wrong type or out of the field's range is reported (file, line, field) and also leaves the
// default. Integers are accepted as JSON integers, as integral JSON floats and as decimal strings;
// bools as true/false or 0/1. Nothing throws.

#include "game/core/DataIssues.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
// A calendar date and time in UTC, to the second.
using DateTime = std::chrono::sys_seconds;
// The smallest representable date-time (0001-01-01 00:00:00), the value of an unset date field.
DateTime MinDateTime();
// "YYYY-MM-DD", optionally followed by 'T' or ' ' and "HH:MM[:SS[.fff]]", optionally 'Z' or
// "+hh:mm"/"-hh:mm". Nothing on malformed text.
std::optional<DateTime> ParseDateTime(std::string_view text);

// Limits on outside JSON, so a hostile answer cannot exhaust the stack or memory.
struct JsonLimits
{
    size_t maxBytes = 8 * 1024 * 1024;
    int maxDepth = 32;
    size_t maxStringBytes = 64 * 1024; // longer strings are refused per field
    size_t maxListItems = 20000;       // longer lists are cut with an issue
};

// Where a JSON document came from, for diagnostics; rowLines[i] is the line on which the i-th object
// nested two levels deep starts (the rows of a {"message": [...]} wrapper, or of a bare array).
struct JsonSource
{
    std::string file;
    std::vector<int> rowLines;
    JsonLimits limits;
};

// Parses text after checking its size and nesting depth; on any failure reports and gives nothing.
// Fills source.rowLines.
std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, JsonSource& source,
                                                DataIssueLog* issues);

class JsonFieldReader
{
public:
    // object need not be an object: then every read leaves its default (and one issue is reported).
    // prefix names the record in diagnostics ("message[3]"); line is the record's line or 0.
    JsonFieldReader(const nlohmann::json& object, const JsonSource& source, std::string prefix, int line,
                    DataIssueLog* issues);

    bool Has(const char* key) const;

    void Read(const char* key, int32_t& out);
    void Read(const char* key, uint32_t& out);
    void Read(const char* key, int64_t& out);
    void Read(const char* key, uint64_t& out);
    void Read(const char* key, uint16_t& out);
    void Read(const char* key, float& out);
    void Read(const char* key, bool& out);
    void Read(const char* key, std::string& out);
    void Read(const char* key, std::optional<std::string>& out);
    void Read(const char* key, DateTime& out);

    // An enumeration read as its int value; any int is kept, as the wire may carry new members.
    template <class E> void ReadEnum(const char* key, E& out)
    {
        auto value = static_cast<int32_t>(out);
        Read(key, value);
        out = static_cast<E>(value);
    }

    // A nested array of records; ReadOne(JsonFieldReader&, T&) fills one entry. A missing key leaves
    // out unchanged; a non-array is reported.
    template <class T, class ReadOne> void ReadList(const char* key, std::vector<T>& out, ReadOne readOne)
    {
        const nlohmann::json* items = ArrayAt(key);
        if (items == nullptr)
            return;
        out.clear();
        const size_t count = ListCount(*items, key);
        for (size_t i = 0; i < count; ++i)
        {
            JsonFieldReader child(ItemAt(*items, i), m_source, Name(key) + "[" + std::to_string(i) + "]",
                                  m_line, m_issues);
            T item{};
            readOne(child, item);
            out.push_back(std::move(item));
        }
    }

    void Report(const char* key, std::string message) const;
    const JsonSource& Source() const { return m_source; }
    DataIssueLog* Issues() const { return m_issues; }

private:
    // The value under key, or null when absent, null, or the record is not an object.
    const nlohmann::json* Find(const char* key) const;
    const nlohmann::json* ArrayAt(const char* key) const;
    size_t ListCount(const nlohmann::json& items, const char* key) const;
    static const nlohmann::json& ItemAt(const nlohmann::json& items, size_t index);
    std::optional<int64_t> ReadInteger(const char* key, int64_t lo, int64_t hi);
    std::string Name(const char* key) const;

    const nlohmann::json& m_object;
    const JsonSource& m_source;
    std::string m_prefix;
    int m_line;
    DataIssueLog* m_issues;
};

// Reads the rows of a table wrapper {"message": [rows], "total": n} (a bare array is accepted too).
// ReadOne(JsonFieldReader&, Row&) fills a row. A wrapper without a message array is reported and
// gives no rows.
template <class Row, class ReadOne>
std::vector<Row> ReadTableRows(const nlohmann::json& document, const JsonSource& source, DataIssueLog* issues,
                               ReadOne readOne);

// Helpers behind ReadTableRows, kept out of line.
const nlohmann::json* TableMessageArray(const nlohmann::json& document, const JsonSource& source,
                                        DataIssueLog* issues);
size_t TableArraySize(const nlohmann::json& items);
const nlohmann::json& TableArrayItem(const nlohmann::json& items, size_t index);

template <class Row, class ReadOne>
std::vector<Row> ReadTableRows(const nlohmann::json& document, const JsonSource& source, DataIssueLog* issues,
                               ReadOne readOne)
{
    std::vector<Row> rows;
    const nlohmann::json* items = TableMessageArray(document, source, issues);
    if (items == nullptr)
        return rows;
    size_t count = TableArraySize(*items);
    if (count > source.limits.maxListItems)
    {
        ReportDataIssue(issues, {source.file, 0, "message", "too many rows; the rest are ignored"});
        count = source.limits.maxListItems;
    }
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const int line = i < source.rowLines.size() ? source.rowLines[i] : 0;
        JsonFieldReader reader(TableArrayItem(*items, i), source, "message[" + std::to_string(i) + "]", line,
                               issues);
        Row row{};
        readOne(reader, row);
        rows.push_back(std::move(row));
    }
    return rows;
}
} // namespace zorvo
