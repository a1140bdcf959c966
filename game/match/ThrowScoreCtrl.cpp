/*
 * Runs the flight of one throw's points and, when there is one, of its bonus.
 * ThrowScoreToTopScoreBoard stores the side, style and texts in fields and starts a routine for
 * each; the routines read those fields after their waits. The target positions are worked out once
 * in Awake, so the target handles have to be set by then to count. The points join the total at
 * the call, the bonus only when it lands.
 */
#include "game/match/ThrowScoreCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ThrowScoreCtrl, )

namespace
{
void SetActive(const Handle<SceneObject>& o, bool on)
{
    if (SceneObject* object = o.Get())
        object->SetActive(on);
}

void SetText(const Handle<ui::Text>& t, const std::string& text)
{
    if (ui::Text* label = t.Get())
        label->SetText(text);
}

ui::Text* AddText(SceneObject& parent, const char* name)
{
    SceneObject* o = SceneObject::Create(name, &parent);
    return o->AddComponent<ui::Text>();
}
} // namespace

void ThrowScoreCtrl::Awake()
{
    const glm::vec2 screen = render::Camera::GetScreenSize();
    if (screen.x > 0.0f && screen.y > 0.0f)
    {
        // The start position is laid out for a 9:16 portrait screen, where both factors are 1. On
        // 1080 x 2160 x is multiplied by 0.889 and y by 1.125, so (-6.8, 25.6) becomes about
        // (-6.04, 28.8).
        m_vStartPos.x *= (screen.x / screen.y) / (9.0f / 16.0f);
        m_vStartPos.y *= (screen.y / screen.x) / 1.7777778f;
    }
    SetActive(Handle<SceneObject>(m_textScore.Get() ? &m_textScore->GetSceneObject() : nullptr), false);
    // The boards the points fly to, in this widget's parent's units, less its own offset.
    const Transform& own = GetTransform();
    const SceneObject* parent = GetSceneObject().GetParent();
    const auto local = [&](const Handle<SceneObject>& target, glm::vec3& out)
    {
        // Without a target object the default position in the field stays.
        if (const SceneObject* t = target.Get())
        {
            const glm::vec3 world = t->GetTransform().GetPosition();
            // A board at (-200, 400) in the parent's space with this widget at (0, 50) gives
            // (-200, 350), the position the flying texts need as they move in local coordinates.
            const glm::vec3 inParent = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
            out = inParent - own.GetLocalPosition();
        }
    };
    local(m_objTargetLocal, m_vTargetPosLocal);
    local(m_objTargetRival, m_vTargetPosRival);
}

void ThrowScoreCtrl::Build()
{
    SceneObject& self = GetSceneObject();
    SceneObject* root = SceneObject::Create("Root", &self);
    m_objRoot = root;
    const auto style =
        [&](const char* name, Handle<SceneObject>& object, Handle<ui::Text>& text, Handle<ui::Text>& shadow)
    {
        SceneObject* o = SceneObject::Create(name, root);
        object = o;
        shadow = AddText(*o, "Shadow");
        text = AddText(*o, "Score");
        o->SetActive(false);
    };
    style("Normal", m_objNormal, m_textNormalScore, m_textNormalScore_Shadow);
    style("Spare", m_objSpare, m_textSpareScore, m_textSpareScore_Shadow);
    style("Strike", m_objStrike, m_textStrikeScore, m_textStrikeScore_Shadow);
    // The bonus has its own root because it lands after the points; under the points' root it
    // would vanish when RoutinePoints hides that.
    SceneObject* bonusRoot = SceneObject::Create("BonusRoot", &self);
    m_objRootBonusScore = bonusRoot;
    SceneObject* bonus = SceneObject::Create("Bonus", bonusRoot);
    m_objBonusScore = bonus;
    m_textBonusScore = AddText(*bonus, "BonusScore");
    root->SetActive(false);
    bonusRoot->SetActive(false);
}

void ThrowScoreCtrl::ThrowScoreToTopScoreBoard(bool bIsStrike, bool bIsSpare, int iPoint, float fDelayAppear,
                                               bool bLocal)
{
    m_bIsStrike = bIsStrike;
    m_bIsSpare = bIsSpare;
    m_bLocal = bLocal;
    m_fDelayAppear = fDelayAppear;
    m_strScore = "+" + std::to_string(iPoint);
    bonusPoints = 0;
    // Without net data the bonus stays 0 and no bonus routine starts.
    if (ZorvoNetData::Static != nullptr)
        bonusPoints = static_cast<int>(bLocal ? ZorvoNetData::Static->BonusScoreMine
                                              : ZorvoNetData::Static->BonusScoreRival);
    m_strBonusScore = "+" + std::to_string(bonusPoints);
    SetText(m_textScore, m_strScore);
    // Stopped by name first, so that two runs never move the same objects at once.
    StopRoutine(std::string_view("RoutinePoints"));
    StartRoutine(RoutinePoints(fDelayAppear), "RoutinePoints");
    WyEventListener::Broadcast("EVENT_UI_INCREASE_TOTAL_POINT", {bLocal, iPoint});
    if (bonusPoints != 0)
    {
        StopRoutine(std::string_view("RoutineBonus"));
        StartRoutine(RoutineBonus(fDelayAppear + m_fDelayBonusScoreAppear), "RoutineBonus");
    }
}

Routine ThrowScoreCtrl::Wait(float seconds)
{
    // Adds up the clock's frame times, so the wait follows the time scale. Zero seconds goes on
    // without waiting a frame.
    for (float t = 0.0f; t < seconds; t += Runtime::Current().GetClock().DeltaTime())
        co_await NextTick{};
}

void ThrowScoreCtrl::Fly(SceneObject& style, const glm::vec3& from)
{
    // The last flight left the object at the board and shrunk to 0.3, so place and scale are reset
    // before the tweens. Both tweens take the same time, so the text reaches its end size on
    // arrival.
    style.GetTransform().SetLocalPosition(from);
    style.GetTransform().SetLocalScale(m_vScaleStart);
    tween::MoveLocal(style, Target(), m_fThrowDuration);
    tween::Scale(style, m_vScaleEnd, m_fThrowDuration);
}

Routine ThrowScoreCtrl::RoutinePoints(float delay)
{
    co_await Wait(delay);
    SetActive(m_objRoot, true);
    SetActive(m_objShadow, true);
    // Clears whatever style an earlier throw left showing, since a stopped routine never reached
    // its own hiding step.
    for (const auto* o : {&m_objNormal, &m_objSpare, &m_objStrike})
        SetActive(*o, false);
    SetActive(m_objBonusScore, false);
    Handle<SceneObject> style = m_objNormal;
    // Strike is tested first and wins if both flags are set.
    if (m_bIsStrike)
    {
        style = m_objStrike;
        SetText(m_textStrikeScore, m_strScore);
        SetText(m_textStrikeScore_Shadow, m_strScore);
    }
    else if (m_bIsSpare)
    {
        style = m_objSpare;
        SetText(m_textSpareScore, m_strScore);
        SetText(m_textSpareScore_Shadow, m_strScore);
    }
    else
    {
        SetText(m_textNormalScore, m_strScore);
        SetText(m_textNormalScore_Shadow, m_strScore);
    }
    if (SceneObject* s = style.Get())
    {
        s->GetTransform().SetLocalPosition(m_vStartPos);
        s->GetTransform().SetLocalScale(m_vScaleStart);
        s->SetActive(true);
    }
    co_await Wait(m_fDelayThrow);
    // The handle is asked again after the wait, as the object may have been destroyed meanwhile.
    if (SceneObject* s = style.Get())
        Fly(*s, m_vStartPos);
    if (ui::Text* t = m_textScore.Get())
        t->GetSceneObject().SetActive(true);
    SetActive(m_objShadow, false);
    co_await Wait(m_fThrowDuration);
    // Hidden only after the tween's 0.7 seconds, then the boards are told to redraw the total that
    // was raised at the call.
    SetActive(m_objRoot, false);
    WyEventListener::Broadcast("EVENT_UI_REFRESH_TOTAL_POINT");
}

Routine ThrowScoreCtrl::RoutineBonus(float delay)
{
    // The delay already includes the extra half second. With fDelayAppear 1.0 the points appear at
    // 1.0, leave at 2.6 and land at 3.3; the bonus follows at 1.5, 3.1 and 3.8.
    co_await Wait(delay);
    SetActive(m_objRootBonusScore, true);
    // Needed besides the root, because RoutinePoints switches this object off when it begins.
    SetActive(m_objBonusScore, true);
    SetText(m_textBonusScore, m_strBonusScore);
    SetText(m_textBonusScore_Shadow, m_strBonusScore);
    if (SceneObject* b = m_objBonusScore.Get())
    {
        b->GetTransform().SetLocalPosition(m_vStartPosBonusScore);
        b->GetTransform().SetLocalScale(m_vScaleStart);
    }
    co_await Wait(m_fDelayThrow);
    if (SceneObject* b = m_objBonusScore.Get())
        Fly(*b, m_vStartPosBonusScore);
    SetActive(m_objShadow, false);
    co_await Wait(m_fThrowDuration);
    SetActive(m_objRootBonusScore, false);
    // The bonus is added before the refresh, so that the redraw already includes it.
    WyEventListener::Broadcast("EVENT_UI_INCREASE_TOTAL_POINT", {m_bLocal, bonusPoints});
    WyEventListener::Broadcast("EVENT_UI_REFRESH_TOTAL_POINT");
}
} // namespace zorvo
