/*
 * Builds the packaged tables and answers lookups on them. LoadAll creates each table with the
 * shared m_context and loads it, so the source has to be set before that. A text lookup goes from
 * the string table through the language fallback and the line break conversion, and then, if there
 * are arguments, through formatting. Lookups made before loading find a null table pointer and
 * return an empty result instead of failing.
 */
#include "game/data/ZorvoTableManager.h"

#include "game/core/LogMgr.h"
#include "game/data/DataEvents.h"
#include "game/data/WyTextFormat.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoTableManager, ZORVO_ROUTINE(RoutineLoad))

std::string ApplyTableNewlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The length test comes first, so a "/" at the very end is copied as it is. "a/nb" becomes
        // a, a line break and b.
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out.push_back('\n');
            // Skips the 'n'; the loop's own step has only moved past the '/'.
            ++i;
        }
        else
            out.push_back(text[i]);
    }
    return out;
}

ZorvoTableManager::ZorvoTableManager()
{
    // The newest instance takes over Static.
    Static = this;
}

ZorvoTableManager::~ZorvoTableManager()
{
    // Clears Static only if it still points here, so destroying an older instance leaves a newer
    // one reachable.
    if (Static == this)
        Static = nullptr;
}

void ZorvoTableManager::SetTableSource(std::filesystem::path assetsRoot, DataIssueLog* issues)
{
    // Only stores the settings; nothing is read until LoadAll passes m_context to the tables.
    m_context.assetsRoot = std::move(assetsRoot);
    m_context.issues = issues;
}

Routine ZorvoTableManager::RoutineLoad()
{
    LoadAll();
    // The co_await also makes this function a coroutine, which its Routine return type relies on.
    co_await NextTick{};
}

void ZorvoTableManager::LoadAll()
{
    tableVersion = std::make_unique<ZorvoTableVersion>(m_context);
    tableVersion->Load();
    // On the first load only tableVersion exists at this point, so a handler running during the
    // event can use GetVersion, but the other lookups still come back empty.
    RaiseDataEvent(EVENT_SET_SERVER_VERSION);
    tableBowl = std::make_unique<ZorvoTableBowl>(m_context);
    tableBowl->Load();
    tableAchievenments = std::make_unique<ZorvoTableAchievenments>(m_context);
    tableAchievenments->Load();
    tableMission = std::make_unique<ZorvoTableMission>(m_context);
    tableMission->Load();
    tableString = std::make_unique<ZorvoTalbeString>(m_context);
    tableString->Load();
    tableForbiddenWord = std::make_unique<ZorvoTableForbiddenWord>(m_context);
    tableForbiddenWord->Load();
    tableBag = std::make_unique<ZorvoTableBag>(m_context);
    tableBag->Load();
    tableBagRandomBonus = std::make_unique<ZorvoTableBagRandomBonus>(m_context);
    tableBagRandomBonus->Load();
}

std::string ZorvoTableManager::GetString(int inID) const
{
    if (!tableString)
        return {};
    std::optional<std::string> cell = tableString->GetString(inID, languageSelected);
    // A missing cell and an empty one count the same. With "French" selected and a blank French
    // cell, the English cell is tried; with "English" selected a second lookup would give the same
    // answer, so it is skipped.
    if ((!cell || cell->empty()) && languageSelected != "English")
        cell = tableString->GetString(inID, "English");
    if (!cell || cell->empty())
        return {};
    return ApplyTableNewlines(*cell);
}

std::string ZorvoTableManager::FormatText(int inID, const ValueList& args) const
{
    const std::string text = GetString(inID);
    // Returns before formatting, so an unknown id does not cause a warning about its arguments.
    if (text.empty())
        return {};
    const std::optional<std::string> formatted = FormatComposite(text, args);
    // "{0} wins" with the argument 3 gives "3 wins"; if formatting fails, the player sees the text
    // with its placeholder.
    if (!formatted)
    {
        LogMgr::Instance().LogWarning("text " + std::to_string(inID) +
                                      ": the arguments do not fit its format");
        return text;
    }
    // The table's "/n" became line breaks in GetString; the arguments (a player's name, say) are
    // shown as they are, so no second pass here.
    return *formatted;
}

std::string ZorvoTableManager::GetString(int inID, const Value& arg) const
{
    // Wraps the single argument in a list, where it becomes "{0}".
    return FormatText(inID, ValueList{arg});
}

std::string ZorvoTableManager::GetString(int inID, const ValueList& args) const
{
    return FormatText(inID, args);
}

std::optional<std::string> ZorvoTableManager::GetAchievenmentsString(int inID,
                                                                     std::string_view columnName) const
{
    return tableAchievenments ? tableAchievenments->GetString(inID, columnName) : std::nullopt;
}

std::optional<std::string> ZorvoTableManager::GetMissionString(int inID, std::string_view columnName) const
{
    return tableMission ? tableMission->GetString(inID, columnName) : std::nullopt;
}

std::optional<std::string> ZorvoTableManager::GetBagRandomBonusString(int inID,
                                                                      std::string_view columnName) const
{
    // inID goes to the table's raw cell lookup, not to dicData, which is keyed by league number.
    return tableBagRandomBonus ? tableBagRandomBonus->GetString(inID, columnName) : std::nullopt;
}

std::optional<std::string> ZorvoTableManager::GetBowlString(int inID, std::string_view columnName) const
{
    return tableBowl ? tableBowl->GetString(inID, columnName) : std::nullopt;
}

std::optional<std::string> ZorvoTableManager::GetBagString(int inID, std::string_view columnName) const
{
    return tableBag ? tableBag->GetString(inID, columnName) : std::nullopt;
}

std::optional<ZorvoTableBag::Row> ZorvoTableManager::GetBagInfo(int inID) const
{
    return tableBag ? tableBag->GetInfo(inID) : std::nullopt;
}

bool ZorvoTableManager::IsContainString(std::string_view str) const
{
    // Before the word lists are loaded this is false for every string.
    return tableForbiddenWord && tableForbiddenWord->IsContainString(str);
}

int ZorvoTableManager::GetVersion(eVERSION eVersionType) const
{
    // 0 can mean that nothing is loaded yet as well as a real version number of 0.
    return tableVersion ? tableVersion->GetVersion(eVersionType) : 0;
}
} // namespace zorvo
