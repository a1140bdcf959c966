#pragma once
// The server tables the game downloads after its login, and the version it checks.
//
// The authored tables live in the fixtures folder (assets/fixtures/server): `api.json` names the path
// of each table ("alleys": "/alleys"), and the table at path "/x" is the file "x.json". Every file is
// read and checked once at start-up; a path is served only when it is listed and its file is valid
// JSON, so no request ever names a file. `/version` serves `version.json`.
//
// The version the lobby room reports is the client's table version (assets/000.table/version.csv),
// so a game built from the same assets always passes its version check.
//
// Immutable after construction; thread-safe.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zorvo::server
{
struct TableVersion
{
    int major = 0;
    int minor = 0;
    int micro = 0;
    std::string Text() const;
};

class TableService
{
public:
    // `assets` is the assets root (holding fixtures/server and 000.table). Problems (a missing or
    // invalid file) are logged; what is readable is served.
    explicit TableService(const std::filesystem::path& assets);

    // The JSON text served at `path` ("/api", "/alleys", "/version"...), or nothing.
    const std::string* Find(const std::string& path) const;
    const TableVersion& Version() const { return m_version; }
    std::size_t Count() const { return m_bodies.size(); }

private:
    std::map<std::string, std::string> m_bodies;
    TableVersion m_version;
};
} // namespace zorvo::server
