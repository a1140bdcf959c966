#pragma once
// The server tables as JSON files in the shape of the table service's answers
// (assets/fixtures/server/, docs/data-formats.md): read, checked for values a game could not use,
// and saved into the data model for tests and local play. Every problem is reported with file, line
// (of the row) and field; a bad file gives no rows, a bad field its default.

#include "game/core/DataIssues.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/data/ZorvoSocketTables.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class ZorvoNetData;

struct ServerTables
{
    ZorvoSocket::APIJson api;
    ZorvoSocket::VersionJson version;
    std::vector<ZorvoSocket::AlleyData> alleys;
    std::vector<ZorvoSocket::BallInfo> bowls;
    std::vector<ZorvoSocket::Store> store;
    std::vector<ZorvoSocket::ItemsPins> pins;
    std::vector<ZorvoSocket::ItemsConsume> consumes;
    std::vector<ZorvoSocket::Achievement> achievements;
    std::vector<ZorvoSocket::Mission> missions;
    std::vector<ZorvoSocket::Reward> rewards;
    std::vector<ZorvoSocket::Chest> chests;
    std::vector<ZorvoSocket::League> leagues;
    std::vector<ZorvoSocket::MetaEvent> events;
    std::vector<ZorvoSocket::MetaEventReward> eventRewards;
    // Fixture file name ("alleys.json") -> the line of each of its rows, for diagnostics.
    std::map<std::string, std::vector<int>, std::less<>> rowLines;
};

// Resource folder of the fixtures under the asset roots.
inline constexpr std::string_view kServerFixtureFolder = "fixtures/server/";

// Reads every fixture file (a missing file is reported and gives no rows) and checks the rows'
// values: from kServerFixtureFolder under the game's asset roots (platform::Assets), or from the
// given folder (tests read their own; an empty path means the asset roots).
ServerTables LoadServerFixtures(DataIssueLog* issues);
ServerTables LoadServerFixtures(const std::filesystem::path& folder, DataIssueLog* issues);

// Saves the tables into the holders as the table service does after fetching them.
void SaveServerTables(ZorvoNetData& data, const ServerTables& tables);
} // namespace zorvo
