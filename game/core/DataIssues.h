#pragma once
// Content problems found while reading tables, fixtures and server answers. Loaders report each
// problem with file, line and field, keep a safe default and go on; `zorvo --check-data` prints the
// collected list and fails when it is not empty. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

namespace zorvo
{
struct DataIssue
{
    std::string file;    // resource or file name as the loader knows it
    int line = 0;        // 1-based line in the file; 0 when unknown
    std::string field;   // column or field name; empty when the whole row or file is concerned
    std::string message; // what is wrong and what was done about it
};

// "file:line: field: message" with the parts that are known.
std::string FormatDataIssue(const DataIssue& issue);

class DataIssueLog
{
public:
    // Stores the issue (up to a cap, so a hostile input cannot grow memory without bound) and writes
    // it to the log as a warning.
    void Report(DataIssue issue);
    void Report(std::string file, int line, std::string field, std::string message);

    const std::vector<DataIssue>& Issues() const { return m_issues; }
    // Every issue reported, including those past the cap.
    size_t Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    void Clear();

    static constexpr size_t kMaxKept = 2000;

private:
    std::vector<DataIssue> m_issues;
    size_t m_count = 0;
};

// Reports to log when it is set, else only to the game log.
void ReportDataIssue(DataIssueLog* log, DataIssue issue);
} // namespace zorvo
