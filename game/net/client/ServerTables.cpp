/*
 * Fetches JSON over HTTP and stores the parsed answers in the members of ServerTables, passing
 * table rows on to the client data model. Each public getter names a path, a member and, for
 * tables, a save step; GetDocument or GetTable does the rest on top of Request. GetAPIs has to
 * finish first, because the table getters read their paths from its result. Answers arrive later
 * through task continuations, which share the m_alive flag with the object so that a late one does
 * not touch a destroyed instance.
 */
#include "game/net/client/ServerTables.h"

#include "game/data/ZorvoNetData.h"
#include "game/net/client/Auth.h"
#include "game/net/client/HttpAnswer.h"

namespace zorvo::ZorvoSocket
{
// The transport is kept by reference and has to outlive this object.
ServerTables::ServerTables(net::Url endpoint, net::NetTransport& transport)
    : Endpoint(std::move(endpoint)), m_transport(transport)
{
}

// Pending continuations hold their own shared pointer to the flag, so they can still read it after
// this object is gone. They then fail their tasks instead of writing to members.
ServerTables::~ServerTables()
{
    *m_alive = false;
}

// A null query is sent as an empty one. The callback captures only the task source, not this, so
// the exchange can complete after the object is destroyed.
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

namespace
{
// Looked up when an answer arrives, not when the request is sent, so a model created in between
// still receives the rows. Null means there is none, and the rows then stay in the member only.
ZorvoNetData* Model()
{
    return ZorvoNetData::Static;
}
} // namespace

// The target is given as a pointer to member and resolved only when the answer comes. The
// continuation keeps the raw pointers what and failText until then, so pass string literals or
// other text that lives as long.
template <class Doc>
Task<ServerTables*> ServerTables::GetDocument(const char* path, const char* what, const char* failText,
                                              const HttpQSCollection* query, Doc ServerTables::*into)
{
    TaskSource<ServerTables*> source;
    Request("GET", path, query)
        .Then(
            [this, alive = m_alive, source, what, failText, into](const Task<std::string>& answer) mutable
            {
                // Has to be the first test, because everything that uses this comes after it.
                if (!*alive)
                    return (void)source.Fail({"the table service was closed"});
                if (answer.IsFailed())
                    return (void)source.Fail(answer.Error());
                if (!ReadHttpAnswer(answer.Value(), nullptr, what, this->*into))
                    return (void)source.Fail({failText});
                source.Resolve(this);
            });
    return source.GetTask();
}

// The path is used during the call itself, so a list fetched later does not affect a request
// already sent. The member is replaced only after the answer parsed as JSON; an earlier failure
// leaves the old rows.
template <class Row, class Save>
Task<ServerTables*> ServerTables::GetTable(const std::string& path, const char* what,
                                           const HttpQSCollection* query,
                                           std::vector<Row> ServerTables::*keep, Save save)
{
    // Fails at once without sending anything; the caller gets the error through the task as for
    // any other failure.
    if (path.empty())
        return Task<ServerTables*>::FromError({std::string("no path for the table ") + what});
    TaskSource<ServerTables*> source;
    Request("GET", path, query)
        .Then(
            [this, alive = m_alive, source, what, keep, save](const Task<std::string>& answer) mutable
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
                std::vector<Row> rows = ReadTableJson<Row>(*doc, json, nullptr).message;
                // Copied, not moved, because save receives rows by non-const reference and several
                // getters move out of it. The member is filled before save runs.
                this->*keep = rows;
                if (ZorvoNetData* m = Model())
                    save(*m, rows);
                source.Resolve(this);
            });
    return source.GetTask();
}

Task<ServerTables*> ServerTables::GetAPIs(const HttpQSCollection* query)
{
    return GetDocument("api", "api", "the table list is not JSON", query, &ServerTables::APIs);
}

// Unlike the tables, the path is fixed, so this works without GetAPIs.
Task<ServerTables*> ServerTables::GetVersion(const HttpQSCollection* query)
{
    return GetDocument("/version", "version", "the version answer is not JSON", query,
                       &ServerTables::Version);
}

// The pattern for the table getters: the path comes from APIs at call time, and the lambda moves
// the spare copy of the rows into its holder.
Task<ServerTables*> ServerTables::GetAlleys(const HttpQSCollection* query)
{
    return GetTable(APIs.alleys, "alleys", query, &ServerTables::Alleys,
                    [](ZorvoNetData& m, std::vector<AlleyData>& rows)
                    { m.stageInfo.SaveStageInfo(std::move(rows)); });
}

Task<ServerTables*> ServerTables::GetItemsConsumes(const HttpQSCollection* query)
{
    return GetTable(APIs.consumes, "consumes", query, &ServerTables::ItemsConsumes,
                    [](ZorvoNetData& m, std::vector<ItemsConsume>& rows)
                    { m.ConsumeItems.SaveConsumeItemTable(std::move(rows)); });
}

Task<ServerTables*> ServerTables::GetItemsPins(const HttpQSCollection* query)
{
    // The row type is written ZorvoSocket::ItemsPins because the plain name finds the data member
    // inside this class. Store, Reward, Chest and League need the same.
    return GetTable(APIs.pins, "pins", query, &ServerTables::ItemsPins,
                    [](ZorvoNetData& m, std::vector<ZorvoSocket::ItemsPins>& rows)
                    { m.pinShop.SavePinTableInfo(std::move(rows)); });
}

// The save step is also given m.pinShop, the holder that GetItemsPins fills, so this table's save
// involves two holders.
Task<ServerTables*> ServerTables::GetStore(const HttpQSCollection* query)
{
    return GetTable(APIs.store, "store", query, &ServerTables::Store,
                    [](ZorvoNetData& m, std::vector<ZorvoSocket::Store>& rows)
                    { m.shop.SaveStoreTableInfo(std::move(rows), m.pinShop); });
}

// Rows are passed without a move here, as for the reward and chest tables.
Task<ServerTables*> ServerTables::GetBallTable(const HttpQSCollection* query)
{
    return GetTable(APIs.bowls, "bowls", query, &ServerTables::BallInfos,
                    [](ZorvoNetData& m, std::vector<BallInfo>& rows)
                    { m.ballShopItems.SaveBowlTable(rows); });
}

Task<ServerTables*> ServerTables::GetArchievementTable(const HttpQSCollection* query)
{
    return GetTable(APIs.achievements, "achievements", query, &ServerTables::Achievements,
                    [](ZorvoNetData& m, std::vector<Achievement>& rows)
                    { m.achievementClient.SaveAchievementTableInfo(std::move(rows)); });
}

Task<ServerTables*> ServerTables::GetMissionTable(const HttpQSCollection* query)
{
    return GetTable(APIs.missions, "missions", query, &ServerTables::Missions,
                    [](ZorvoNetData& m, std::vector<Mission>& rows)
                    { m.missionClient.SaveMissionTableInfo(std::move(rows)); });
}

Task<ServerTables*> ServerTables::GetRewardTable(const HttpQSCollection* query)
{
    return GetTable(APIs.reward, "reward", query, &ServerTables::Reward,
                    [](ZorvoNetData& m, std::vector<ZorvoSocket::Reward>& rows)
                    { m.reward.SaveRewardTableInfo(rows); });
}

// Saves into m.chest, not into the m.reward holder of GetRewardTable, although the two save
// methods have the same name.
Task<ServerTables*> ServerTables::GetChestTable(const HttpQSCollection* query)
{
    return GetTable(APIs.chest, "chest", query, &ServerTables::Chest,
                    [](ZorvoNetData& m, std::vector<ZorvoSocket::Chest>& rows)
                    { m.chest.SaveRewardTableInfo(rows); });
}

Task<ServerTables*> ServerTables::GetLeagueTable(const HttpQSCollection* query)
{
    return GetTable(APIs.leagues, "leagues", query, &ServerTables::League,
                    [](ZorvoNetData& m, std::vector<ZorvoSocket::League>& rows)
                    { m.league.SaveLeagueTableInfo(std::move(rows)); });
}
} // namespace zorvo::ZorvoSocket
