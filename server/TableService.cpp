/*
 * Reads the served JSON bodies and the client table version in the constructor, after which Find
 * is a plain map lookup. api.json has two roles: it is a body itself, and its entries decide which
 * further files are read. Each entry must pass the path check before it becomes a file name. A bad
 * table file costs its own path only, while an unreadable api.json leaves just /version to serve.
 */
#include "server/TableService.h"

#include "server/ServerLog.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace zorvo::server
{
namespace
{
namespace fs = std::filesystem;

std::optional<std::string> ReadJsonFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        log::Warn("tables: {} is missing", file.filename().string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // accept checks the syntax without throwing, so the constructor can parse the same text again
    // without meeting a syntax error.
    if (!nlohmann::json::accept(text.str()))
    {
        log::Warn("tables: {} is not valid JSON; not served", file.filename().string());
        return std::nullopt;
    }
    return text.str();
}

// A table path from api.json: "/" followed by letters, digits and '_' only.
bool IsPlainTablePath(const std::string& path)
{
    // The size includes the slash, so 1 to 63 characters may follow it. As dots and further
    // slashes are refused, "/../x" cannot lead out of the folder.
    if (path.size() < 2 || path.size() > 64 || path[0] != '/')
        return false;
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        const char c = path[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// The first line is skipped as a header and the second is the version: "1,2,3" gives 1.2.3, and
// whatever follows a third comma is ignored.
TableVersion ReadClientVersion(const fs::path& file)
{
    TableVersion version;
    std::ifstream in(file);
    std::string header;
    std::string row;
    if (!in || !std::getline(in, header) || !std::getline(in, row))
    {
        log::Warn("tables: cannot read the client table version; answering 0.0.0");
        return version;
    }
    if (!row.empty() && row.back() == '\r')
        row.pop_back();
    int* fields[] = {&version.major, &version.minor, &version.micro};
    std::size_t start = 0;
    for (int* field : fields)
    {
        // start lies one past the previous field's end. In "1,2" the second field ends at 3, so
        // start becomes 4, beyond the size of 3, and the third field is missing. In "1,2," start
        // equals the size, and the empty field fails in from_chars instead.
        if (start > row.size())
        {
            log::Warn("tables: the client table version row has fewer than three fields; answering 0.0.0");
            return TableVersion{};
        }
        const std::size_t end = std::min(row.find(',', start), row.size());
        const auto [ptr, ec] = std::from_chars(row.data() + start, row.data() + end, *field);
        // The pointer test refuses a field that only begins with a number, such as "3a".
        if (ec != std::errc() || ptr != row.data() + end)
        {
            log::Warn("tables: the client table version row is malformed; answering 0.0.0");
            // A new value is returned so that fields already parsed do not leak out as a half-read
            // version.
            return TableVersion{};
        }
        start = end + 1;
    }
    return version;
}
} // namespace

std::string TableVersion::Text() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(micro);
}

TableService::TableService(const fs::path& assets)
{
    const fs::path folder = assets / "fixtures" / "server";
    if (auto api = ReadJsonFile(folder / "api.json"))
    {
        m_bodies["/api"] = *api;
        const nlohmann::json paths = nlohmann::json::parse(*api);
        // A JSON array or scalar is still served at /api but names no tables.
        if (paths.is_object())
            for (const auto& [name, value] : paths.items())
            {
                if (!value.is_string() || !IsPlainTablePath(value.get<std::string>()))
                {
                    log::Warn("tables: api.json entry {} is not a plain table path", name);
                    continue;
                }
                const std::string path = value.get<std::string>();
                if (const fs::path file = folder / (path.substr(1) + ".json"); fs::exists(file))
                    if (auto body = ReadJsonFile(file))
                        m_bodies[path] = *body;
            }
    }
    if (auto version = ReadJsonFile(folder / "version.json"))
        m_bodies["/version"] = *version;
    m_version = ReadClientVersion(assets / "000.table" / "version.csv");
    log::Info("tables: {} paths served; client table version {}", m_bodies.size(), m_version.Text());
}

const std::string* TableService::Find(const std::string& path) const
{
    const auto it = m_bodies.find(path);
    return it == m_bodies.end() ? nullptr : &it->second;
}
} // namespace zorvo::server
