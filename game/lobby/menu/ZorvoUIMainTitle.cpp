/*
 * Copies the player's profile into the title bar's texts and gauge. Awake subscribes the handlers
 * by their EVENT_ prefix and OnDestroy takes them off again. Enabling the object and the two
 * profile events all lead to Refresh, which rereads the data model in full, so this class keeps no
 * copy of the values.
 */
#include "game/lobby/menu/ZorvoUIMainTitle.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/data/ZorvoNetData.h"
#include "game/net/lobby/LobbyNetEnums.h"

#include <algorithm>
#include <string>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoUIMainTitle,
    ZORVO_HANDLER(EVENT_REFRESH_PROFILE)
    ZORVO_HANDLER(EVENT_NET_ENTER_LOBBY)
    ZORVO_HANDLER(EVENT_UI_MENU_ICON_CLICKED)
    ZORVO_HANDLER(EVENT_UI_STATE))
// clang-format on

namespace
{
constexpr int kLobbyMain = 0; // the lobby's MAIN state

void Set(const Handle<ui::Text>& text, const std::string& value)
{
    if (ui::Text* t = text.Get())
        t->SetText(value);
}
} // namespace

void ZorvoUIMainTitle::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoUIMainTitle::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoUIMainTitle::OnEnable()
{
    Refresh();
}

void ZorvoUIMainTitle::Refresh()
{
    // Without a data model the texts keep what they showed, until a later enable or profile event
    // calls Refresh again.
    if (!ZorvoNetData::Static)
        return;
    const auto& profile = ZorvoNetData::PROFILE();
    Set(textName, profile.name.empty() ? std::string("Guest") : profile.name); // a guest before its nickname
    Set(textLevel, std::to_string(profile.level));
    Set(textExp, std::to_string(profile.exp) + "/" + std::to_string(kExpPerLevel));
    // The casts avoid an integer division, which would give 0 below 199. An exp of 50 fills about
    // 0.25 of the gauge; 250 is held at 1.0 while the text still reads 250/199.
    if (ui::Image* gauge = imageExp.Get())
        gauge->SetFillAmount(std::clamp(float(profile.exp) / float(kExpPerLevel), 0.0f, 1.0f));
    Set(textGold, ZorvoGlobal::SeperateText3UnitByComma(profile.gold()));
    Set(textCoin, ZorvoGlobal::SeperateText3UnitByComma(profile.coin()));
    Set(textStar, ZorvoGlobal::SeperateText3UnitByComma(profile.star()));
}

// EnableExp and EnableStar are opposites; each group is checked by itself, so a layout with just
// one of them still switches.
void ZorvoUIMainTitle::EnableExp()
{
    if (SceneObject* o = rootExp.Get())
        o->SetActive(true);
    if (SceneObject* o = rootStar.Get())
        o->SetActive(false);
}

void ZorvoUIMainTitle::EnableStar()
{
    if (SceneObject* o = rootExp.Get())
        o->SetActive(false);
    if (SceneObject* o = rootStar.Get())
        o->SetActive(true);
}

void ZorvoUIMainTitle::OnClickGotoStore()
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_ID", {kStoreMessage});
}

void ZorvoUIMainTitle::EVENT_REFRESH_PROFILE()
{
    Refresh();
}

void ZorvoUIMainTitle::EVENT_NET_ENTER_LOBBY()
{
    Refresh();
}

void ZorvoUIMainTitle::EVENT_UI_MENU_ICON_CLICKED(int eMenu)
{
    if (SceneObject* o = buttonSetting.Get())
        o->SetActive(eMAIN_MENU(eMenu) == eMAIN_MENU::HOME);
}

void ZorvoUIMainTitle::EVENT_UI_STATE(int inState)
{
    if (SceneObject* o = buttonSetting.Get())
        o->SetActive(inState == kLobbyMain);
}
} // namespace zorvo
