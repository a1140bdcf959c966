/*
 * Loads CSV tables into rows that are found by the text of a key column, and converts their cells
 * to typed values. Text is cut into lines, lines into raw cells, and each cell is cleaned of its
 * quotes before it is stored. Several files can be loaded into one loader; the first row with a
 * key stays, and each row remembers its file and line for later reports. Typed reading goes
 * through RowReader, which reports a missing or malformed cell and marks the row as failed.
 */
#include "game/data/WyCSVLoader.h"

#include "engine/platform/Assets.h"
#include "game/core/LogMgr.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace zorvo
{
namespace
{
// Upper limit for one table file, applied to asset reads and folder reads alike.
constexpr std::uintmax_t kMaxTableBytes = 16u * 1024u * 1024u;

// Accepts paths that stay below the folder they are joined to. An absolute path would replace that
// folder in the join, and a ".." part could climb out of it. Whole parts are compared, so a name
// such as "a..b" passes. The root-name test covers Windows paths like "C:x", which are not
// absolute.
bool IsPlainRelative(const std::filesystem::path& path)
{
    if (path.empty() || path.is_absolute() || path.has_root_name())
        return false;
    for (const auto& part : path)
        if (part == ".." || part == ".")
            return false;
    return true;
}
} // namespace

// Cuts spaces and tabs at both ends and nothing else. The result is a view into the argument,
// which must outlive it.
std::string_view TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Gives the bytes of path + ".csv", from the asset roots when root is empty, otherwise from below
// root. A refused path, a missing file and an oversized one all give nullopt.
std::optional<std::string> ReadTableResource(const std::filesystem::path& root, std::string_view path)
{
    const std::filesystem::path relative(std::string(path) + ".csv");
    if (!IsPlainRelative(relative))
        return std::nullopt;
    if (root.empty())
    {
        std::optional<std::string> text = platform::Assets::ReadText(relative.string());
        if (text && text->size() > kMaxTableBytes)
            return std::nullopt;
        return text;
    }
    const std::filesystem::path full = root / relative;
    std::error_code error;
    const auto size = std::filesystem::file_size(full, error);
    // The error_code forms keep a missing file or a directory from throwing.
    if (error || size > kMaxTableBytes || !std::filesystem::is_regular_file(full, error))
        return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Splits at LF, CR LF and CR; a CR LF pair is one line end, so line numbers match an editor's.
std::vector<std::string_view> SplitTableLines(std::string_view text)
{
    // The lines are views into text, so the text must stay alive while they are used.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A line end at the very end adds no extra line, while blank lines in between are kept so the
    // numbering holds: "a\n\nb\n" gives "a", "" and "b".
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Splits at commas outside quotes and leaves the quotes in the cells for CleanCsvCell: 1,"a,b",c
// gives three cells. A doubled quote flips the state twice and so changes nothing. The cells are
// views into line.
std::vector<std::string_view> SplitCsvLine(std::string_view line)
{
    std::vector<std::string_view> cells;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ',' && !quoted)
        {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so an empty line has one empty cell and a trailing comma adds an
    // empty last one.
    cells.push_back(line.substr(start));
    return cells;
}

// Turns a raw cell into its text. For "say ""hi""" with its outer quotes, one pair comes off and
// each doubled quote inside becomes a single one, giving say "hi". Removing all outer quotes there
// would lose the one that closes hi.
std::string CleanCsvCell(std::string_view cell)
{
    std::string_view inner;
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        inner = cell.substr(1, cell.size() - 2); // a quoted cell: one pair of outer quotes
    else
    {
        // A cell that is not enclosed in a pair loses all quotes at its ends; one made of a lone
        // quote becomes empty.
        const size_t first = cell.find_first_not_of('"');
        if (first == std::string_view::npos)
            return {};
        inner = cell.substr(first, cell.find_last_not_of('"') - first + 1);
    }
    std::string out;
    out.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i)
    {
        // Backslashes are dropped wherever they stand, so \" becomes a plain quote.
        if (inner[i] == '\\')
            continue;
        out.push_back(inner[i]);
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return out;
}

std::optional<int32_t> ParseTableInt(std::string_view text)
{
    text = TrimBlanks(text);
    // from_chars does not accept a leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole cell must be used up: "12a" stops early and is refused, and 2147483648 fails as
    // out of range instead of wrapping.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<uint32_t> ParseTableUInt(std::string_view text)
{
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // A minus sign is refused even for "-0".
    if (!text.empty() && text.front() == '-')
        return std::nullopt;
    uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseTableFloat(std::string_view text)
{
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan"; the finite test keeps them out of the tables.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Gives the header names in column order by turning the name-to-index map round. A name that
// occurs twice in the header is listed once, at its first column.
std::vector<std::string> WyCSVLoader::GetColumnNames() const
{
    std::map<int, std::string> byIndex;
    for (const auto& [name, index] : dicHeader)
        byIndex.emplace(index, name);
    std::vector<std::string> names;
    for (auto& [index, name] : byIndex)
        names.push_back(std::move(name));
    return names;
}

// True means the file was read, not that its rows were good: an empty file or repeated keys are
// reported and still return true.
bool WyCSVLoader::Load(std::string_view path, int columnKey, bool addMode)
{
    const std::optional<std::string> text = zorvo::ReadTableResource(m_context.assetsRoot, path);
    if (!text)
    {
        LogMgr::Instance().LogErrorFormat(
            "===========================테이블을 읽어들이지 못하였습니다. path : {}", path);
        Report(std::string(path) + ".csv", 0, "", "table file missing or unreadable; the table stays empty");
        return false;
    }
    LoadText(*text, std::string(path) + ".csv", columnKey, addMode);
    return true;
}

void WyCSVLoader::LoadText(std::string_view text, std::string_view name, int columnKey, bool addMode)
{
    // A UTF-8 byte order mark would otherwise become part of the first column's name, and lookups
    // of that column would fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // The slot this file takes in m_files. Its rows store the number, which tells a repeat within
    // one file from a repeat across files.
    const size_t fileIndex = m_files.size();
    m_files.emplace_back(name);
    const std::string file(name);

    const std::vector<std::string_view> lines = zorvo::SplitTableLines(text);
    if (lines.empty())
    {
        Report(file, 0, "", "table file is empty");
        return;
    }
    // In add mode the columns of the earlier load stay in force; the first line of the added file
    // is still skipped as a header.
    if (!addMode)
    {
        const std::vector<std::string_view> header = zorvo::SplitCsvLine(lines[0]);
        // emplace keeps the first column of a repeated name. The trimmed view points into a
        // temporary string, so it is copied within the same expression.
        for (size_t i = 0; i < header.size(); ++i)
            dicHeader.emplace(std::string(zorvo::TrimBlanks(zorvo::CleanCsvCell(header[i]))),
                              static_cast<int>(i));
    }
    for (size_t index = 1; index < lines.size(); ++index)
    {
        const int line = static_cast<int>(index) + 1;
        const std::vector<std::string_view> raw = zorvo::SplitCsvLine(lines[index]);
        std::vector<std::string> cells;
        cells.reserve(raw.size());
        for (const std::string_view cell : raw)
            cells.push_back(zorvo::CleanCsvCell(cell));
        // Blank lines and rows without a key are passed over without a report; a negative
        // columnKey loads no rows.
        if (columnKey < 0 || static_cast<size_t>(columnKey) >= cells.size() || cells[columnKey].empty())
            continue;
        std::string key = cells[columnKey];
        const auto existing = dicPageAll.find(key);
        if (existing != dicPageAll.end())
        {
            // Lists loaded into one loader (the forbidden words) may repeat each other's keys.
            if (existing->second.fileIndex == fileIndex)
                Report(file, line, "",
                       "key '" + key + "' repeats line " + std::to_string(existing->second.line) +
                           "; this row is ignored");
            continue;
        }
        // Keeps the keys in load order. It must come before the next line, which moves key away.
        listKeys.push_back(key);
        dicPageAll.emplace(std::move(key), Page{std::move(cells), line, fileIndex});
    }
}

// nullopt means an unknown key, an unknown column or a row too short to reach the column; a cell
// that is present but empty gives an empty string.
std::optional<std::string> WyCSVLoader::GetData(std::string_view inKey, std::string_view inCloumn) const
{
    const auto page = dicPageAll.find(std::string(inKey));
    if (page == dicPageAll.end())
        return std::nullopt;
    const int column = GetColumnCountFromKeyString(inCloumn);
    if (column < 0 || static_cast<size_t>(column) >= page->second.cells.size())
        return std::nullopt;
    return page->second.cells[column];
}

int WyCSVLoader::GetColumnCountFromKeyString(std::string_view inKey) const
{
    const auto it = dicHeader.find(std::string(inKey));
    return it == dicHeader.end() ? -1 : it->second;
}

std::optional<std::string> WyCSVLoader::GetString(int stringID, std::string_view columnName) const
{
    // The number is looked up by its decimal text, so 100 finds the key "100".
    return GetData(std::to_string(stringID), columnName);
}

std::optional<std::string> WyCSVLoader::GetString(std::string_view stringID,
                                                  std::string_view columnName) const
{
    return GetData(stringID, columnName);
}

// Empty for an unknown key. The view points into m_files; the callers below copy it at once.
std::string_view WyCSVLoader::FileOf(std::string_view key) const
{
    const auto page = dicPageAll.find(std::string(key));
    if (page == dicPageAll.end() || page->second.fileIndex >= m_files.size())
        return {};
    return m_files[page->second.fileIndex];
}

// 0 for an unknown key, the same value that reports about a whole file use.
int WyCSVLoader::LineOf(std::string_view key) const
{
    const auto page = dicPageAll.find(std::string(key));
    return page == dicPageAll.end() ? 0 : page->second.line;
}

void WyCSVLoader::Report(std::string file, int line, std::string field, std::string message) const
{
    zorvo::ReportDataIssue(m_context.issues, {std::move(file), line, std::move(field), std::move(message)});
}

// Gives the key as a number if the text is exactly how that number is printed. "+5" and " 5" both
// parse as 5 but are refused and reported.
std::optional<int32_t> WyCSVLoader::CheckNumericKey(const std::string& key) const
{
    const std::optional<int32_t> number = zorvo::ParseTableInt(key);
    if (!number)
    {
        Report(std::string(FileOf(key)), LineOf(key), "", "key '" + key + "' is not a number; row skipped");
        return std::nullopt;
    }
    // Typed lookups go by the number's own decimal text, so "0100" could never be found as 100.
    if (std::to_string(*number) != key)
    {
        Report(std::string(FileOf(key)), LineOf(key), "",
               "key '" + key + "' is not written as " + std::to_string(*number) + "; row skipped");
        return std::nullopt;
    }
    return number;
}

std::optional<std::string> WyCSVLoader::RowReader::Cell(std::string_view column)
{
    return m_table.GetData(m_key, column);
}

// Marks the row as failed and returns normally, so reading can go on and one row may report
// several bad cells. No reader method here sets m_ok back.
void WyCSVLoader::RowReader::Fail(std::string_view column, std::string_view what)
{
    m_ok = false;
    m_table.Report(std::string(m_table.FileOf(m_key)), m_table.LineOf(m_key), std::string(column),
                   std::string(what) + "; row skipped");
}

// On failure out keeps its earlier value. A missing cell and an unreadable one get different
// messages; an empty cell counts as unreadable.
void WyCSVLoader::RowReader::Int(std::string_view column, int32_t& out)
{
    const auto cell = Cell(column);
    if (!cell)
        return Fail(column, "cell missing");
    if (const auto value = zorvo::ParseTableInt(*cell))
        out = *value;
    else
        Fail(column, "'" + *cell + "' is not an integer");
}

void WyCSVLoader::RowReader::UInt(std::string_view column, uint32_t& out)
{
    const auto cell = Cell(column);
    if (!cell)
        return Fail(column, "cell missing");
    if (const auto value = zorvo::ParseTableUInt(*cell))
        out = *value;
    else
        Fail(column, "'" + *cell + "' is not an unsigned integer");
}

void WyCSVLoader::RowReader::Float(std::string_view column, float& out)
{
    const auto cell = Cell(column);
    if (!cell)
        return Fail(column, "cell missing");
    if (const auto value = zorvo::ParseTableFloat(*cell))
        out = *value;
    else
        Fail(column, "'" + *cell + "' is not a number");
}

// Fails just for a missing cell: an empty one is valid text and is stored as it is, without
// trimming.
void WyCSVLoader::RowReader::String(std::string_view column, std::string& out)
{
    const auto cell = Cell(column);
    if (!cell)
        return Fail(column, "cell missing");
    out = *cell;
}
} // namespace zorvo
