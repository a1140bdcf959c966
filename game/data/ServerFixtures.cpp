/*
 * Reads JSON fixture files into a ServerTables, reports rows with unusable values, and copies the
 * tables into the holders of a ZorvoNetData. LoadServerFixtures takes each file through
 * OpenFixture, which fetches the text from a folder or the asset roots and parses it, and then
 * through ReadRows or ReadObject, which turn the document into typed records. The line numbers
 * kept from parsing go to a RowChecker, so a bad value is reported at its row. Checks report and
 * do not remove or repair: a row that fails one stays in its table. SaveServerTables is a separate
 * step that the caller runs on the loaded tables.
 */
#include "game/data/ServerFixtures.h"

#include "engine/platform/Assets.h"
#include "game/data/ZorvoNetData.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace zorvo
{
namespace
{
// Gives the whole file as bytes, or nullopt when it is missing, cannot be opened or is larger than
// maxBytes; a file of exactly maxBytes still passes.
std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes)
{
    std::error_code error;
    // The size is asked for before the file is opened, so an oversized file is refused without
    // loading it. The error_code form turns a missing file into a normal result instead of an
    // exception.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    // An empty file inserts no characters and sets the buffer's fail bit, but str() still gives an
    // empty string, so the caller sees a present, empty text and leaves the verdict to the parser.
    buffer << in.rdbuf();
    return buffer.str();
}

// Where the fixture files come from: a given folder, or the game's asset roots when it is empty.
struct FixtureSource
{
    // Empty selects the asset roots; otherwise the fixture names are joined straight onto this
    // folder, without kServerFixtureFolder.
    std::filesystem::path folder;

    std::optional<std::string> Read(const char* name, size_t maxBytes) const
    {
        if (!folder.empty())
            return ReadFile(folder / name, maxBytes);
        std::optional<std::string> text =
            platform::Assets::ReadText(std::string(kServerFixtureFolder) + name);
        // The asset read takes no limit here, so the size is tested on the loaded text. Both
        // sources thus refuse the same sizes.
        if (text && text->size() > maxBytes)
            return std::nullopt;
        return text;
    }
};

// A parsed fixture together with its origin. The document is empty when the file could not be read
// or parsed; the source is filled in either case and must travel with the document, as the record
// readers take both.
struct FixtureFile
{
    JsonSource source;
    std::optional<nlohmann::json> document;
};

FixtureFile OpenFixture(const FixtureSource& from, const char* name, DataIssueLog* issues)
{
    FixtureFile file;
    // Reports name the file by its asset path even when it was read from a given folder:
    // alleys.json from a test's folder still appears as fixtures/server/alleys.json.
    file.source.file = std::string(kServerFixtureFolder) + name;
    const std::optional<std::string> text = from.Read(name, file.source.limits.maxBytes);
    if (!text)
    {
        ReportDataIssue(issues, {file.source.file, 0, "", "fixture file missing or unreadable"});
        return file;
    }
    file.document = ParseJsonDocument(*text, file.source, issues);
    return file;
}

// Reads one table file into typed rows; a file without a document gives an empty vector. The row
// lines are handed out through the pointer so the value checks, which run after the conversion,
// can still name the place in the file. Pass null when they are not wanted.
template <class Row>
std::vector<Row> ReadRows(const FixtureSource& folder, const char* name, DataIssueLog* issues,
                          std::vector<int>* lines)
{
    FixtureFile file = OpenFixture(folder, name, issues);
    if (!file.document)
        return {};
    if (lines != nullptr)
        *lines = file.source.rowLines;
    return ZorvoSocket::ReadTableJson<Row>(*file.document, file.source, issues).message;
}

// Counterpart of ReadRows for a file that holds one record instead of a table. Without a document
// the record comes back value-initialized, and OpenFixture has passed the issue log along for the
// reason.
template <class Record> Record ReadObject(const FixtureSource& folder, const char* name, DataIssueLog* issues)
{
    FixtureFile file = OpenFixture(folder, name, issues);
    if (!file.document)
        return {};
    return ZorvoSocket::ReadRecordFrom<Record>(*file.document, file.source, issues);
}

// Reports problems of one table's rows with the row's line.
class RowChecker
{
public:
    // Keeps a reference to the line list, not a copy, so the list must outlive the checker and
    // stay unchanged while it is in use.
    RowChecker(const char* file, const std::vector<int>& lines, DataIssueLog* issues)
        : m_file(std::string(kServerFixtureFolder) + file), m_lines(lines), m_issues(issues)
    {
    }
    void Check(size_t row, bool ok, const char* field, const std::string& message) const
    {
        if (!ok)
            ReportDataIssue(m_issues, {m_file, row < m_lines.size() ? m_lines[row] : 0,
                                       "message[" + std::to_string(row) + "]." + field, message});
    }
    // Reports each row whose key was already seen; the first holder of a key is not reported. For
    // ids 5, 7, 5 the third insert fails and row 2 is named. The key may be a compound value, as
    // long as it can be ordered for the set.
    template <class Rows, class Key> void Unique(const Rows& rows, const char* field, Key key) const
    {
        // The call to front() stands inside decltype and is not evaluated; it just supplies the
        // key's type.
        std::set<decltype(key(rows.front()))> seen;
        for (size_t i = 0; i < rows.size(); ++i)
            Check(i, seen.insert(key(rows[i])).second, field, "repeats an earlier row's id");
    }

private:
    std::string m_file;
    const std::vector<int>& m_lines;
    DataIssueLog* m_issues;
};

void CheckAlleys(const std::vector<ZorvoSocket::AlleyData>& rows, const std::vector<int>& lines,
                 DataIssueLog* issues)
{
    const RowChecker check("alleys.json", lines, issues);
    if (rows.empty())
        return;
    check.Unique(rows, "alley_id", [](const ZorvoSocket::AlleyData& r) { return r.alley_id; });
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const ZorvoSocket::AlleyData& r = rows[i];
        check.Check(i, r.alley_id > 0, "alley_id", "must be positive");
        check.Check(i, !r.name.empty(), "name", "must not be empty");
        check.Check(i, r.frame >= 1 && r.frame <= 10, "frame", "must be 1 to 10");
        check.Check(i, r.turn_time > 0, "turn_time", "must be positive");
        check.Check(i, r.dry_zone >= 0.0f, "dry_zone", "must not be negative");
        check.Check(i, !r.scene.empty(), "scene", "must name the alley scene");
        // Both coin amounts share one check, so a negative win_coin is also reported under
        // bet_coin.
        check.Check(i, r.bet_coin >= 0 && r.win_coin >= 0, "bet_coin", "coin amounts must not be negative");
        // The seven zones are tested one by one under the common field name oil_zone, so one row
        // can give up to seven reports.
        for (const int zone :
             {r.oil_zone1, r.oil_zone2, r.oil_zone3, r.oil_zone4, r.oil_zone5, r.oil_zone6, r.oil_zone7})
            check.Check(i, zone >= 0, "oil_zone", "oil-zone kinds must not be negative");
    }
}

void CheckBowls(const std::vector<ZorvoSocket::BallInfo>& rows, const std::vector<int>& lines,
                DataIssueLog* issues)
{
    const RowChecker check("bowls.json", lines, issues);
    if (rows.empty())
        return;
    // A ball has one row per level, so the pair is the identity: (3, 1) and (3, 2) may stand
    // together, while a second (3, 2) is reported.
    check.Unique(rows, "level", [](const ZorvoSocket::BallInfo& r) { return std::pair(r.bowl_id, r.level); });
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const ZorvoSocket::BallInfo& r = rows[i];
        check.Check(i, r.bowl_id > 0, "bowl_id", "must be positive");
        check.Check(i, r.level >= 1 && r.level <= 10, "level", "must be 1 to 10");
        check.Check(i, r.lbs >= 6.0f && r.lbs <= 16.0f, "lbs", "must be 6 to 16 pounds");
        check.Check(i, r.type >= 0 && r.type <= 2, "type", "must be 0, 1 or 2");
        check.Check(i, r.rare >= 0 && r.rare <= 2, "rare", "must be 0, 1 or 2");
        // Equal ends are accepted in the three min/max pairs, which allows a ball with a fixed
        // value.
        check.Check(i, r.power_min <= r.power_max, "power_max", "must not be below power_min");
        check.Check(i, r.curve_min <= r.curve_max, "curve_max", "must not be below curve_min");
        check.Check(i, r.arrow_angle_min <= r.arrow_angle_max, "arrow_angle_max",
                    "must not be below arrow_angle_min");
        check.Check(i, r.up_num >= 0 && r.up_price >= 0, "up_num", "must not be negative");
    }
    // Each ball's levels run 1, 2, 3 ... without gaps: the kind of an owned ball is taken from its
    // level-1 row and an upgrade reads the row of the next level.
    std::map<int, std::map<int, size_t>> ladders; // ball -> level -> row
    // The ordered maps sort the levels, so the rows may stand in the file in any order. For a
    // repeated level emplace keeps the first row; the repeat has already been reported by Unique.
    for (size_t i = 0; i < rows.size(); ++i)
        ladders[rows[i].bowl_id].emplace(rows[i].level, i);
    for (const auto& [ball, levels] : ladders)
    {
        // Holds the level that should come next. Levels 1, 2, 4, 5 reach 4 while 3 is expected,
        // which reports "goes from level 2 to 4" at the row of level 4.
        int expected = 1;
        for (const auto& [level, row] : levels)
        {
            if (level != expected)
                check.Check(row, false, "level",
                            expected == 1
                                ? "ball " + std::to_string(ball) + " has no level-1 row"
                                : "ball " + std::to_string(ball) + " goes from level " +
                                      std::to_string(expected - 1) + " to " + std::to_string(level) +
                                      "; levels must run from 1 without gaps");
            // Continues from the level found, not from the one missed, so one gap gives one report
            // instead of one for each later level.
            expected = level + 1;
        }
    }
}

void CheckStore(const std::vector<ZorvoSocket::Store>& rows, const std::vector<int>& lines,
                DataIssueLog* issues)
{
    const RowChecker check("store.json", lines, issues);
    if (rows.empty())
        return;
    check.Unique(rows, "store_id", [](const ZorvoSocket::Store& r) { return r.store_id; });
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const ZorvoSocket::Store& r = rows[i];
        // The code itself is put in the message, since a misspelt item type is easier to find by
        // its text.
        check.Check(i, ZorvoSocket::ITEM_TYPE::IsKnown(r.item_type), "item_type",
                    "'" + r.item_type + "' is no item code");
        check.Check(i, r.qty > 0, "qty", "must be positive");
        // The three prices share one check and are reported under gold, whichever of them is
        // negative.
        check.Check(i, r.gold >= 0 && r.coin >= 0 && r.cash_kr >= 0.0f, "gold",
                    "prices must not be negative");
    }
}

// The common check for tables whose rows need just a unique, positive id. The same key function
// serves both tests, so a second row with id 0 is reported twice: as a repeat and as not positive.
template <class Row, class Key>
void CheckIds(const char* file, const std::vector<Row>& rows, const std::vector<int>& lines,
              DataIssueLog* issues, const char* field, Key key)
{
    const RowChecker check(file, lines, issues);
    if (rows.empty())
        return;
    check.Unique(rows, field, key);
    for (size_t i = 0; i < rows.size(); ++i)
        check.Check(i, key(rows[i]) > 0, field, "must be positive");
}
} // namespace

ServerTables LoadServerFixtures(DataIssueLog* issues)
{
    // The empty path is what FixtureSource takes as the asset roots.
    return LoadServerFixtures(std::filesystem::path(), issues);
}

// Each table goes through the same steps: read, keep its row lines under the file name, check. The
// result is returned whatever was reported, so a caller that needs faultless fixtures must look at
// the issue log.
ServerTables LoadServerFixtures(const std::filesystem::path& fromFolder, DataIssueLog* issues)
{
    const FixtureSource folder{fromFolder};
    ServerTables t;
    // One buffer serves all the tables. Each table's lines are stored and used before the next
    // read can replace them; keep that order when adding a table.
    std::vector<int> lines;
    t.api = ReadObject<ZorvoSocket::APIJson>(folder, "api.json", issues);
    t.version = ReadObject<ZorvoSocket::VersionJson>(folder, "version.json", issues);

    t.alleys = ReadRows<ZorvoSocket::AlleyData>(folder, "alleys.json", issues, &lines);
    t.rowLines["alleys.json"] = lines;
    CheckAlleys(t.alleys, lines, issues);
    t.bowls = ReadRows<ZorvoSocket::BallInfo>(folder, "bowls.json", issues, &lines);
    t.rowLines["bowls.json"] = lines;
    CheckBowls(t.bowls, lines, issues);
    t.store = ReadRows<ZorvoSocket::Store>(folder, "store.json", issues, &lines);
    t.rowLines["store.json"] = lines;
    CheckStore(t.store, lines, issues);
    t.pins = ReadRows<ZorvoSocket::ItemsPins>(folder, "pins.json", issues, &lines);
    t.rowLines["pins.json"] = lines;
    CheckIds("pins.json", t.pins, lines, issues, "pin_id",
             [](const ZorvoSocket::ItemsPins& r) { return r.pin_id; });
    t.consumes = ReadRows<ZorvoSocket::ItemsConsume>(folder, "consumes.json", issues, &lines);
    t.rowLines["consumes.json"] = lines;
    CheckIds("consumes.json", t.consumes, lines, issues, "consume_id",
             [](const ZorvoSocket::ItemsConsume& r) { return r.consume_id; });
    t.achievements = ReadRows<ZorvoSocket::Achievement>(folder, "achievements.json", issues, &lines);
    t.rowLines["achievements.json"] = lines;
    CheckIds("achievements.json", t.achievements, lines, issues, "ach_id",
             [](const ZorvoSocket::Achievement& r) { return r.ach_id; });
    t.missions = ReadRows<ZorvoSocket::Mission>(folder, "missions.json", issues, &lines);
    t.rowLines["missions.json"] = lines;
    CheckIds("missions.json", t.missions, lines, issues, "mis_id",
             [](const ZorvoSocket::Mission& r) { return r.mis_id; });
    t.rewards = ReadRows<ZorvoSocket::Reward>(folder, "reward.json", issues, &lines);
    t.rowLines["reward.json"] = lines;
    CheckIds("reward.json", t.rewards, lines, issues, "reward_id",
             [](const ZorvoSocket::Reward& r) { return r.reward_id; });
    t.chests = ReadRows<ZorvoSocket::Chest>(folder, "chest.json", issues, &lines);
    t.rowLines["chest.json"] = lines;
    CheckIds("chest.json", t.chests, lines, issues, "chest_id",
             [](const ZorvoSocket::Chest& r) { return r.chest_id; });
    t.leagues = ReadRows<ZorvoSocket::League>(folder, "leagues.json", issues, &lines);
    t.rowLines["leagues.json"] = lines;
    CheckIds("leagues.json", t.leagues, lines, issues, "league",
             [](const ZorvoSocket::League& r) { return r.league; });
    // Events and their reward steps get no value checks here, just the conversion and the stored
    // row lines.
    t.events = ReadRows<ZorvoSocket::MetaEvent>(folder, "events.json", issues, &lines);
    t.rowLines["events.json"] = lines;
    t.eventRewards = ReadRows<ZorvoSocket::MetaEventReward>(folder, "event_rewards.json", issues, &lines);
    t.rowLines["event_rewards.json"] = lines;
    return t;
}

// Hands each table to its holder. The tables are taken as const, so one loaded set can be saved
// into several data models.
void SaveServerTables(ZorvoNetData& data, const ServerTables& t)
{
    data.stageInfo.SaveStageInfo(t.alleys);
    data.ballShopItems.SaveBowlTable(t.bowls);
    data.shop.SaveStoreTableInfo(t.store, data.pinShop);
    data.pinShop.SavePinTableInfo(t.pins);
    data.ConsumeItems.SaveConsumeItemTable(t.consumes);
    data.achievementClient.SaveAchievementTableInfo(t.achievements);
    data.missionClient.SaveMissionTableInfo(t.missions);
    data.reward.SaveRewardTableInfo(t.rewards);
    data.chest.SaveRewardTableInfo(t.chests);
    data.league.SaveLeagueTableInfo(t.leagues);
    data.eventInfo.SaveEventInfo(t.events);
    // Reward steps arrive per event.
    std::map<uint32_t, std::vector<ZorvoSocket::MetaEventReward>> byEvent;
    // Groups the flat list by event and keeps the file order of the steps within each. Steps of
    // events 2, 1, 2 become one step for event 1 and two for event 2.
    for (const ZorvoSocket::MetaEventReward& step : t.eventRewards)
        byEvent[step.event_id].push_back(step);
    // One call per event, in ascending id order; an event without steps gets no call. The move
    // empties the local groups and leaves the caller's table untouched.
    for (auto& [id, steps] : byEvent)
        data.eventInfo.SaveEventRewardInfo(std::move(steps));
}
} // namespace zorvo
