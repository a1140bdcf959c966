// Missions (daily) and achievements (for ever), counted from played games and rewarded once each;
// the events and their reward steps; the played games themselves.
//
// Counters in the progress table: kind "A" an achievement category's running total, "D" a mission
// category's total of the day, "S" the current win streak, "AR" and "MR" the rewards taken (a mission
// reward per day). Mission categories: 1 seconds played (the goal is in minutes), 2 games, 3 wins,
// 4 strikes, 5 spares, 6 every other mission of the day done. Achievement categories: 1 wins,
// 2 strikes, 3 spares, 4 games, 5 turkeys, 6 the longest win streak, 7 perfect games.

#include "game/codec/ZorvoPacket.h"
#include "server/economy/Economy.h"
#include "server/economy/EconomyDb.h"
#include "server/economy/EconomyTables.h"

namespace zorvo::server
{
using namespace economy;
using ZorvoSocket::ZorvoPacket;

namespace
{
// A row counts only for the period asked for: yesterday's total reads as 0 today, so nothing has
// to reset the daily counters. Totals that last for ever use period 0.
int64_t Counter(Db& db, int64_t account, const char* kind, int64_t id, int64_t period)
{
    SQLite::Statement q(
        db, "SELECT cur_cnt FROM progress WHERE account_idx = ? AND kind = ? AND id = ? AND period = ?");
    q.bind(1, account);
    q.bind(2, kind);
    q.bind(3, id);
    q.bind(4, period);
    return q.executeStep() ? q.getColumn(0).getInt64() : 0;
}

// Adds to a counter (a counter of an older period starts again); with `keepMax`, keeps the larger.
void Count(Db& db, int64_t account, const char* kind, int64_t id, int64_t period, int64_t value,
           bool keepMax = false)
{
    // The conflict key leaves out the period, so each counter has one row that a new day takes
    // over. SQLite evaluates the right-hand sides against the old row, so the CASE still sees the
    // old period. A row with 3 for day 100 becomes 1 when 1 is added on day 101, then 2 on the
    // next call.
    SQLite::Statement q(
        db, keepMax
                ? "INSERT INTO progress (account_idx, kind, id, period, cur_cnt) VALUES (?1, ?2, ?3, ?4, ?5) "
                  "ON CONFLICT (account_idx, kind, id) DO UPDATE SET cur_cnt = CASE WHEN period = ?4 "
                  "THEN MAX(cur_cnt, ?5) ELSE ?5 END, period = ?4"
                : "INSERT INTO progress (account_idx, kind, id, period, cur_cnt) VALUES (?1, ?2, ?3, ?4, ?5) "
                  "ON CONFLICT (account_idx, kind, id) DO UPDATE SET cur_cnt = CASE WHEN period = ?4 "
                  "THEN cur_cnt + ?5 ELSE ?5 END, period = ?4");
    q.bind(1, account);
    q.bind(2, kind);
    q.bind(3, id);
    q.bind(4, period);
    q.bind(5, value);
    q.exec();
}

// Overwrites the value whatever the old period was. The win streak needs this because it must be
// able to fall to 0, and the reward marks use it too.
void Set(Db& db, int64_t account, const char* kind, int64_t id, int64_t period, int64_t value)
{
    SQLite::Statement q(
        db, "INSERT INTO progress (account_idx, kind, id, period, cur_cnt) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT (account_idx, kind, id) DO UPDATE SET cur_cnt = ?5, period = ?4");
    q.bind(1, account);
    q.bind(2, kind);
    q.bind(3, id);
    q.bind(4, period);
    q.bind(5, value);
    q.exec();
}

// The first goal with this id, or null, on which the callers refuse the request. The pointer
// refers into the list, so it holds as long as the list is unchanged.
const GoalRow* FindGoal(const std::vector<GoalRow>& goals, uint32_t id)
{
    for (const GoalRow& g : goals)
        if (static_cast<uint32_t>(g.id) == id)
            return &g;
    return nullptr;
}
} // namespace

// Progress in the unit the goal is given in, uncapped. Missions look at today's counters,
// achievements at the running totals.
int64_t Economy::GoalCount(Db& db, int64_t account, const GoalRow& goal, bool mission, int64_t now)
{
    if (!mission)
        return Counter(db, account, "A", goal.category, 0);
    const int64_t day = DayOf(now);
    // Counts the other missions reached today: with five others of which four are reached, it
    // gives 4. Skipping category 6 also ends the recursion, which would otherwise call itself
    // without end.
    if (goal.category == 6)
    {
        int64_t done = 0;
        for (const GoalRow& other : m_tables.missions)
            if (other.category != 6 && GoalCount(db, account, other, true, now) >= other.goal)
                ++done;
        return done;
    }
    const int64_t count = Counter(db, account, "D", goal.category, day);
    // Seconds become whole minutes, rounded down: 1799 seconds count as 29 minutes.
    return goal.category == 1 ? count / 60 : count;
}

// One goal as the client sees it. cur_cnt stops at the goal while the reached flag uses the full
// count, so 13 wins toward 10 show as 10 of 10. The spelling of "archieved" is the key on the wire
// and must stay.
net::MsgValue Economy::GoalRecord(Db& db, int64_t account, const GoalRow& goal, bool mission, int64_t now)
{
    const int64_t count = GoalCount(db, account, goal, mission, now);
    // A mission's reward mark is looked up under today's number, so a mission rewarded yesterday
    // shows as open again.
    const int64_t rewarded = Counter(db, account, mission ? "MR" : "AR", goal.id, mission ? DayOf(now) : 0);
    return MsgValue(MsgValue::Map{{mission ? "mis_id" : "ach_id", U(goal.id)},
                                  {"category", U(goal.category)},
                                  {"cur_cnt", U(std::min(count, goal.goal))},
                                  {"goal_cnt", U(goal.goal)},
                                  {"archieved", U(count >= goal.goal ? 1 : 0)},
                                  {"rewarded", U(rewarded > 0 ? 1 : 0)}});
}

// Lists the missions with today's counts. "remain" is the time to the next UTC midnight, when
// counts and reward marks start again.
Economy::Messages Economy::MissionList(int64_t account)
{
    const int64_t now = m_now();
    MsgValue::Array list;
    const int32_t code = Run(
        [&](Db& db)
        {
            if (!WalletIn(db, account))
                return FAILED;
            for (const GoalRow& goal : m_tables.missions)
                list.push_back(GoalRecord(db, account, goal, true, now));
            return OK;
        });
    // A failure partway leaves some records in the list; a refused answer carries none.
    if (code != OK)
        list.clear();
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_MISSION_LIST), {{"res", ResValue(code)},
                                                             {"remain", U(SecondsToNextDay(now))},
                                                             {"list", MsgValue(std::move(list))}})};
}

// Like MissionList, but from the totals that last for ever, so there is no time remaining to send.
Economy::Messages Economy::AchievementList(int64_t account)
{
    const int64_t now = m_now();
    MsgValue::Array list;
    const int32_t code = Run(
        [&](Db& db)
        {
            if (!WalletIn(db, account))
                return FAILED;
            for (const GoalRow& goal : m_tables.achievements)
                list.push_back(GoalRecord(db, account, goal, false, now));
            return OK;
        });
    if (code != OK)
        list.clear();
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_ACHIEVEMENT_LIST),
                   {{"res", ResValue(code)}, {"list", MsgValue(std::move(list))}})};
}

namespace
{
// The reward of a reached goal, once (a mission once a day).
int32_t TakeReward(Store& store, Db& db, int64_t account, const GoalRow& goal, int64_t count,
                   const char* kind, int64_t period, int64_t maxGold)
{
    // Must run inside the caller's transaction: the count, the mark and the grant then belong
    // together, and a second request finds the mark.
    if (count < goal.goal || Counter(db, account, kind, goal.id, period) > 0)
        return Economy::FAILED;
    // If the grant below fails, this mark is rolled back with it and the reward can still be
    // taken.
    Set(db, account, kind, goal.id, period, 1);
    Change grant;
    grant.account = account;
    grant.goldDelta = goal.reward;
    return CodeOf(store.ApplyIn(Capped(db, grant, Economy::kMaxCoin, maxGold)));
}
} // namespace

// An unknown id or unreadable data keeps FAILED without touching the store. The reward has to be
// taken on the day the mission is reached, because both the count and the mark are read under
// today's number.
Economy::Messages Economy::MissionReward(int64_t account, const net::MsgValue* data)
{
    uint32_t id = 0;
    int32_t code = FAILED;
    const int64_t now = m_now();
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("misid", id); }))
        if (const GoalRow* goal = FindGoal(m_tables.missions, id))
            code = Run(
                [&](Db& db)
                {
                    if (!WalletIn(db, account))
                        return FAILED;
                    return TakeReward(m_store, db, account, *goal, GoalCount(db, account, *goal, true, now),
                                      "MR", DayOf(now), kMaxGold);
                });
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_MISSION_REWARD), {{"res", ResValue(code)}, {"mis", U(id)}})};
}

Economy::Messages Economy::MissionComplete(int64_t account, const net::MsgValue* data)
{
    // The client tracks some missions itself and reports them done; only the server's own count
    // decides, and nothing is written.
    uint32_t id = 0;
    int32_t code = FAILED;
    const int64_t now = m_now();
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("misid", id); }))
        if (const GoalRow* goal = FindGoal(m_tables.missions, id))
        {
            bool done = false;
            // The work gives FAILED on purpose so that Run commits nothing. Its result is
            // therefore ignored, and the outcome travels in `done`.
            Run(
                [&](Db& db)
                {
                    done = GoalCount(db, account, *goal, true, now) >= goal->goal;
                    return FAILED; // read only
                });
            code = done ? OK : FAILED;
        }
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_MISSION_COMPLETE), {{"res", ResValue(code)}, {"mis", U(id)}})};
}

// Uses period 0 for the mark, so unlike a mission's it does not lapse and the reward is given once
// for good.
Economy::Messages Economy::AchievementReward(int64_t account, const net::MsgValue* data)
{
    uint32_t id = 0;
    int32_t code = FAILED;
    const int64_t now = m_now();
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("achid", id); }))
        if (const GoalRow* goal = FindGoal(m_tables.achievements, id))
            code = Run(
                [&](Db& db)
                {
                    if (!WalletIn(db, account))
                        return FAILED;
                    return TakeReward(m_store, db, account, *goal, GoalCount(db, account, *goal, false, now),
                                      "AR", 0, kMaxGold);
                });
    return {
        Answer(Cmd(ZorvoPacket::AK_LOBBY_ACHIEVEMENT_REWARD), {{"res", ResValue(code)}, {"achi", U(id)}})};
}

Economy::Messages Economy::EventList()
{
    const int64_t now = m_now();
    MsgValue::Array list;
    for (const EventRow& e : m_tables.events)
        list.emplace_back(MsgValue::Map{{"event_id", U(e.eventId)},
                                        {"event_type", U(e.eventType)},
                                        {"name", MsgValue(e.name)},
                                        {"start_seconds", I(m_settings.eventEpoch + e.startSeconds - now)},
                                        {"end_seconds", I(m_settings.eventEpoch + e.endSeconds - now)}});
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_EVENT_LIST), {{"list", MsgValue(std::move(list))}})};
}

// Sends the reward steps of one event in table order. The answer has no result code, so an unknown
// event and unreadable data both give an empty list.
Economy::Messages Economy::EventRewardList(const net::MsgValue* data)
{
    uint32_t id = 0;
    MsgValue::Array list;
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("evid", id); }))
        for (const EventRewardRow& r : m_tables.eventRewards)
            if (static_cast<uint32_t>(r.eventId) == id)
                list.emplace_back(MsgValue::Map{{"event_id", U(r.eventId)},
                                                {"score", U(r.score)},
                                                {"coin", U(r.coin)},
                                                {"gold", U(r.gold)},
                                                {"time", U(r.time)},
                                                {"rare", I(r.rare)}});
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_EVENT_REWARD_LIST), {{"list", MsgValue(std::move(list))}})};
}

// Counts one game in a fixed order: mark its key, note which goals are already reached, add to the
// counters, bags, event score and league, then compare the goals again. It is all one Run, so a
// failure in between also removes the key and the game can be reported again.
std::vector<net::MsgValue> Economy::RecordPlayedGame(const PlayedGame& game)
{
    const int64_t now = m_now();
    const int64_t day = DayOf(now);
    MsgValue::Array missionsDone, achievementsDone;
    Run(
        [&](Db& db)
        {
            missionsDone.clear();
            achievementsDone.clear();
            // An empty key is refused because every such game of a player would look like the same
            // one.
            if (!WalletIn(db, game.account) || game.key.empty())
                return FAILED;
            SQLite::Statement once(
                db, "INSERT OR IGNORE INTO played_games (account_idx, game_key, played_at) VALUES (?, ?, ?)");
            once.bind(1, game.account);
            once.bind(2, game.key);
            once.bind(3, now);
            if (once.exec() == 0)
                return FAILED; // counted already: nothing changes
            // Taken after the duplicate check and before the first counter changes. The entries
            // match the table lists by position, as the loops at the end rely on.
            std::vector<bool> missionBefore, achievementBefore;
            for (const GoalRow& g : m_tables.missions)
                missionBefore.push_back(GoalCount(db, game.account, g, true, now) >= g.goal);
            for (const GoalRow& g : m_tables.achievements)
                achievementBefore.push_back(GoalCount(db, game.account, g, false, now) >= g.goal);

            // A lost game sets the streak to 0. After three wins, a loss and two wins, "S" holds 2
            // while achievement category 6, kept as a maximum, still holds 3.
            const int64_t streak = game.won ? Counter(db, game.account, "S", 0, 0) + 1 : 0;
            Set(db, game.account, "S", 0, 0, streak);
            Count(db, game.account, "A", 1, 0, game.won ? 1 : 0);
            // Negative numbers in a report count as 0, so a running total cannot shrink.
            Count(db, game.account, "A", 2, 0, std::max(game.strikes, 0));
            Count(db, game.account, "A", 3, 0, std::max(game.spares, 0));
            Count(db, game.account, "A", 4, 0, 1);
            Count(db, game.account, "A", 5, 0, std::max(game.turkeys, 0));
            Count(db, game.account, "A", 6, 0, streak, true);
            Count(db, game.account, "A", 7, 0, game.perfect ? 1 : 0);
            // Stored in seconds so that short games add up: two games of 90 seconds make 3
            // minutes, where rounding each game first would give 2.
            Count(db, game.account, "D", 1, day, std::max<int64_t>(game.seconds, 0));
            Count(db, game.account, "D", 2, day, 1);
            Count(db, game.account, "D", 3, day, game.won ? 1 : 0);
            Count(db, game.account, "D", 4, day, std::max(game.strikes, 0));
            Count(db, game.account, "D", 5, day, std::max(game.spares, 0));

            AddGameBags(db, game, now);
            // A season is seven days counted from day 0 of the epoch, a Thursday, so seasons
            // change on Thursdays at 00:00 UTC.
            const int64_t season = day / 7;
            if ((game.eventType == 1 || game.eventType == 2) && game.eventScore > 0)
            {
                // Keeps the season's best score. The time moves only with a higher score: after
                // 180, another 180 leaves both as they are, and 200 replaces both.
                SQLite::Statement best(
                    db, "INSERT INTO scores (account_idx, rank_type, season, score, updated_at) "
                        "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (account_idx, rank_type, season) "
                        "DO UPDATE SET updated_at = CASE WHEN ?4 > score THEN ?5 ELSE updated_at END, "
                        "score = MAX(score, ?4)");
                best.bind(1, game.account);
                best.bind(2, game.eventType == 1 ? 2 : 3); // the SPARE and STRIKE rankings
                best.bind(3, season);
                best.bind(4, game.eventScore);
                best.bind(5, now);
                best.exec();
            }
            // The UPDATE below changes nothing for a player without a member row in this season,
            // so joining has to come first.
            JoinLeague(db, game.account, season);
            SQLite::Statement points(
                db, "UPDATE league_members SET points = points + ? WHERE account_idx = ? AND season = ?");
            // Points are added game by game; a negative report takes none away.
            points.bind(1, std::max<int64_t>(game.starsWon, 0));
            points.bind(2, game.account);
            points.bind(3, season);
            points.exec();

            // Reports a goal only if this game carried it over the line. It has to follow all the
            // daily counts above, since a category 6 mission depends on the other missions.
            for (size_t i = 0; i < m_tables.missions.size(); ++i)
            {
                const GoalRow& g = m_tables.missions[i];
                if (!missionBefore[i] && GoalCount(db, game.account, g, true, now) >= g.goal)
                    missionsDone.push_back(GoalRecord(db, game.account, g, true, now));
            }
            // The same comparison on the running totals. An achievement reached earlier but not
            // yet rewarded is not announced again.
            for (size_t i = 0; i < m_tables.achievements.size(); ++i)
            {
                const GoalRow& g = m_tables.achievements[i];
                if (!achievementBefore[i] && GoalCount(db, game.account, g, false, now) >= g.goal)
                    achievementsDone.push_back(GoalRecord(db, game.account, g, false, now));
            }
            return OK;
        });
    // Achievements go out before missions, and a list without entries sends no message. A
    // duplicate or refused game leaves both lists empty, so the caller gets no pushes.
    Messages pushes;
    if (!achievementsDone.empty())
        pushes.push_back(
            Answer(Cmd(ZorvoPacket::NT_ACHIEVEMENT_ID), {{"list", MsgValue(std::move(achievementsDone))}}));
    if (!missionsDone.empty())
        pushes.push_back(
            Answer(Cmd(ZorvoPacket::NT_MISSION_ID), {{"list", MsgValue(std::move(missionsDone))}}));
    return pushes;
}
} // namespace zorvo::server
