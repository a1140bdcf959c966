/*
 * Turns data problems into one line of text each and writes them to the game log as warnings, with
 * or without a collecting log. A collecting log keeps the first kMaxKept issues but counts all of
 * them, so Count() can exceed Issues().size().
 */
#include "game/core/DataIssues.h"

#include "game/core/LogMgr.h"

namespace zorvo
{
std::string FormatDataIssue(const DataIssue& issue)
{
    std::string text = issue.file.empty() ? std::string("<input>") : issue.file;
    if (issue.line > 0)
        text += fmt::format(":{}", issue.line);
    text += ": ";
    if (!issue.field.empty())
        text += fmt::format("{}: ", issue.field);
    text += issue.message;
    return text;
}

void DataIssueLog::Report(DataIssue issue)
{
    // Logged before the move below, which may leave the issue's texts empty.
    LogMgr::Instance().LogWarning("data: " + FormatDataIssue(issue));
    ++m_count;
    if (m_issues.size() < kMaxKept)
        m_issues.push_back(std::move(issue));
}

void DataIssueLog::Report(std::string file, int line, std::string field, std::string message)
{
    Report(DataIssue{std::move(file), line, std::move(field), std::move(message)});
}

void DataIssueLog::Clear()
{
    m_issues.clear();
    m_count = 0;
}

void ReportDataIssue(DataIssueLog* log, DataIssue issue)
{
    if (log != nullptr)
        log->Report(std::move(issue));
    else
        LogMgr::Instance().LogWarning("data: " + FormatDataIssue(issue));
}
} // namespace zorvo
