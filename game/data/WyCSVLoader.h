#pragma once
// Generic reader of one packaged CSV table: rows keyed by one column, cells looked up by row key and
// column name. Base of every client table class (ZorvoTables.h); the table manager owns them.
//
// Reading rules (docs/data-formats.md): line ends LF, CR LF or CR; the first line is the header;
// cells are split at commas outside double quotes, lose their leading and trailing quotes, turn a
// doubled quote into one and lose every backslash; a row with an empty key is skipped; a repeated key
// keeps the first row. Problems are reported to the context's issue log with file and line.
// Main thread only.

#include "game/core/DataIssues.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvo
{
// Where tables are read from and where their problems go; outlives every table that uses it.
struct TableContext
{
    std::filesystem::path assetsRoot; // folder that holds "000.table/"; empty: the game's asset roots
    DataIssueLog* issues = nullptr;   // may be null: problems then go to the log only
};

// The text of resource path ("000.table/version" reads <root>/000.table/version.csv; with an empty
// root, 000.table/version.csv from the first of the game's asset roots (platform::Assets) that has
// it). Nothing when the file is missing, unreadable, larger than 16 MiB, or the path would leave the
// root.
std::optional<std::string> ReadTableResource(const std::filesystem::path& root, std::string_view path);

// Lines of a text split at LF, CR LF or CR (one line end each).
std::vector<std::string_view> SplitTableLines(std::string_view text);

// Cells of one CSV line split at commas outside double quotes, before cleaning.
std::vector<std::string_view> SplitCsvLine(std::string_view line);
// A cell with its outer quotes removed, doubled quotes made single and backslashes removed.
std::string CleanCsvCell(std::string_view cell);

// text without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);

// Strict number parsing of table cells: surrounding blanks allowed, nothing else.
std::optional<int32_t> ParseTableInt(std::string_view text);
std::optional<uint32_t> ParseTableUInt(std::string_view text);
std::optional<float> ParseTableFloat(std::string_view text);

class WyCSVLoader
{
public:
    explicit WyCSVLoader(const TableContext& context) : m_context(context) {}
    virtual ~WyCSVLoader() = default;
    WyCSVLoader(const WyCSVLoader&) = delete;
    WyCSVLoader& operator=(const WyCSVLoader&) = delete;

    // Reads the resource at path into the loader. A missing resource is reported and leaves the loader
    // as it was (false). addMode skips the header's column names.
    bool Load(std::string_view path, int columnKey, bool addMode);
    // The same from text in memory; name stands for the file in diagnostics.
    void LoadText(std::string_view text, std::string_view name, int columnKey, bool addMode);

    // Cell of row inKey in column inCloumn; nothing when the row or column is unknown or the row is
    // shorter than the column's index.
    std::optional<std::string> GetData(std::string_view inKey, std::string_view inCloumn) const;
    // Index of the column named inKey, or -1.
    int GetColumnCountFromKeyString(std::string_view inKey) const;
    std::optional<std::string> GetString(int stringID, std::string_view columnName) const;
    std::optional<std::string> GetString(std::string_view stringID, std::string_view columnName) const;

    const std::vector<std::string>& GetKeyColumnList() const { return listKeys; }
    // The header's column names in file order.
    std::vector<std::string> GetColumnNames() const;
    size_t RowCount() const { return listKeys.size(); }

    // Where the row of a key came from, for diagnostics of typed reading ("" and 0 when unknown).
    std::string_view FileOf(std::string_view key) const;
    int LineOf(std::string_view key) const;

protected:
    void Report(std::string file, int line, std::string field, std::string message) const;
    const TableContext& Context() const { return m_context; }

    // Reads typed cells of one row; a missing or malformed cell is reported with its column and marks
    // the row as failed. Used by the typed tables' Read().
    class RowReader
    {
    public:
        RowReader(const WyCSVLoader& table, const std::string& key) : m_table(table), m_key(key) {}
        void Int(std::string_view column, int32_t& out);
        void UInt(std::string_view column, uint32_t& out);
        void Float(std::string_view column, float& out);
        void String(std::string_view column, std::string& out);
        bool Ok() const { return m_ok; }

    private:
        std::optional<std::string> Cell(std::string_view column);
        void Fail(std::string_view column, std::string_view what);
        const WyCSVLoader& m_table;
        const std::string& m_key;
        bool m_ok = true;
    };

    // Walks the keys in file order and calls readRow(key, number) for each key that is a canonical
    // decimal integer; other keys are reported and skipped.
    template <class F> void ForEachNumericKey(F readRow) const
    {
        for (const std::string& key : listKeys)
            if (const auto number = CheckNumericKey(key))
                readRow(key, *number);
    }
    std::optional<int32_t> CheckNumericKey(const std::string& key) const;
    // Typed reading of a whole table: each row with a numeric key is read into a fresh Row by
    // readCells(reader, row); a row whose cells all read is handed to keep(std::move(row)).
    template <class Row, class ReadCells, class Keep> void ReadRows(ReadCells readCells, Keep keep) const
    {
        ForEachNumericKey(
            [&](const std::string& key, int32_t)
            {
                RowReader reader(*this, key);
                Row row;
                readCells(reader, row);
                if (reader.Ok())
                    keep(std::move(row));
            });
    }
    // The same, keeping the rows by their id (strID; the first row of an id wins).
    template <class Row, class ReadCells>
    void ReadRowsById(std::unordered_map<std::string, Row>& rows, ReadCells readCells) const
    {
        ReadRows<Row>(readCells, [&rows](Row&& row) { rows.emplace(row.strID, std::move(row)); });
    }

    struct Page
    {
        std::vector<std::string> cells;
        int line = 0;         // 1-based line in its file
        size_t fileIndex = 0; // into m_files
    };

    std::vector<std::string> listKeys;
    std::unordered_map<std::string, int> dicHeader;
    std::unordered_map<std::string, Page> dicPageAll;

private:
    const TableContext& m_context;
    std::vector<std::string> m_files; // names of the files loaded, in order
};
} // namespace zorvo
