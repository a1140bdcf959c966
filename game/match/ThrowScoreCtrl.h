#pragma once
// The flying points of total-point games: a "+N" text in the strike, spare or normal style appears
// over the lane, waits, and flies to the player's or the rival's score board while shrinking; the
// side's item-box bonus follows half a second later as its own "+N". The score display adds the
// points through EVENT_UI_INCREASE_TOTAL_POINT (side, points) and redraws on
// EVENT_UI_REFRESH_TOTAL_POINT.
//
// A UI component; its parts are scene objects (Build makes a plain set of them in code). Local
// positions are canvas units. Timings are scaled seconds. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

#include <string>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Text;
}

class ThrowScoreCtrl : public Component
{
    ZORVO_CLASS(ThrowScoreCtrl, Component)

public:
    Handle<SceneObject> m_objRoot;
    Handle<SceneObject> m_objShadow; // optional
    Handle<SceneObject> m_objTargetLocal;
    Handle<SceneObject> m_objTargetRival;
    Handle<SceneObject> m_objNormal, m_objSpare, m_objStrike;
    Handle<ui::Text> m_textNormalScore, m_textSpareScore, m_textStrikeScore;
    Handle<ui::Text> m_textNormalScore_Shadow, m_textSpareScore_Shadow, m_textStrikeScore_Shadow;
    Handle<SceneObject> m_objRootBonusScore, m_objBonusScore;
    Handle<ui::Text> m_textBonusScore, m_textBonusScore_Shadow; // the shadow is optional
    Handle<ui::Text> m_textScore;                               // optional plain text

    float m_fDelayAppear = 0.0f;
    static constexpr float m_fDelayThrow = 1.6f;
    static constexpr float m_fThrowDuration = 0.7f;
    static constexpr float m_fDelayBonusScoreAppear = 0.5f;
    glm::vec3 m_vStartPos{-6.8f, 25.6f, 0.0f};
    glm::vec3 m_vStartPosBonusScore{0.0f};
    glm::vec3 m_vTargetPosLocal{-242.0f, 375.0f, 0.0f};
    glm::vec3 m_vTargetPosRival{242.0f, 375.0f, 0.0f};
    glm::vec3 m_vScaleStart{1.0f};
    glm::vec3 m_vScaleEnd{0.3f};
    bool m_bLocal = true, m_bIsStrike = false, m_bIsSpare = false;
    std::string m_strScore = "0", m_strBonusScore = "0";
    int bonusPoints = 0; // the side's item-box bonus of the last call

    // Makes the widget's parts under this object (root, three styles, bonus), hidden.
    void Build();
    void ThrowScoreToTopScoreBoard(bool bIsStrike, bool bIsSpare, int iPoint, float fDelayAppear,
                                   bool bLocal);

protected:
    void Awake() override;

private:
    Routine RoutinePoints(float delay);
    Routine RoutineBonus(float delay);
    Routine Wait(float seconds);
    void Fly(SceneObject& style, const glm::vec3& from);
    glm::vec3 Target() const { return m_bLocal ? m_vTargetPosLocal : m_vTargetPosRival; }
};
} // namespace zorvo
