#pragma once
// The appear control of blocks animated by named clips rather than animator states (the lobby's
// centre ball): the entrance cross-fades to the appear clip (or its bounce variant while the player's
// first ball is a bouncing ball) and then to the idle clip, the exit cross-fades to the disappear
// clip. The clip player is a UIAnimation used by clip name. Its appear and disable targets are set by
// whoever builds the block (nothing is filled in from an animator) and m_fDelayDeactive should not be
// 0. When the lobby starts to disappear (EVENT_LOBBY_DISAPPEAR_START) a pending delayed entrance is
// called off, so a block scheduled to come in later stays out. Main thread only.

#include "game/core/ui/appear/UIAppearCtrl.h"

#include <functional>
#include <string>

namespace zorvo
{
class UIAppearCtrl_Animation : public UIAppearCtrl
{
    ZORVO_CLASS(UIAppearCtrl_Animation, UIAppearCtrl)

public:
    static constexpr float kAppearFade = 0.3f;    // s
    static constexpr float kIdleFade = 0.2f;      // s
    static constexpr float kDisappearFade = 0.2f; // s

    // Whether the ball in the player's first equip slot bounces (the ball table's type at level 1);
    // installed by the layer that holds the player's data. Unset: never.
    static inline std::function<bool()> firstBallIsBounce;

    Handle<ui::UIAnimation> m_animation;
    std::string m_strAppearClip, m_strDisappearClip, m_strIdleClip, m_strAppearClip_Bounce;

    using UIAppearCtrl::Appear;
    void Appear() override;
    void DelayedAppear(float fDelay) override;
    void Disappear(bool bDisable, bool bDestroy) override;

    void EVENT_LOBBY_DISAPPEAR_START();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine IdleAfter(float seconds);
    Routine DelayedEntrance(float seconds);
    RoutineHandle m_delayedAppear;
};
} // namespace zorvo
