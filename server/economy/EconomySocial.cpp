// Rankings, the league, mail and sign-in links.
//
// Rankings are read from stored results through indexes (stars: wallets_by_star; challenge scores:
// scores_by_rank; the league: league_by_rank), a window at a time. Seasons are weeks since the epoch.
// A season is closed the first time anyone asks for the league in a later one: every member of each
// league is ranked by points, the top `promotion` go up, those ranked past `relegation` go down, and
// each gets the bag of its reward tier, handed over (once) with the next league answer.

#include "game/codec/ZorvoPacket.h"
#include "server/economy/Economy.h"
#include "server/economy/EconomyDb.h"
#include "server/economy/EconomyTables.h"
#include "server/economy/SignedToken.h"

#include <set>

namespace zorvo::server
{
using namespace economy;
using ZorvoSocket::ZorvoPacket;

namespace
{
// Has to stay in step with SeasonOf, which divides days by 7: the remaining seconds in the answers
// are computed as (season + 1) * kWeek - now.
constexpr int64_t kWeek = 7 * kDay;
// A longer range in RankList is cut to this many entries, not refused.
constexpr int64_t kWindow = 100;     // rank entries per answer at most
// Unlike the window above, a request with more ids than this fails as a whole.
constexpr size_t kMaxFriends = 500;  // friend ids per request at most
constexpr int64_t kLeagueShown = 50; // entries of each league list
// These are the ranktype values of the requests. SPARE and STRIKE are also bound as rank_type in
// the queries on scores, so renumbering them would lose touch with the saved rows.
constexpr int32_t STAR = 1, LEAGUE = 0, SPARE = 2, STRIKE = 3;

// Whole weeks by integer division: days 14 to 20 are all season 2, and day 21 starts season 3.
int64_t SeasonOf(int64_t now)
{
    return DayOf(now) / 7;
}

// Builds one line of a ranking. Name comes before id here, while the queries select the id in
// column 0 and the name in column 1, so the callers pass column 1 first. Scores are 64-bit in the
// database and are clamped to what the 32-bit field can hold.
MsgValue RankEntry(int64_t rank, const std::string& name, const std::string& id, const std::string& country,
                   int64_t score)
{
    return MsgValue(MsgValue::Map{{"rank", I(rank)},
                                  {"name", MsgValue(name)},
                                  {"id", MsgValue(id)},
                                  {"country", MsgValue(country)},
                                  {"pic_url", MsgValue("")},
                                  {"score", I(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX))}});
}

// A player's place in one season. The found flag is needed because a member who has just joined
// can have 0 points too, which would look the same as no row.
struct Member
{
    int64_t league = 0, points = 0;
    bool found = false;
};

// Reads only the given season and never adds a member. Callers that need a row must go through
// JoinLeague first.
Member MemberOf(Db& db, int64_t account, int64_t season)
{
    SQLite::Statement q(db, "SELECT league, points FROM league_members WHERE account_idx = ? AND season = ?");
    q.bind(1, account);
    q.bind(2, season);
    if (!q.executeStep())
        return {};
    return Member{q.getColumn(0).getInt64(), q.getColumn(1).getInt64(), true};
}

// The 0-based position of `score` among `count` query's greater scores.
int64_t Greater(SQLite::Statement& q)
{
    // Players with equal scores share a position. With scores 90, 80, 80 and 70 both 80s get 1 and
    // the 70 gets 3.
    return q.executeStep() ? q.getColumn(0).getInt64() : 0;
}

// The top of one league in one season, with ranks from 0. Unlike the counting queries it breaks
// ties, by joining time and then account, so equal points still give separate ranks. CloseSeasons
// sorts a league in the same way, so final places agree with this order.
MsgValue::Array LeagueList(Db& db, int64_t season, int64_t league, int64_t limit)
{
    MsgValue::Array list;
    SQLite::Statement q(
        db, "SELECT a.account_id, a.name, a.country, m.points FROM league_members m JOIN accounts a "
            "ON a.account_idx = m.account_idx WHERE m.season = ? AND m.league = ? "
            "ORDER BY m.points DESC, m.joined_at, m.account_idx LIMIT ?");
    q.bind(1, season);
    q.bind(2, league);
    q.bind(3, limit);
    int64_t rank = 0;
    while (q.executeStep())
        list.push_back(RankEntry(rank++, q.getColumn(1).getString(), q.getColumn(0).getString(),
                                 q.getColumn(2).getString(), q.getColumn(3).getInt64()));
    return list;
}
} // namespace

// Returns the player's league for the season and adds the player to league 1 if there is no row
// yet. It can write, and calling it again in the same season just returns the same league.
int64_t Economy::JoinLeague(Db& db, int64_t account, int64_t season)
{
    // Must run before the lookup. Closing carries last season's members into this one with their
    // new league and bag; if the player were first added to league 1, the carrying INSERT OR
    // IGNORE would meet that row and the promotion and the bag would be lost.
    CloseSeasons(db, season);
    if (const Member m = MemberOf(db, account, season); m.found)
        return m.league;
    SQLite::Statement join(
        db, "INSERT INTO league_members (account_idx, season, league, joined_at) VALUES (?, ?, 1, ?)");
    join.bind(1, account);
    join.bind(2, season);
    join.bind(3, m_now());
    join.exec();
    return 1;
}

// Settles the seasons before the given one that aren't marked closed. It ranks the members of each
// league, works out their next league and bag, and writes both into a new row of the given season.
// A season with no row in league_seasons counts as open.
void Economy::CloseSeasons(Db& db, int64_t season)
{
    SQLite::Statement open(
        db, "SELECT DISTINCT m.season FROM league_members m LEFT JOIN league_seasons s ON "
            "s.season = m.season WHERE m.season < ? AND COALESCE(s.closed, 0) = 0 ORDER BY m.season");
    open.bind(1, season);
    // The season numbers are collected first, so this query has run to its end before the loop
    // starts to write to the two tables it reads.
    std::vector<int64_t> seasons;
    while (open.executeStep())
        seasons.push_back(open.getColumn(0).getInt64());
    for (const int64_t closing : seasons)
    {
        SQLite::Statement members(db, "SELECT account_idx, league FROM league_members WHERE season = ? "
                                      "ORDER BY league, points DESC, joined_at, account_idx");
        members.bind(1, closing);
        // No league is numbered -1 here, so the first member read starts a new league at rank 1.
        int64_t league = -1, rank = 0;
        // The loop inserts into the table it is reading. That works because the new rows belong to
        // a later season than the one selected, so they don't turn up among the members being
        // ranked.
        while (members.executeStep())
        {
            const int64_t account = members.getColumn(0).getInt64();
            const int64_t own = members.getColumn(1).getInt64();
            // Rows arrive sorted by league, so a change of league restarts the count: leagues 1,
            // 1, 1, 2, 2 get ranks 1, 2, 3, 1, 2. Ranks start at 1 here, and the promotion,
            // relegation and reward limits are compared on that basis.
            rank = own == league ? rank + 1 : 1;
            league = own;
            const LeagueRow* row = m_tables.League(static_cast<int32_t>(own));
            // A member stays in the same league without a bag unless a rule below says otherwise.
            // That also covers a league that has no table row.
            int64_t next = own;
            int32_t chest = 0;
            if (row)
            {
                // Going up needs a next league in the table, so the winners of the top league
                // stay. The relegation value is the last rank that stays, not the number who go
                // down: with promotion 5 and relegation 20, ranks 1 to 5 rise, 6 to 20 stay and 21
                // onwards fall. Nobody falls below league 1.
                if (row->promotion > 0 && rank <= row->promotion &&
                    m_tables.League(static_cast<int32_t>(own + 1)))
                    next = own + 1;
                else if (row->relegation > 0 && rank > row->relegation && own > 1)
                    next = own - 1;
                // The first tier that reaches the rank wins, so the limits have to be in rising
                // order. With limits 1, 3 and 10, rank 2 gets the second bag and rank 11 gets
                // none. Tiers with a limit of 0 are passed over.
                for (size_t i = 0; i < row->rewardRank.size(); ++i)
                    if (row->rewardRank[i] > 0 && rank <= row->rewardRank[i])
                    {
                        chest = row->rewardChest[i];
                        break;
                    }
            }
            // The new row goes into the season being asked for, even if several weeks went by
            // without a request. Points are not carried over. The old league, the rank and the bag
            // are kept in it until League shows them and hands the bag out.
            SQLite::Statement carry(
                db, "INSERT OR IGNORE INTO league_members (account_idx, season, league, joined_at, "
                    "prev_league, prev_rank, reward_chest) VALUES (?, ?, ?, ?, ?, ?, ?)");
            carry.bind(1, account);
            carry.bind(2, season);
            carry.bind(3, next);
            carry.bind(4, m_now());
            carry.bind(5, own);
            carry.bind(6, rank);
            carry.bind(7, chest);
            carry.exec();
        }
        // Written after the last member has been carried. From then on the query at the top leaves
        // this season out, so its bags are not worked out a second time.
        SQLite::Statement done(db, "INSERT OR REPLACE INTO league_seasons (season, closed) VALUES (?, 1)");
        done.bind(1, closing);
        done.exec();
    }
}

// The player's own position and score in one ranking. The position is the number of better scores,
// so the leader has 0 and equal scores share a place.
Economy::Messages Economy::Rank(int64_t account, const net::MsgValue* data)
{
    // A start value that matches none of the four rankings, so a request whose type wasn't read
    // fails the check below.
    int32_t type = 999;
    int64_t rank = 0, score = 0;
    std::string name;
    int32_t code = FAILED;
    const int64_t now = m_now();
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("ranktype", type); }) &&
        (type == STAR || type == LEAGUE || type == SPARE || type == STRIKE))
        code = Run(
            [&](Db& db)
            {
                SQLite::Statement who(db, "SELECT name FROM accounts WHERE account_idx = ?");
                who.bind(1, account);
                if (!who.executeStep())
                    return FAILED;
                name = who.getColumn(0).getString();
                const int64_t season = SeasonOf(now);
                if (type == STAR)
                {
                    score = WalletIn(db, account)->star;
                    SQLite::Statement q(db, "SELECT COUNT(*) FROM wallets WHERE star > ?");
                    q.bind(1, score);
                    rank = Greater(q);
                }
                else if (type == LEAGUE)
                {
                    // Called before the points are read, because it creates the player's row when
                    // there is none and may first carry the player over from last season.
                    const int64_t league = JoinLeague(db, account, season);
                    score = MemberOf(db, account, season).points;
                    SQLite::Statement q(
                        db, "SELECT COUNT(*) FROM league_members WHERE season = ? AND league = ? AND "
                            "points > ?");
                    q.bind(1, season);
                    q.bind(2, league);
                    q.bind(3, score);
                    rank = Greater(q);
                }
                else
                {
                    SQLite::Statement mine(
                        db,
                        "SELECT score FROM scores WHERE account_idx = ? AND rank_type = ? AND season = ?");
                    mine.bind(1, account);
                    mine.bind(2, type);
                    mine.bind(3, season);
                    const bool has = mine.executeStep();
                    // The missing score is taken as 0 and compared with >= instead of >. If three
                    // players have scores of 0 or more, the player gets position 3, right after
                    // the last of them.
                    score = has ? mine.getColumn(0).getInt64() : 0;
                    // Without a score this season the player stands behind everyone who has one.
                    SQLite::Statement q(
                        db,
                        has ? "SELECT COUNT(*) FROM scores WHERE rank_type = ? AND season = ? AND score > ?"
                            : "SELECT COUNT(*) FROM scores WHERE rank_type = ? AND season = ? AND score >= "
                              "?");
                    // Both forms of the query take the same three parameters in the same order, so
                    // one set of binds serves either.
                    q.bind(1, type);
                    q.bind(2, season);
                    q.bind(3, score);
                    rank = Greater(q);
                }
                return OK;
            });
    return {Answer(Cmd(ZorvoPacket::AK_COMMON_RANK),
                   {{"res", ResValue(code)},
                    {"ranktype", I(type)},
                    {"rank", I(rank)},
                    {"name", MsgValue(name)},
                    {"score", I(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX))}})};
}

// A window of one ranking, from start to stop with both ends included. The answer also tells the
// player's league and how long the season still runs, whichever ranking was asked for.
Economy::Messages Economy::RankList(int64_t account, const net::MsgValue* data)
{
    int32_t type = 999, start = 0, stop = 0;
    const int64_t now = m_now();
    const int64_t season = SeasonOf(now);
    int64_t league = 0;
    MsgValue::Array list;
    int32_t code = FAILED;
    if (ReadRequest(data,
                    [&](const net::MsgFieldReader& in)
                    {
                        in.Read("ranktype", type);
                        in.Read("start", start);
                        in.Read("stop", stop);
                    }) &&
        start >= 0 && stop >= start && (type == STAR || type == LEAGUE || type == SPARE || type == STRIKE))
    {
        // Positions 0 to 49 make 50 entries, and 0 to 499 are cut to 100. The sum is done in 64
        // bits because stop may be the largest 32-bit number, where adding 1 would overflow.
        const int64_t count = std::min<int64_t>(int64_t(stop) - start + 1, kWindow);
        code = Run(
            [&](Db& db)
            {
                // The list is kept outside the lambda, so it starts empty here and a second run of
                // the body can't add the entries twice.
                list.clear();
                if (!WalletIn(db, account))
                    return FAILED;
                // Done for the star and score rankings as well, since the answer has a league
                // field in each case. Asking for a ranking is therefore enough to make a player a
                // league member.
                league = JoinLeague(db, account, season);
                // All three queries have a fixed order with the account as the last key. Without
                // it, players with equal values could change places between two windows and show
                // up twice or not at all.
                const char* sql = nullptr;
                if (type == STAR)
                    sql =
                        "SELECT a.account_id, a.name, a.country, w.star FROM wallets w JOIN accounts a ON "
                        "a.account_idx = w.account_idx ORDER BY w.star DESC, w.account_idx LIMIT ? OFFSET ?";
                else if (type == LEAGUE)
                    sql = "SELECT a.account_id, a.name, a.country, m.points FROM league_members m JOIN "
                          "accounts a ON "
                          "a.account_idx = m.account_idx WHERE m.season = ?3 AND m.league = ?4 "
                          "ORDER BY m.points DESC, m.joined_at, m.account_idx LIMIT ?1 OFFSET ?2";
                else
                    sql = "SELECT a.account_id, a.name, a.country, s.score FROM scores s JOIN accounts a ON "
                          "a.account_idx = s.account_idx WHERE s.rank_type = ?4 AND s.season = ?3 "
                          "ORDER BY s.score DESC, s.updated_at, s.account_idx LIMIT ?1 OFFSET ?2";
                SQLite::Statement q(db, sql);
                q.bind(1, count);
                q.bind(2, int64_t(start));
                // The star query has just the two window parameters, so binding a third would be
                // an error. In the other two, 3 is the season and 4 is either the league or the
                // score type; the numbered parameters let both share the binds for limit and
                // offset.
                if (type != STAR)
                {
                    q.bind(3, season);
                    q.bind(4, type == LEAGUE ? league : int64_t(type));
                }
                // Starts at the offset, so entries keep their place in the whole ranking: a window
                // from 100 begins with rank 100, not 0.
                int64_t rank = start;
                while (q.executeStep())
                    list.push_back(RankEntry(rank++, q.getColumn(1).getString(), q.getColumn(0).getString(),
                                             q.getColumn(2).getString(), q.getColumn(3).getInt64()));
                return OK;
            });
    }
    return {Answer(Cmd(ZorvoPacket::AK_COMMON_RANK_LIST), {{"res", ResValue(code)},
                                                           {"ranktype", I(type)},
                                                           {"season", U(season)},
                                                           {"league", U(league)},
                                                           {"remain_seconds", U((season + 1) * kWeek - now)},
                                                           {"ranklist", MsgValue(std::move(list))}})};
}

// Ranks the player among friends by stars. The client sends the friends' ids on one sign-in
// platform; these are turned into accounts through auth_links, and the rows are then sorted and
// cut in memory, not in SQL.
Economy::Messages Economy::FriendRankList(int64_t account, const net::MsgValue* data)
{
    std::string platform;
    std::vector<std::string> ids;
    // A stop of -1, or any other negative value, means no upper end.
    int32_t start = 0, stop = -1;
    MsgValue::Array list;
    int32_t code = FAILED;
    const bool read = ReadRequest(data,
                                  [&](const net::MsgFieldReader& in)
                                  {
                                      in.Read("platform_type", platform);
                                      // List entries that can't be read as text are skipped and
                                      // don't make the request fail.
                                      for (const MsgValue& id : net::ToList(in.Required("list")))
                                          if (const auto text = net::ToString(id))
                                              ids.push_back(*text);
                                      in.Read("start", start);
                                      in.Read("stop", stop);
                                  });
    // Each accepted id costs at least one query below, so the length of the list is checked before
    // the run begins.
    if (read && ids.size() <= kMaxFriends && start >= 0)
        code = Run(
            [&](Db& db)
            {
                struct Row
                {
                    int64_t star;
                    int64_t idx;
                    std::string id, name, country;
                };
                std::vector<Row> rows;
                // Accounts that were already looked at. Two ids can lead to one account, and a
                // player can be in their own list; each account should still appear once.
                std::set<int64_t> seen;
                // Takes an account number and adds its row at most once. An account without a
                // wallet is left out by the join.
                const auto add = [&](int64_t idx)
                {
                    if (!seen.insert(idx).second)
                        return;
                    SQLite::Statement q(db,
                                        "SELECT a.account_id, a.name, a.country, w.star FROM accounts a JOIN "
                                        "wallets w ON w.account_idx = a.account_idx WHERE a.account_idx = ?");
                    q.bind(1, idx);
                    if (q.executeStep())
                        rows.push_back(Row{q.getColumn(3).getInt64(), idx, q.getColumn(0).getString(),
                                           q.getColumn(1).getString(), q.getColumn(2).getString()});
                };
                // The player is part of the ranking even if the friend list is empty or doesn't
                // name them.
                add(account);
                for (const std::string& id : ids)
                {
                    SQLite::Statement link(db,
                                           "SELECT account_idx FROM auth_links WHERE platform_type = ? AND "
                                           "platform_user_id = ?");
                    link.bind(1, platform);
                    link.bind(2, id);
                    // Ids with no link, such as friends who don't play, are passed over in
                    // silence.
                    if (link.executeStep())
                        add(link.getColumn(0).getInt64());
                }
                // More stars come first, and equal stars go by the lower account number. This
                // gives one definite order, so windows asked for one after another fit together.
                std::sort(rows.begin(), rows.end(),
                          [](const Row& a, const Row& b)
                          { return a.star != b.star ? a.star > b.star : a.idx < b.idx; });
                for (size_t i = 0; i < rows.size(); ++i)
                {
                    // The rank is the place among all friends, given out before the window is
                    // applied, so an entry has the same rank in any window.
                    const int64_t rank = static_cast<int64_t>(i);
                    if (rank < start || (stop >= 0 && rank > stop))
                        continue;
                    list.push_back(RankEntry(rank, rows[i].name, rows[i].id, rows[i].country, rows[i].star));
                }
                return OK;
            });
    return {Answer(Cmd(ZorvoPacket::AK_FRIEND_RANK_LIST),
                   {{"res", ResValue(code)}, {"ranklist", MsgValue(std::move(list))}})};
}

// The league screen: how last season ended, the reward for it, and the standing now. The call
// changes data, since it can close seasons, add the player as a member, hand out the bag and mark
// the result as seen.
Economy::Messages Economy::League(int64_t account)
{
    const int64_t now = m_now();
    const int64_t season = SeasonOf(now);
    MsgValue league;
    const int32_t code = Run(
        [&](Db& db)
        {
            if (!WalletIn(db, account))
                return FAILED;
            // Has to come before the query on league_members, which relies on the player having a
            // row for this season.
            const int64_t own = JoinLeague(db, account, season);
            SQLite::Statement q(
                db, "SELECT points, prev_league, prev_rank, reward_chest, seen FROM league_members "
                    "WHERE account_idx = ? AND season = ?");
            q.bind(1, account);
            q.bind(2, season);
            if (!q.executeStep())
                return FAILED;
            const int64_t points = q.getColumn(0).getInt64();
            const int64_t prevLeague = q.getColumn(1).getInt64();
            const int64_t prevRank = q.getColumn(2).getInt64();
            const int32_t rewardChest = q.getColumn(3).getInt();
            const bool seen = q.getColumn(4).getInt() != 0;
            // The values are copied out by now. The reset ends the read on this row before the
            // UPDATE below changes it.
            q.reset();
            SQLite::Statement ahead(
                db, "SELECT COUNT(*) FROM league_members WHERE season = ? AND league = ? AND points > ?");
            ahead.bind(1, season);
            ahead.bind(2, own);
            ahead.bind(3, points);
            // One is added so that this rank counts from 1, like prev_rank from CloseSeasons and
            // the promotion and relegation limits sent beside it.
            const int64_t rank = Greater(ahead) + 1;

            // The season's reward bag is handed over once, with this answer.
            Change grant;
            grant.account = account;
            MsgValue items = MsgValue::EmptyArray();
            // A value of 0 means there is no bag, or that it was handed over by an earlier call.
            // The roll fills the grant as well as the list shown to the client.
            if (rewardChest)
            {
                items = RollChest(db, account, rewardChest, grant.items, grant.coinDelta, grant.goldDelta);
                // If the goods can't be given, the function leaves before the bag is cleared, and
                // the client gets the code without a league part.
                if (const int32_t given = CodeOf(m_store.ApplyIn(Capped(db, grant, kMaxCoin, kMaxGold)));
                    given != OK)
                    return given;
            }
            // Clears the bag and notes that the result was shown, so the next call answers with
            // reward 0 and assign 0. The answer below still uses the copies read earlier and thus
            // describes the state before this update.
            SQLite::Statement mark(
                db,
                "UPDATE league_members SET seen = 1, reward_chest = 0 WHERE account_idx = ? AND season = ?");
            mark.bind(1, account);
            mark.bind(2, season);
            mark.exec();

            const LeagueRow* row = m_tables.League(static_cast<int32_t>(own));
            // The prev fields describe the season that was closed and the next fields the one now
            // running, so next_league is the player's present league.
            MsgValue::Map m{{"assign", U(seen ? 0 : 1)},
                            {"reward", U(rewardChest ? 1 : 0)},
                            {"reward_items", items},
                            {"reward_chest", U(rewardChest)},
                            {"prev_league", U(prevLeague)},
                            {"next_league", U(own)},
                            {"prev_rank", I(prevRank)},
                            {"next_rank", I(rank)},
                            {"next_promotion_rank", I(row ? row->promotion : 0)},
                            {"next_relegation_rank", I(row ? row->relegation : 0)}};
            // The client gets exactly five tier limits, next_rank1 to next_rank5, and zeros if the
            // league has no table row. The table's rewardRank must hold at least five entries.
            for (size_t i = 0; i < 5; ++i)
                m.emplace_back("next_rank" + std::to_string(i + 1), I(row ? row->rewardRank[i] : 0));
            m.emplace_back("remain_seconds", U((season + 1) * kWeek - now));
            // With no previous league there is nothing to look up, and the list is sent empty.
            m.emplace_back("prev_ranklist",
                           MsgValue(prevLeague ? LeagueList(db, season - 1, prevLeague, kLeagueShown)
                                               : MsgValue::Array{}));
            m.emplace_back("next_ranklist", MsgValue(LeagueList(db, season, own, kLeagueShown)));
            league = MsgValue(std::move(m));
            return OK;
        });
    MsgValue::Map answer{{"res", ResValue(code)}};
    // The league part is left out on failure, so the client must look at res before reading it.
    if (code == OK)
        answer.emplace_back("league", league);
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_USER_LEAGUE_LIST), std::move(answer))};
}

namespace
{
// The item types a mail may carry. SendMail refuses others before storing them, so a wrong type
// shows up at the sender and not when the player opens the mail.
bool MailItemCode(const std::string& type)
{
    return type == "CO" || type == "GO" || type == "BO" || type == "PI" || type == "SH" || type == "GL";
}

// Turns the current inbox row into the client's record. It depends on the column order of
// kMailColumns, and the statement must still stand on the row. Without items it blanks the
// attachments but keeps the text.
MsgValue MailRecord(SQLite::Statement& q, int64_t now, bool withItems)
{
    MsgValue::Map m{{"inbox_idx", U(q.getColumn(0).getInt64())},
                    {"sender_id", MsgValue(q.getColumn(1).getString())},
                    {"title_id", U(q.getColumn(2).getInt64())},
                    {"title", MsgValue(q.getColumn(3).getString())},
                    {"content", MsgValue(q.getColumn(4).getString())}};
    const auto item = [&](int n, int column)
    {
        const std::string k = std::to_string(n);
        m.emplace_back("item_type" + k,
                       MsgValue(withItems ? q.getColumn(column).getString() : std::string()));
        m.emplace_back("item_id" + k, U(withItems ? q.getColumn(column + 1).getInt64() : 0));
        m.emplace_back("item_cnt" + k, U(withItems ? q.getColumn(column + 2).getInt64() : 0));
    };
    // Attachments start at columns 5, 8 and 11. The expiry key is placed between the first and the
    // second item, so the calls can't simply be put in a loop without changing the order of the
    // keys.
    item(1, 5);
    m.emplace_back("expire_second", U(std::max<int64_t>(0, q.getColumn(14).getInt64() - now)));
    item(2, 8);
    item(3, 11);
    return MsgValue(std::move(m));
}

// The order is a contract with the code that reads by number: three attachments from column 5,
// expires_at at 14 and taken at 15. A new column belongs at the end, or the numbers in MailRecord
// and InboxGet have to follow.
constexpr const char* kMailColumns =
    "inbox_idx, sender, title_id, title, content, item_type1, item_id1, item_cnt1, "
    "item_type2, item_id2, item_cnt2, item_type3, item_id3, item_cnt3, expires_at, taken";
} // namespace

// Stores a mail and returns its id, or 0 if it was refused: more than three attachments, an
// unknown type, a count that isn't positive, or an account without a wallet. One bad attachment
// stops the whole mail.
int64_t Economy::SendMail(int64_t account, const Mail& mail)
{
    if (mail.items.size() > 3)
        return 0;
    for (const Mail::Attachment& a : mail.items)
        if (!MailItemCode(a.itemType) || a.count <= 0)
            return 0;
    const int64_t now = m_now();
    int64_t id = 0;
    Run(
        [&](Db& db)
        {
            if (!WalletIn(db, account))
                return FAILED;
            SQLite::Statement q(
                db,
                "INSERT INTO inbox (account_idx, sender, title_id, title, content, item_type1, "
                "item_id1, item_cnt1, item_type2, item_id2, item_cnt2, item_type3, item_id3, "
                "item_cnt3, created_at, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            q.bind(1, account);
            q.bind(2, mail.sender);
            q.bind(3, int64_t(mail.titleId));
            q.bind(4, mail.title);
            q.bind(5, mail.content);
            for (size_t i = 0; i < 3; ++i)
            {
                // The first five parameters are bound above, so attachment i starts at 6 + 3i: 6,
                // 9 and 12. The times then follow at 15 and 16.
                const int column = 6 + static_cast<int>(i) * 3;
                // Slots without an attachment are still bound, with a count of 0 that InboxGet
                // skips.
                const bool has = i < mail.items.size();
                q.bind(column, has ? mail.items[i].itemType : std::string());
                q.bind(column + 1, has ? mail.items[i].itemId : 0);
                q.bind(column + 2, has ? mail.items[i].count : int64_t(0));
            }
            q.bind(15, now);
            // A lifetime of zero or less becomes one second, so the expiry always lies after the
            // creation time.
            q.bind(16, now + std::max<int64_t>(mail.lifetimeSeconds, 1));
            q.exec();
            // Must be read before another insert on this connection, which would replace the id.
            id = db.getLastInsertRowid();
            return OK;
        });
    return id;
}

// Lists mails that are neither taken nor expired, oldest id first, with their attachments. Reading
// the list takes nothing; the items are handed over by InboxGet.
Economy::Messages Economy::InboxList(int64_t account)
{
    const int64_t now = m_now();
    MsgValue::Array list;
    Run(
        [&](Db& db)
        {
            SQLite::Statement q(
                db,
                std::string("SELECT ") + kMailColumns +
                    " FROM inbox WHERE account_idx = ? AND taken = 0 AND expires_at > ? ORDER BY inbox_idx");
            q.bind(1, account);
            q.bind(2, now);
            while (q.executeStep())
                list.push_back(MailRecord(q, now, true));
            return FAILED; // read only
        });
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_INBOX_LIST), {{"inbox", MsgValue(std::move(list))}})};
}

// Opens one mail and hands over its attachments. The answer has no result code: a record with
// inbox_idx 0 tells the client that nothing was opened.
Economy::Messages Economy::InboxGet(int64_t account, const net::MsgValue* data)
{
    uint32_t id = 0;
    const int64_t now = m_now();
    MsgValue record = MsgValue(MsgValue::Map{{"inbox_idx", U(0)}});
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("inboxid", id); }))
        Run(
            [&](Db& db)
            {
                // The account is part of the condition, so another player's mail id finds no row.
                // Expired mail is left out as in InboxList, while taken mail is still found and
                // dealt with below.
                SQLite::Statement q(
                    db, std::string("SELECT ") + kMailColumns +
                            " FROM inbox WHERE inbox_idx = ? AND account_idx = ? AND expires_at > ?");
                q.bind(1, int64_t(id));
                q.bind(2, account);
                q.bind(3, now);
                if (!q.executeStep())
                    return FAILED;
                if (q.getColumn(15).getInt() != 0)
                {
                    record = MailRecord(q, now, false); // taken before: nothing is given twice
                    return FAILED;
                }
                Change grant;
                grant.account = account;
                // Sums the three slots into one Change. Two coin attachments of 100 and 50 become
                // a single delta of 150, while items are added one by one.
                for (int i = 0; i < 3; ++i)
                {
                    const std::string type = q.getColumn(5 + i * 3).getString();
                    const int32_t itemId = q.getColumn(6 + i * 3).getInt();
                    const int64_t count = q.getColumn(7 + i * 3).getInt64();
                    if (type.empty() || count <= 0)
                        continue;
                    if (type == "CO")
                        grant.coinDelta += count;
                    else if (type == "GO")
                        grant.goldDelta += count;
                    else
                    {
                        ItemDelta d{type, itemId, count, std::nullopt, std::nullopt};
                        // A ball the player doesn't have yet starts at level 1; for one already
                        // owned the level stays unset and the mail just adds cards. BuyBowl
                        // follows the same rule.
                        if (type == "BO" && !ItemIn(db, account, type, itemId))
                            d.level = 1;
                        grant.items.push_back(d);
                    }
                }
                // Built before the reset, since the columns can't be read afterwards.
                record = MailRecord(q, now, true);
                q.reset();
                SQLite::Statement take(db, "UPDATE inbox SET taken = 1 WHERE inbox_idx = ? AND taken = 0");
                take.bind(1, int64_t(id));
                // The update asks again for taken = 0, and the number of changed rows tells
                // whether this call was the one that took the mail. Without exactly one changed
                // row, nothing is granted.
                if (take.exec() != 1)
                    return FAILED;
                const int32_t given = CodeOf(m_store.ApplyIn(Capped(db, grant, kMaxCoin, kMaxGold)));
                // The record already lists the attachments, so it is replaced by the empty one;
                // otherwise the client would show items the player didn't get.
                if (given != OK)
                    record = MsgValue(MsgValue::Map{{"inbox_idx", U(0)}});
                return given;
            });
    return {Answer(Cmd(ZorvoPacket::AK_LOBBY_INBOX_GET), {{"inbox", record}})};
}

// Links the player's account to an identity on a sign-in platform. The identity is taken from the
// verified token, not from plain request fields, and a token that fails the check leaves the code
// at FAILED without a database run.
Economy::Messages Economy::AuthRegist(int64_t account, const net::MsgValue* data)
{
    std::string token;
    bool success = false;
    int32_t code = FAILED;
    if (ReadRequest(data, [&](const net::MsgFieldReader& in) { in.Read("firebase", token); }))
        if (const auto fields = VerifyToken(m_settings.linkKey, token))
            code = Run(
                [&](Db& db)
                {
                    if (!WalletIn(db, account))
                        return FAILED;
                    SQLite::Statement owner(db,
                                            "SELECT account_idx FROM auth_links WHERE platform_type = ? AND "
                                            "platform_user_id = ?");
                    owner.bind(1, fields->first);
                    owner.bind(2, fields->second);
                    // An identity belongs to one account. If it is already linked to this one, the
                    // request succeeds without a second row, so it can be repeated; if it is
                    // linked to another, it fails and the old link stays.
                    if (owner.executeStep())
                    {
                        success = owner.getColumn(0).getInt64() == account;
                        return success ? OK : FAILED;
                    }
                    SQLite::Statement link(
                        db, "INSERT INTO auth_links (platform_type, platform_user_id, account_idx, "
                            "created_at) VALUES (?, ?, ?, ?)");
                    link.bind(1, fields->first);
                    link.bind(2, fields->second);
                    link.bind(3, account);
                    link.bind(4, m_now());
                    link.exec();
                    success = true;
                    return OK;
                });
    // The flag is set inside the lambda, before Run has returned its final code. This makes sure
    // that success is never reported beside a failure code.
    if (code != OK)
        success = false;
    return {
        Answer(Cmd(ZorvoPacket::AK_AUTH_REGIST), {{"res", ResValue(code)}, {"success", MsgValue(success)}})};
}

// Tells whether an identity is linked to any account, without saying which one. It takes no
// account number, so it can be asked before the player has one.
Economy::Messages Economy::AuthExist(const net::MsgValue* data)
{
    std::string id, platform;
    bool exists = false;
    int32_t code = FAILED;
    if (ReadRequest(data,
                    [&](const net::MsgFieldReader& in)
                    {
                        in.Read("platform_id", id);
                        in.Read("platform_type", platform);
                    }))
    {
        Run(
            [&](Db& db)
            {
                SQLite::Statement q(
                    db, "SELECT 1 FROM auth_links WHERE platform_type = ? AND platform_user_id = ?");
                q.bind(1, platform);
                q.bind(2, id);
                exists = q.executeStep();
                return FAILED; // read only
            });
        // Here res just says that the request could be read; whether the link exists is told by
        // success. The code returned by the run is ignored on purpose, as it is FAILED even when
        // the query worked.
        code = OK;
    }
    return {
        Answer(Cmd(ZorvoPacket::AK_AUTH_EXIST), {{"res", ResValue(code)}, {"success", MsgValue(exists)}})};
}

// Lists the identities linked to the account, oldest first. The result is OK in any case, and an
// account without links gets an empty list.
Economy::Messages Economy::AuthList(int64_t account)
{
    MsgValue::Array list;
    Run(
        [&](Db& db)
        {
            SQLite::Statement q(
                db, "SELECT l.platform_user_id, l.platform_type, a.account_id, l.created_at FROM "
                    "auth_links l JOIN accounts a ON a.account_idx = l.account_idx WHERE l.account_idx = ? "
                    "ORDER BY l.created_at");
            q.bind(1, account);
            while (q.executeStep())
                list.emplace_back(
                    MsgValue::Map{{"platform_user_id", MsgValue(q.getColumn(0).getString())},
                                  {"platform_type", MsgValue(q.getColumn(1).getString())},
                                  {"account_id", MsgValue(q.getColumn(2).getString())},
                                  {"created_at", MsgValue(std::to_string(q.getColumn(3).getInt64()))}});
            return FAILED; // read only
        });
    return {
        Answer(Cmd(ZorvoPacket::AK_AUTH_LIST), {{"res", ResValue(OK)}, {"list", MsgValue(std::move(list))}})};
}
} // namespace zorvo::server
