#pragma once
// One stage card of the stage carousel (UIChannelMgr): the stage's banner, tour, name and club, the
// stars won on it against its maximum, three tabs (rules, rewards, oil zones), the entry fee (red
// while the player's coins are below it) and the start button; a lock over a stage of a later tour.
//
// The carousel places the cards 500 canvas units apart; while the player drags, each card follows
// the finger (a tenth of the way per frame), then settles on its place around the focus. Its scale
// follows its distance from the middle: 1 in the middle, 0.7 from a card and a half away.
//
// Locked: the profile's tour is below the stage's; the lock shows how many stars are missing. A stage
// of the player's newest tour that the player has not seen open yet ("OpenAlley" below its tour) keeps
// its lock for the unlock effect: input is held, the lock glows and shakes for 2.8 s, then the start
// button shows, "A new alley is open!" is said and the lock goes. Hiding the card during the effect
// ends it and gives input back; the effect shows again next time.
//
// Start (the focused card only): with too few coins the coin popup; otherwise the lobby goes to its
// matching state and match-making starts on the card's stage (UIChannelMgr::StartMatchMaking).
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace zorvo
{
namespace ui
{
class Button;
class Image;
class Slider;
class Text;
class UIAnimation;
class RectTransform;
} // namespace ui
class UIChannelMgr;
class UIOilzoneDetailCtrl;

enum class eCAP_TYPE : int
{
    RULES = 0,
    REWARDS = 1,
    OIL = 2,
};

class UIChannelCtrl : public Component
{
    ZORVO_CLASS(UIChannelCtrl, Component)

public:
    static constexpr float kUnlockSeconds = 2.8f;
    static constexpr int kTextFrame5 = 10049, kTextFrame3 = 10048, kTextFrame10 = 10050;
    static constexpr int kTextUnlockCondition = 10053;

    Handle<ui::RectTransform> m_rectTrans;
    bool IsFocused = false;
    int m_iIndexOfThisSlot = 0;
    int m_iStageID = 0;
    int m_iTour = 0;
    Handle<ui::Text> m_textTour, m_textTrophyCurAlley, m_textMaxTrophyCurAlley, m_textChName, m_textClubName,
        m_textRewardStarWin, m_textRewardStarLose, m_textRules_Frame, m_textRules_Description,
        m_textRewardCoin, m_textEntryFee, m_textUnlockCondition;
    Handle<ui::Slider> m_sliderTrophy;
    Handle<ui::Image> m_imageChannel;                                 // the stage's banner
    std::array<Handle<SceneObject>, 3> m_arrObjCaps, m_arrObjDetails; // by eCAP_TYPE
    Handle<UIOilzoneDetailCtrl> m_scriptOilzoneDetail;
    std::vector<int> m_arrOilzoneType;
    Handle<SceneObject> m_objCoinParticle;
    Handle<ui::Button> m_buttonStart;
    bool IsLocked = false;
    Handle<SceneObject> m_objLock, m_objDarkBG, m_objUnlockParticle;
    Handle<ui::UIAnimation> m_animatorUnlock;
    bool m_bNotEnoughMoney = false;
    Handle<UIChannelMgr> m_scriptChannelMgr;
    uint32_t m_uiCurStarOfThisAlley = 0;
    int m_iMaxStarOfThisAlley = 0;
    glm::vec3 m_vOriginPos{0.0f}, m_vDeltaPos{0.0f};

    // Fills the card from the data model (the last argument is not used).
    void RefreshStageInfo(UIChannelMgr* scriptChannelMgr, int iStageIndex, int iFocusedSlot, bool bLocked);
    void CheckLockedCondition();
    void ActivateCap(eCAP_TYPE eType);
    void MoveSlot(bool bLeft, int iFocusedSlot);
    void OnSwipeStart();
    void OnSwiping(glm::vec3 vSwipeDelta);
    void OnSwipeDone(int iFocusedSlot);

    // Buttons.
    void OnTryEnterMatching();
    void OnClick_Rules();
    void OnClick_Rewards();
    void OnClick_Oil();

    bool IsUnlocking() const { return IsRoutineRunning(m_unlock); }
    bool IsSettling() const { return IsRoutineRunning(m_settle); }
    bool IsFollowing() const { return IsRoutineRunning(m_follow); }

    // looked up by name: keep as written
    void EVENT_UI_STATE(int inState);
    void EVENT_UI_MENU_ICON_CLICKED(int eMenu);
    void EVENT_ACTIVATE_CAP(int eType);
    void EVENT_STAGE_SLOT_MOVE_LEFT(int iFocusedSlot);
    void EVENT_STAGE_SLOT_MOVE_RIGHT(int iFocusedSlot);
    void EVENT_NET_ENTER_LOBBY();
    void EVENT_NET_LEAVE_LOBBY();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 p);
    void SetScale(float s);
    void WriteSelectedStage() const;
    void StopMoving();
    void StartFollow();
    void StartSettle(int iFocusedSlot);
    void StartScale();
    Routine Follow();
    Routine Settle(int iFocusedSlot);
    Routine Scale();
    Routine UnlockEffect();

    RoutineHandle m_follow, m_settle, m_scale, m_unlock;
    bool m_bInputHeld = false; // the unlock effect holds input
};
} // namespace zorvo
