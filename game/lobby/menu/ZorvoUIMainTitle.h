#pragma once
// The lobby's title bar: the player's card (picture, name, level and experience) and the
// currencies (coins, gold, stars), with the store button and the settings button.
//
// Refresh (when enabled, on EVENT_REFRESH_PROFILE and on entering the lobby room) fills each text that is set
// from the data model: the level, the experience as "<exp>/199" (and its gauge), gold, coins and stars with
// comma groups. The settings button shows only on the home item (EVENT_UI_MENU_ICON_CLICKED) and only in the
// lobby's MAIN state (EVENT_UI_STATE); the later of the two events decides. The store button opens the
// message popup 60014. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace zorvo
{
namespace ui
{
class Image;
class Text;
} // namespace ui

class ZorvoUIMainTitle : public Component
{
    ZORVO_CLASS(ZorvoUIMainTitle, Component)

public:
    static constexpr int kExpPerLevel = 199;
    static constexpr int kStoreMessage = 60014;

    Handle<SceneObject> rootExp, rootStar; // two alternative groups; each may be unset
    Handle<ui::Text> textName, textLevel, textExp, textGold, textCoin, textStar; // each may be unset
    Handle<ui::Image> imageExp;                                                  // the experience gauge
    Handle<SceneObject> buttonSetting;

    void Refresh();
    void EnableExp();
    void EnableStar();
    void OnClickGotoStore();

    // looked up by name: keep as written
    void EVENT_REFRESH_PROFILE();
    void EVENT_NET_ENTER_LOBBY(); // the profile the session has just read
    void EVENT_UI_MENU_ICON_CLICKED(int eMenu);
    void EVENT_UI_STATE(int inState);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
} // namespace zorvo
