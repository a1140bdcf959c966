#pragma once
// One icon of the bottom menu (or its indicator). On a menu change it slides sideways to its x for
// the chosen item over kSlideSeconds (linear, one step per physics step, exactly on the goal at
// the end; y and z untouched) and shows its selected look when the item is its own, the normal
// look otherwise. Entering the channel screen sends every item icon to its NONE position with the
// normal look and hides the indicator; the next menu change brings them back. Enabled, an icon
// behaves as if HOME were chosen. Main thread.
//
// MainMenuSelectBGCtrl is the selection background behind the chosen icon: it drops out (to y
// kOutY in kDropSeconds) and rises again at the new item's x (in kRiseSeconds) when the item
// changes, stays where it is when the same item is chosen again, and drops out and stays out when
// the channel screen is entered.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/net/lobby/LobbyNetEnums.h"

#include <functional>

#include <glm/vec3.hpp>

namespace zorvo
{
class MainMenuIconCtrl : public Component
{
    ZORVO_CLASS(MainMenuIconCtrl, Component)

public:
    static constexpr float kSlideSeconds = 0.3f;

    eMAIN_MENU m_eIconType = eMAIN_MENU::HOME; // its item, or INDICATOR
    Handle<SceneObject> m_objSelected;         // may be unset
    Handle<SceneObject> m_objNormal;           // may be unset
    float m_fXPosBallActivated = 0.0f, m_fXPosTuneActivated = 0.0f, m_fXPosHomeActivated = 0.0f,
          m_fXPosPinActivated = 0.0f, m_fXPosShopActivated = 0.0f, m_fXPosNONE = 0.0f;
    float m_fXPosCur = 0.0f;    // start of the current slide
    float m_fXPosTarget = 0.0f; // its goal

    // looked up by name: keep as written
    void EVENT_UI_MENU_ICON_CLICKED(int eSelectedMenu);
    void EVENT_UI_CHANNEL_STATE_ENTERED();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Choose(eMAIN_MENU sel);
    Routine Slide();
    RoutineHandle m_slide;
};

class MainMenuSelectBGCtrl : public Component
{
    ZORVO_CLASS(MainMenuSelectBGCtrl, Component)

public:
    static constexpr float kOutY = -150.0f;
    static constexpr float kDropSeconds = 0.2f;
    static constexpr float kRiseSeconds = 0.3f;

    struct Hooks
    {
        std::function<bool()> isChannelState; // LobbyMgr.GetLobbyState() == CHANNEL; unset: false
    };
    static Hooks hooks;

    float m_fXPosBallActivated = 0.0f, m_fXPosTuneActivated = 0.0f, m_fXPosHomeActivated = 0.0f,
          m_fXPosPinActivated = 0.0f, m_fXPosShopActivated = 0.0f;
    glm::vec3 m_vPosCur{0.0f};    // start of the current movement
    glm::vec3 m_vPosTarget{0.0f}; // the resting place
    eMAIN_MENU m_eIconPrev = eMAIN_MENU::NONE;

    // looked up by name: keep as written
    void EVENT_UI_MENU_ICON_CLICKED(int eSelectedMenu);
    void EVENT_UI_CHANNEL_STATE_ENTERED();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Move();
    Routine MoveRoutine();
    Routine MoveOutRoutine();
    RoutineHandle m_move, m_moveOut;
};
} // namespace zorvo
