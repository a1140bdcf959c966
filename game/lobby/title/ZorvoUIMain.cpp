/*
 * Fills the lobby's name, star and rank labels from the player profile, and turns button clicks
 * and completion lists into broadcasts on the game-wide bus. Awake connects the buttons, joins the
 * bus and does the first Refresh, while Start leaves the flag to a delayed routine. The two
 * completion handlers unpack their typed lists into id and count pairs and share
 * CompletionMessages for the texts. The flag sprite is static, so it outlives the panel.
 */
#include "game/lobby/title/ZorvoUIMain.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/data/ZorvoTableManager.h"

#include <any>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace zorvo
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(ZorvoUIMain,
    ZORVO_HANDLER(EVENT_REFRESH_PLAYER_INFO)
    ZORVO_HANDLER(EVENT_NET_USER_ACHIEVEMENT_COMPLETE_LIST)
    ZORVO_HANDLER(EVENT_NET_USER_MISSION_COMPLETE_LIST))
// clang-format on

std::string ZorvoUIMain::CountryCodeOrDefault(std::string_view code)
{
    // The size is tested first so that both characters exist. The casts keep isalpha defined for
    // bytes above 127, and the comparisons with 127 turn away letters a locale may accept beyond
    // ASCII. So "kr" becomes "KR", while "k1", "usa" and an empty code give the default.
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])) || static_cast<unsigned char>(code[0]) > 127 ||
        static_cast<unsigned char>(code[1]) > 127)
        return MyGlobals::DefaultCountryCode;
    std::string out(code);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> ZorvoUIMain::CompletionMessages(bool achievements,
                                                         const std::vector<std::pair<int, int>>& entries)
{
    std::vector<std::string> out;
    const ZorvoTableManager* tables = ZorvoTableManager::Static;
    const std::string complete = tables != nullptr ? tables->GetString(kTextComplete) : std::string();
    for (const auto& [id, count] : entries)
    {
        std::string message;
        if (tables != nullptr)
        {
            // Reads one column from the achievement or the mission table. A cell that is not there
            // takes the default given at the call.
            const auto column = [&](std::string_view name) {
                return achievements ? tables->GetAchievenmentsString(id, name)
                                    : tables->GetMissionString(id, name);
            };
            const std::string name = column("name").value_or("");
            if (!name.empty())
            {
                // The "name" cell holds the number of a string, not the text itself, so it needs a
                // second lookup.
                const int nameId = std::atoi(name.c_str());
                const bool withCount = std::atoi(column("name_arg").value_or("0").c_str()) == 1;
                message = withCount ? tables->GetString(nameId, Value(static_cast<int64_t>(count)))
                                    : tables->GetString(nameId);
            }
        }
        // Each entry adds one message, even when its name was not found, so the result has the
        // length and order of the input.
        out.push_back(message + " " + complete);
    }
    return out;
}

void ZorvoUIMain::Awake()
{
    if (ui::Button* b = buttonTRAIN.Get())
        b->onClick.AddListener([] { WyEventListener::Broadcast("EVENT_UI_BUTTON_PLAY_TRANINING"); });
    if (ui::Button* b = buttonPVsAI.Get())
        b->onClick.AddListener([] { WyEventListener::Broadcast("EVENT_UI_BUTTON_PLAY_PVAI"); });
    if (ui::Button* b = buttonPlay.Get())
        b->onClick.AddListener(
            []
            {
                WyEventListener::Broadcast("EVENT_LOBBY_BALL_ROLL");
                WyEventListener::Broadcast("EVENT_UI_BUTTON_CHANNEL");
            });
    // Joined before the lobby is announced, so an event raised in answer to that broadcast can
    // already reach this panel.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    WyEventListener::Broadcast("EVENT_ON_ENTER_LOBBY", {true});
    Refresh();
}

void ZorvoUIMain::Start()
{
    StartRoutine(FlagLater(), "FlagLater");
}

void ZorvoUIMain::OnDestroy()
{
    // Pairs with AddListener in Awake; a panel left on the bus would be called after its
    // destruction.
    WyEventListener::RemoveListener(this);
}

Routine ZorvoUIMain::FlagLater()
{
    // The country code is read after this half second, so a code set shortly after Start still
    // counts.
    co_await WaitRealSeconds{kFlagDelay};
    SetMyFlag();
}

void ZorvoUIMain::SetMyFlag()
{
    // Stored even when there is no flag image, because other screens read it through
    // GetMyFlagSprite.
    m_FlagSprite =
        ZorvoResourceManager::GetFlagFromResources(CountryCodeOrDefault(MyGlobals::CurrentCountryCode));
    if (ui::Image* image = imageFlag.Get())
        image->SetSprite(m_FlagSprite.name);
}

void ZorvoUIMain::Refresh()
{
    // Without net data there is no profile to read, and the labels keep their last text.
    if (ZorvoNetData::Static == nullptr)
        return;
    const netdata::Profile& profile = ZorvoNetData::PROFILE();
    if (ui::Text* t = textName.Get())
        t->SetText(profile.name);
    if (ui::Text* t = textStar.Get())
        t->SetText(ZorvoGlobal::SeperateText3UnitByComma(profile.star()));
    if (ui::Text* t = textRank.Get())
        t->SetText(std::to_string(profile.rank));
}

void ZorvoUIMain::EVENT_REFRESH_PLAYER_INFO()
{
    Refresh();
}

void ZorvoUIMain::EVENT_NET_USER_ACHIEVEMENT_COMPLETE_LIST(const Value& list)
{
    // The pointer form of any_cast gives null for another type instead of throwing, so an
    // unexpected payload leaves the list empty and shows no toast.
    std::vector<std::pair<int, int>> entries;
    if (list.GetKind() == Value::Kind::Object)
        if (const auto* v = std::any_cast<std::vector<ZorvoSocket::UserAchievement>>(&list.AsObject()))
            for (const ZorvoSocket::UserAchievement& a : *v)
                entries.emplace_back(static_cast<int>(a.ach_id), static_cast<int>(a.goal_cnt));
    if (!entries.empty())
        WyEventListener::Broadcast("EVENT_UI_SHOW_MSG_LIST",
                                   {eNOTI_POSITION::TOP, CompletionMessages(true, entries)});
}

void ZorvoUIMain::EVENT_NET_USER_MISSION_COMPLETE_LIST(const Value& list)
{
    // The count passed on here is the mission's cur_cnt, where achievements pass goal_cnt.
    std::vector<std::pair<int, int>> entries;
    if (list.GetKind() == Value::Kind::Object)
        if (const auto* v = std::any_cast<std::vector<ZorvoSocket::UserMission>>(&list.AsObject()))
            for (const ZorvoSocket::UserMission& m : *v)
                entries.emplace_back(static_cast<int>(m.mis_id), static_cast<int>(m.cur_cnt));
    if (!entries.empty())
        WyEventListener::Broadcast("EVENT_UI_SHOW_MSG_LIST",
                                   {eNOTI_POSITION::TOP, CompletionMessages(false, entries)});
}
} // namespace zorvo
