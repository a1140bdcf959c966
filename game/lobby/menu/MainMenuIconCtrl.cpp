/*
 * Turns menu events from the bus into movement of scene objects. A handler picks a goal, stores it
 * in a member and starts a routine; the routine works out the two end points and hands them to
 * Glide, which writes the local position. The icon keeps just a goal x, while the background keeps
 * a whole resting position and the last item, so it can tell a repeated choice from a change. Bus
 * registration lasts from Awake to OnDestroy rather than from enable to disable, because a hidden
 * indicator still has to hear the menu event that shows it again.
 */
#include "game/lobby/menu/MainMenuIconCtrl.h"

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"

#include <algorithm>

#include <glm/common.hpp>

namespace zorvo
{
namespace
{
// Read anew for each step, so a changed physics step length is taken up in mid-glide.
double StepSeconds()
{
    return Runtime::Current().GetClock().GetFixedDeltaTime();
}

// Moves o from `from` to `to` over seconds, one step per physics step, ending exactly on `to`.
Routine Glide(SceneObject& o, glm::vec3 from, glm::vec3 to, float seconds)
{
    // Steps summed in float fall a hair short of a whole duration; a millionth of a second is none.
    constexpr double kSlack = 1e-6;
    double elapsed = 0.0;
    // 0.3f is slightly above 0.3 as a double, so fifteen steps of 0.02 s end just below it; the
    // slack stops the loop there instead of running a sixteenth step.
    while (elapsed + kSlack < seconds)
    {
        co_await WaitFixedUpdate{};
        elapsed += StepSeconds();
        // The last step may pass the end: with 0.2 s and steps of 0.03 s the seventh reaches 0.21,
        // and the ratio 1.05 is cut to 1 so that the object does not overshoot.
        o.GetTransform().SetLocalPosition(glm::mix(from, to, float(std::min(elapsed / seconds, 1.0))));
    }
    // With a duration of zero the loop is skipped, division included, and this is the one write.
    o.GetTransform().SetLocalPosition(to);
}
} // namespace

ZORVO_CLASS_INFO(MainMenuIconCtrl,
                 ZORVO_HANDLER(EVENT_UI_MENU_ICON_CLICKED) ZORVO_HANDLER(EVENT_UI_CHANNEL_STATE_ENTERED))
MainMenuSelectBGCtrl::Hooks MainMenuSelectBGCtrl::hooks;

void MainMenuIconCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void MainMenuIconCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void MainMenuIconCtrl::OnEnable()
{
    Choose(eMAIN_MENU::HOME);
}

void MainMenuIconCtrl::EVENT_UI_MENU_ICON_CLICKED(int eSelectedMenu)
{
    Choose(eMAIN_MENU(eSelectedMenu));
}

void MainMenuIconCtrl::Choose(eMAIN_MENU sel)
{
    // Done before the goal is picked: should activation run OnEnable at once, the HOME goal set
    // there is overwritten by the switch below.
    if (m_eIconType == eMAIN_MENU::INDICATOR)
        GetSceneObject().SetActive(true);
    switch (sel)
    {
    case eMAIN_MENU::BALL:
        m_fXPosTarget = m_fXPosBallActivated;
        break;
    case eMAIN_MENU::TUNE:
        m_fXPosTarget = m_fXPosTuneActivated;
        break;
    case eMAIN_MENU::HOME:
        m_fXPosTarget = m_fXPosHomeActivated;
        break;
    case eMAIN_MENU::PIN:
        m_fXPosTarget = m_fXPosPinActivated;
        break;
    case eMAIN_MENU::SHOP:
        m_fXPosTarget = m_fXPosShopActivated;
        break;
    case eMAIN_MENU::NONE:
        m_fXPosTarget = m_fXPosNONE;
        break;
    default:
        break; // the last goal stays
    }
    const bool selected = sel == m_eIconType;
    if (SceneObject* o = m_objSelected.Get())
        o->SetActive(selected);
    if (SceneObject* o = m_objNormal.Get())
        o->SetActive(!selected);
    SceneObject& self = GetSceneObject();
    if (!self.ActiveSelf())
        self.SetActive(true);
    // The old slide must stop first, or two routines would write the same position. The new one
    // starts at the live x, not at the old goal: halfway from 0 to 100, a change back to 0 slides
    // from 50 to 0, again over the full kSlideSeconds.
    StopRoutine(m_slide);
    m_fXPosCur = self.GetTransform().GetLocalPosition().x;
    m_slide = StartRoutine(Slide(), "Slide");
}

Routine MainMenuIconCtrl::Slide()
{
    SceneObject& self = GetSceneObject();
    glm::vec3 from = self.GetTransform().GetLocalPosition();
    from.x = m_fXPosCur;
    glm::vec3 to = from;
    to.x = m_fXPosTarget;
    co_await Glide(self, from, to, kSlideSeconds);
}

void MainMenuIconCtrl::EVENT_UI_CHANNEL_STATE_ENTERED()
{
    // The indicator's goal is left alone here, unlike that of the item icons, which get
    // m_fXPosNONE.
    if (m_eIconType == eMAIN_MENU::INDICATOR)
    {
        GetSceneObject().SetActive(false);
        return;
    }
    Choose(eMAIN_MENU::NONE);
}

ZORVO_CLASS_INFO(MainMenuSelectBGCtrl,
                 ZORVO_HANDLER(EVENT_UI_MENU_ICON_CLICKED) ZORVO_HANDLER(EVENT_UI_CHANNEL_STATE_ENTERED))

void MainMenuSelectBGCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    // Keeps the placed y and z as the resting height; the click handler changes x alone. It has to
    // be read before the first Move, which takes the object down to kOutY.
    m_vPosTarget = GetSceneObject().GetTransform().GetLocalPosition();
}

void MainMenuSelectBGCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void MainMenuSelectBGCtrl::OnEnable()
{
    m_eIconPrev = eMAIN_MENU::HOME;
    // Keeps the background from rising when it is enabled while the channel state is on.
    if (!(hooks.isChannelState && hooks.isChannelState()))
        Move();
}

void MainMenuSelectBGCtrl::EVENT_UI_MENU_ICON_CLICKED(int eSelectedMenu)
{
    const eMAIN_MENU sel = eMAIN_MENU(eSelectedMenu);
    switch (sel)
    {
    case eMAIN_MENU::BALL:
        m_vPosTarget.x = m_fXPosBallActivated;
        break;
    case eMAIN_MENU::TUNE:
        m_vPosTarget.x = m_fXPosTuneActivated;
        break;
    case eMAIN_MENU::HOME:
        m_vPosTarget.x = m_fXPosHomeActivated;
        break;
    case eMAIN_MENU::PIN:
        m_vPosTarget.x = m_fXPosPinActivated;
        break;
    case eMAIN_MENU::SHOP:
        m_vPosTarget.x = m_fXPosShopActivated;
        break;
    default:
        break;
    }
    if (sel != m_eIconPrev)
    {
        m_eIconPrev = sel;
        Move();
    }
}

void MainMenuSelectBGCtrl::Move()
{
    SceneObject& self = GetSceneObject();
    if (!self.ActiveSelf())
        self.SetActive(true);
    // A drop-out still under way would pull the object back to kOutY while the new movement raises
    // it.
    StopRoutine(m_moveOut);
    StopRoutine(m_move);
    m_move = StartRoutine(MoveRoutine(), "Move");
}

Routine MainMenuSelectBGCtrl::MoveRoutine()
{
    SceneObject& self = GetSceneObject();
    m_vPosCur = self.GetTransform().GetLocalPosition();
    // The drop keeps the current x, and the sideways jump happens at kOutY. An object that is
    // already out still spends kDropSeconds here, so it is back at rest after 0.2 + 0.3 = 0.5 s.
    co_await Glide(self, m_vPosCur, glm::vec3(m_vPosCur.x, kOutY, m_vPosCur.z), kDropSeconds);
    const glm::vec3 below(m_vPosTarget.x, kOutY, m_vPosTarget.z);
    self.GetTransform().SetLocalPosition(below);
    co_await Glide(self, below, m_vPosTarget, kRiseSeconds);
}

void MainMenuSelectBGCtrl::EVENT_UI_CHANNEL_STATE_ENTERED()
{
    // NONE differs from the five items, so the next choice counts as a change even when it repeats
    // the last one: HOME, channel screen, HOME raises the background again.
    m_eIconPrev = eMAIN_MENU::NONE;
    StopRoutine(m_moveOut);
    m_moveOut = StartRoutine(MoveOutRoutine(), "MoveOut");
}

Routine MainMenuSelectBGCtrl::MoveOutRoutine()
{
    SceneObject& self = GetSceneObject();
    m_vPosCur = self.GetTransform().GetLocalPosition();
    // At rest x already equals the goal's x, so this is a straight drop.
    co_await Glide(self, m_vPosCur, glm::vec3(m_vPosTarget.x, kOutY, m_vPosTarget.z), kDropSeconds);
}
} // namespace zorvo
