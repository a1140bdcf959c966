#include "game/net/client/ServerTables.h"

#include "game/data/ZorvoNetData.h"
#include "game/net/client/Auth.h"
#include "game/net/client/HttpAnswer.h"

namespace zorvo::ZorvoSocket
{
ServerTables::ServerTables(net::Url endpoint, net::NetTransport& transport)
    : Endpoint(std::move(endpoint)), m_transport(transport)
{
}

ServerTables::~ServerTables()
{
    *m_alive = false;
}

Task<std::string> ServerTables::Request(const std::string& method, const std::string& segments,
                                        const HttpQSCollection* query)
{
    net::HttpRequest request;
    request.method = method;
    request.url = ServiceUrl(Endpoint, segments, query ? *query : HttpQSCollection{});
    request.headers.emplace_back("Accept", "application/json");
    TaskSource<std::string> source;
    m_transport.Request(std::move(request),
                        [source](net::HttpResponse answer) mutable
                        {
                            if (answer.IsError())
                                source.Fail({answer.error});
                            else
                                source.Resolve(std::move(answer.body));
                        });
    return source.GetTask();
}

template <class Row, class Keep>
Task<ServerTables*> ServerTables::GetTable(const std::string& path, const char* what,
                                           const HttpQSCollection* query, Keep keep)
{
    if (path.empty())
        return Task<ServerTables*>::FromError({std::string("no path for the table ") + what});
    TaskSource<ServerTables*> source;
    Request("GET", path, query)
        .Then(
            [this, alive = m_alive, source, what, keep](const Task<std::string>& answer) mutable
            {
                if (!*alive)
                    return (void)source.Fail({"the table service was closed"});
                if (answer.IsFailed())
                    return (void)source.Fail(answer.Error());
                JsonSource json;
                json.file = what;
                const std::optional<nlohmann::json> doc = ParseJsonDocument(answer.Value(), json, nullptr);
                if (!doc)
                    return (void)source.Fail({std::string("the table ") + what + " is not JSON"});
                keep(ReadTableJson<Row>(*doc, json, nullptr).message);
                source.Resolve(this);
            });
    return source.GetTask();
}

namespace
{
ZorvoNetData* Model()
{
    return ZorvoNetData::Static;
}
} // namespace

Task<ServerTables*> ServerTables::GetAPIs(const HttpQSCollection* query)
{
    TaskSource<ServerTables*> source;
    Request("GET", "api", query)
        .Then(
            [this, alive = m_alive, source](const Task<std::string>& answer) mutable
            {
                if (!*alive)
                    return (void)source.Fail({"the table service was closed"});
                if (answer.IsFailed())
                    return (void)source.Fail(answer.Error());
                if (!ReadHttpAnswer(answer.Value(), nullptr, "api", APIs))
                    return (void)source.Fail({"the table list is not JSON"});
                source.Resolve(this);
            });
    return source.GetTask();
}

Task<ServerTables*> ServerTables::GetVersion(const HttpQSCollection* query)
{
    TaskSource<ServerTables*> source;
    Request("GET", "/version", query)
        .Then(
            [this, alive = m_alive, source](const Task<std::string>& answer) mutable
            {
                if (!*alive)
                    return (void)source.Fail({"the table service was closed"});
                if (answer.IsFailed())
                    return (void)source.Fail(answer.Error());
                if (!ReadHttpAnswer(answer.Value(), nullptr, "version", Version))
                    return (void)source.Fail({"the version answer is not JSON"});
                source.Resolve(this);
            });
    return source.GetTask();
}

Task<ServerTables*> ServerTables::GetAlleys(const HttpQSCollection* query)
{
    return GetTable<AlleyData>(APIs.alleys, "alleys", query,
                               [this](std::vector<AlleyData> rows)
                               {
                                   Alleys = rows;
                                   if (ZorvoNetData* m = Model())
                                       m->stageInfo.SaveStageInfo(std::move(rows));
                               });
}

Task<ServerTables*> ServerTables::GetItemsConsumes(const HttpQSCollection* query)
{
    return GetTable<ItemsConsume>(APIs.consumes, "consumes", query,
                                  [this](std::vector<ItemsConsume> rows)
                                  {
                                      ItemsConsumes = rows;
                                      if (ZorvoNetData* m = Model())
                                          m->ConsumeItems.SaveConsumeItemTable(std::move(rows));
                                  });
}

Task<ServerTables*> ServerTables::GetItemsPins(const HttpQSCollection* query)
{
    return GetTable<ZorvoSocket::ItemsPins>(APIs.pins, "pins", query,
                                            [this](std::vector<ZorvoSocket::ItemsPins> rows)
                                            {
                                                ItemsPins = rows;
                                                if (ZorvoNetData* m = Model())
                                                    m->pinShop.SavePinTableInfo(std::move(rows));
                                            });
}

Task<ServerTables*> ServerTables::GetStore(const HttpQSCollection* query)
{
    return GetTable<ZorvoSocket::Store>(APIs.store, "store", query,
                                        [this](std::vector<ZorvoSocket::Store> rows)
                                        {
                                            Store = rows;
                                            if (ZorvoNetData* m = Model())
                                                m->shop.SaveStoreTableInfo(std::move(rows), m->pinShop);
                                        });
}

Task<ServerTables*> ServerTables::GetBallTable(const HttpQSCollection* query)
{
    return GetTable<BallInfo>(APIs.bowls, "bowls", query,
                              [this](std::vector<BallInfo> rows)
                              {
                                  BallInfos = rows;
                                  if (ZorvoNetData* m = Model())
                                      m->ballShopItems.SaveBowlTable(rows);
                              });
}

Task<ServerTables*> ServerTables::GetArchievementTable(const HttpQSCollection* query)
{
    return GetTable<Achievement>(APIs.achievements, "achievements", query,
                                 [this](std::vector<Achievement> rows)
                                 {
                                     Achievements = rows;
                                     if (ZorvoNetData* m = Model())
                                         m->achievementClient.SaveAchievementTableInfo(std::move(rows));
                                 });
}

Task<ServerTables*> ServerTables::GetMissionTable(const HttpQSCollection* query)
{
    return GetTable<Mission>(APIs.missions, "missions", query,
                             [this](std::vector<Mission> rows)
                             {
                                 Missions = rows;
                                 if (ZorvoNetData* m = Model())
                                     m->missionClient.SaveMissionTableInfo(std::move(rows));
                             });
}

Task<ServerTables*> ServerTables::GetRewardTable(const HttpQSCollection* query)
{
    return GetTable<ZorvoSocket::Reward>(APIs.reward, "reward", query,
                                         [this](std::vector<ZorvoSocket::Reward> rows)
                                         {
                                             Reward = rows;
                                             if (ZorvoNetData* m = Model())
                                                 m->reward.SaveRewardTableInfo(rows);
                                         });
}

Task<ServerTables*> ServerTables::GetChestTable(const HttpQSCollection* query)
{
    return GetTable<ZorvoSocket::Chest>(APIs.chest, "chest", query,
                                        [this](std::vector<ZorvoSocket::Chest> rows)
                                        {
                                            Chest = rows;
                                            if (ZorvoNetData* m = Model())
                                                m->chest.SaveRewardTableInfo(rows);
                                        });
}

Task<ServerTables*> ServerTables::GetLeagueTable(const HttpQSCollection* query)
{
    return GetTable<ZorvoSocket::League>(APIs.leagues, "leagues", query,
                                         [this](std::vector<ZorvoSocket::League> rows)
                                         {
                                             League = rows;
                                             if (ZorvoNetData* m = Model())
                                                 m->league.SaveLeagueTableInfo(std::move(rows));
                                         });
}
} // namespace zorvo::ZorvoSocket
