#pragma once
// The table service of one game-server session: `api` lists the table paths, then one GET per table
// fills the client data model, and /version gives the server's version. Made by the room client with
// its endpoint; requests never carry the login's token.
//
// Each operation keeps its answer (a new answer replaces the array) and hands the rows to their holder
// in ZorvoNetData when the data model exists. The table operations take their path from APIs, so
// GetAPIs must have completed first (a table with no path fails its task). A network error, an HTTP
// status of 400 or more or an answer that is not JSON fails the task and keeps the previous values.
//
// Main thread only.

#include "engine/net/NetTransport.h"
#include "engine/net/Task.h"
#include "engine/net/Url.h"
#include "game/data/ZorvoSocketTables.h"
#include "game/net/client/HttpQSCollection.h"

#include <memory>
#include <vector>

namespace zorvo::ZorvoSocket
{
class ServerTables
{
public:
    ServerTables(net::Url endpoint, net::NetTransport& transport);
    ~ServerTables();
    ServerTables(const ServerTables&) = delete;
    ServerTables& operator=(const ServerTables&) = delete;

    net::Url Endpoint;
    APIJson APIs;
    std::vector<AlleyData> Alleys;
    std::vector<ItemsConsume> ItemsConsumes;
    std::vector<ZorvoSocket::ItemsPins> ItemsPins;
    std::vector<ZorvoSocket::Store> Store;
    std::vector<BallInfo> BallInfos;
    std::vector<Achievement> Achievements;
    std::vector<Mission> Missions;
    std::vector<ZorvoSocket::Reward> Reward;
    std::vector<ZorvoSocket::Chest> Chest;
    std::vector<ZorvoSocket::League> League;
    VersionJson Version;

    Task<ServerTables*> GetAPIs(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetAlleys(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetItemsConsumes(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetItemsPins(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetStore(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetBallTable(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetArchievementTable(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetMissionTable(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetRewardTable(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetChestTable(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetLeagueTable(const HttpQSCollection* query = nullptr);
    Task<ServerTables*> GetVersion(const HttpQSCollection* query = nullptr);

    // The one HTTP exchange: GET path (a leading "/" is added when missing) with the query; done gets
    // the answer text, or nothing with the task failed.
    Task<std::string> Request(const std::string& method, const std::string& segments,
                              const HttpQSCollection* query);

private:
    // GET one JSON document straight into a member; failText fails the task when it is not JSON.
    template <class Doc>
    Task<ServerTables*> GetDocument(const char* path, const char* what, const char* failText,
                                    const HttpQSCollection* query, Doc ServerTables::*into);
    // GET one table: the rows replace the member, then save hands them to the data model (when it
    // exists) as save(model, rows).
    template <class Row, class Save>
    Task<ServerTables*> GetTable(const std::string& path, const char* what, const HttpQSCollection* query,
                                 std::vector<Row> ServerTables::*keep, Save save);

    net::NetTransport& m_transport;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
} // namespace zorvo::ZorvoSocket
