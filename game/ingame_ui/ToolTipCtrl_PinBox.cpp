/*
 * Places a tip over a pin box for a limited time. Enabling it starts one routine that waits,
 * searches for a box and then moves the tip's root at each fixed step. The lane's state event only
 * sets m_bCollided, which the routine checks at the top of each step. Once the routine has shown
 * the root, each way out of it hides the root again, and OnDisable does so for a routine stopped
 * midway.
 */
#include "game/ingame_ui/ToolTipCtrl_PinBox.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/match/items/ItemBoxMgr.h"

namespace zorvo
{
namespace
{
// Null both when no ItemBoxMgr is registered and when it has no active box, so the search treats
// the two alike and keeps trying.
SceneObject* FirstActiveBox()
{
    const ItemBoxMgr* boxes = WyShareObject::Get<ItemBoxMgr>(ItemBoxMgr::kRegistryKey);
    return boxes ? boxes->GetActivatePinBox() : nullptr;
}
} // namespace

// Raiser: the lane master on each state change.
ZORVO_CLASS_INFO(ToolTipCtrl_PinBox, ZORVO_HANDLER(EVENT_GM_STATE_ENTER))

void ToolTipCtrl_PinBox::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ToolTipCtrl_PinBox::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ToolTipCtrl_PinBox::OnEnable()
{
    // Cleared at each enable, or a roll seen in an earlier showing would end this one at its first
    // step.
    m_bCollided = false;
    ShowRoot(false);
    StopRoutine("ShowRoutine");
    StartRoutine(ShowRoutine(), "ShowRoutine");
}

void ToolTipCtrl_PinBox::OnDisable()
{
    ShowRoot(false);
    StopAllRoutines();
}

void ToolTipCtrl_PinBox::ShowRoot(bool on)
{
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(on);
}

void ToolTipCtrl_PinBox::EVENT_GM_STATE_ENTER(ZorvoLaneMaster::State inState)
{
    // A roll that starts during the delay or the search does not stop them; the follow loop then
    // ends at its first check, before any wait.
    if (inState == ZorvoLaneMaster::State::ROLL)
        m_bCollided = true;
}

std::optional<glm::vec2> ToolTipCtrl_PinBox::CanvasPointOf(const glm::vec3& world) const
{
    const render::Camera* cam = m_camMain.Get() ? m_camMain.Get() : render::Camera::GetMain();
    const SceneObject* root = m_objRoot.Get();
    if (cam == nullptr || root == nullptr || root->GetParent() == nullptr)
        return std::nullopt;
    const glm::vec3 screen = cam->WorldToScreenPoint(world);
    if (screen.z <= 0.0f)
        return std::nullopt; // behind the camera
    const ui::RectTransform* parent = root->GetParent()->GetComponent<ui::RectTransform>();
    if (parent == nullptr)
        return std::nullopt;
    return parent->ScreenToLocal(glm::vec2(screen));
}

Routine ToolTipCtrl_PinBox::ShowRoutine()
{
    co_await WaitSeconds{kStartDelay};
    SceneObject* box = FirstActiveBox();
    // Looks once right after the delay and then once a tick; with ticks of 0.02 s that is about
    // 100 more tries.
    for (float waited = 0.0f; box == nullptr && waited < kFindSeconds; box = FirstActiveBox())
    {
        co_await NextTick{};
        waited += Runtime::Current().GetClock().DeltaTime();
    }
    if (box == nullptr)
        co_return;
    // A handle, not the raw pointer, is kept across the waits, since the box can be destroyed
    // between two steps; Get then gives null and the loop ends.
    Handle<SceneObject> followed(box);
    ShowRoot(true);
    ui::UIAnimation* anim = m_animPinBoxToolTip.Get();
    const float duration = anim ? anim->GetCurrentStateLength() : 0.0f;
    // A zero length also covers a missing animator. No wait lies between showing and hiding, so
    // the tip does not flash up.
    if (duration <= 0.0f)
    {
        ShowRoot(false);
        co_return;
    }
    for (float elapsed = 0.0f; elapsed < duration;)
    {
        if (m_bCollided)
            break;
        // Adds the fixed step to match WaitFixedUpdate below: with a step of 0.02 s, a 1 s clip
        // gives about 50 moves.
        elapsed += Runtime::Current().GetClock().GetFixedDeltaTime();
        const SceneObject* target = followed.Get();
        if (target == nullptr)
            break; // the box went with its lane
        // When there is no canvas point, the tip keeps its last place for this step while its time
        // runs on.
        if (const auto at = CanvasPointOf(target->GetTransform().GetPosition()))
            if (SceneObject* root = m_objRoot.Get())
                root->GetTransform().SetLocalPosition(glm::vec3(*at, 0.0f));
        co_await WaitFixedUpdate{};
    }
    ShowRoot(false);
}
} // namespace zorvo
