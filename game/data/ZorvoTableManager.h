#pragma once
// Owner of the client's packaged tables and the answer to every text lookup: visible texts are looked
// up by numeric id in the string table, in the player's language with English as the fallback.
// One instance, a component of the title scene; Static refers to it from its creation to its
// destruction. The tables exist after the loading routine has run and stay for the whole run.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Value.h"
#include "game/core/DataIssues.h"
#include "game/data/WyCSVLoader.h"
#include "game/data/ZorvoTables.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorvo
{
// "/n" in a table text stands for a line break.
std::string ApplyTableNewlines(std::string_view text);

class ZorvoTableManager : public Component
{
    ZORVO_CLASS(ZorvoTableManager, Component)

public:
    ZorvoTableManager();
    ~ZorvoTableManager() override;

    static inline ZorvoTableManager* Static = nullptr;

    // Where the tables are read from and where their problems go; call before loading. By default
    // (and with an empty root) the tables come from the game's asset roots (platform::Assets); a
    // folder given here is read instead (tests use their own tables).
    void SetTableSource(std::filesystem::path assetsRoot, DataIssueLog* issues = nullptr);

    // The loading routine the start-up waits for: loads every table in one step, then yields one frame.
    Routine RoutineLoad();
    // The same without the frame: version (then EVENT_SET_SERVER_VERSION), bowl_Info,
    // client_achievements, client_Mission, string, the forbidden words, client_bag,
    // client_bag_random_bonus. A bad table is reported and left empty; the others still load.
    void LoadAll();
    bool IsLoaded() const { return tableVersion != nullptr; }

    // The text of inID in languageSelected, else in English; "" when neither has one. "/n" becomes a
    // line break.
    std::string GetString(int inID) const;
    // That text used as a composite format ("{0}", "{0:n0}") with the arguments; when they do not fit,
    // the text unformatted (and a log line). A "/n" inside an argument stays as it is.
    std::string GetString(int inID, const Value& arg) const;
    std::string GetString(int inID, const ValueList& args) const;

    // Raw cells of the other tables; nothing when the row or column is unknown.
    std::optional<std::string> GetAchievenmentsString(int inID, std::string_view columnName) const;
    std::optional<std::string> GetMissionString(int inID, std::string_view columnName) const;
    std::optional<std::string> GetBagRandomBonusString(int inID, std::string_view columnName) const;
    std::optional<std::string> GetBowlString(int inID, std::string_view columnName) const;
    std::optional<std::string> GetBagString(int inID, std::string_view columnName) const;

    std::optional<ZorvoTableBag::Row> GetBagInfo(int inID) const;
    // Whether str is exactly one forbidden word.
    bool IsContainString(std::string_view str) const;
    int GetVersion(eVERSION eVersionType) const;

    // The language column texts are read from; "English" unless the player's language is set.
    std::string languageSelected = "English";

    std::unique_ptr<ZorvoTableBowl> tableBowl;
    std::unique_ptr<ZorvoTableAchievenments> tableAchievenments;
    std::unique_ptr<ZorvoTableMission> tableMission;
    std::unique_ptr<ZorvoTalbeString> tableString;
    std::unique_ptr<ZorvoTableForbiddenWord> tableForbiddenWord;
    std::unique_ptr<ZorvoTableBag> tableBag;
    std::unique_ptr<ZorvoTableBagRandomBonus> tableBagRandomBonus;
    std::unique_ptr<ZorvoTableVersion> tableVersion;

private:
    std::string FormatText(int inID, const ValueList& args) const;

    TableContext m_context;
};
} // namespace zorvo
