#pragma once
// One item box on the lane: it drops in (DROP clip), sits turning (IDLE clip), and when the local
// ball rolls through it (COLLIDE) it bursts: its renderers go off, the hit effect shows where the
// ball met it, the bonus popup is raised, in networked duels the opponent is told; 2 s later the box
// is put away (its parent object hidden). The opponent's ball taking the box arrives as a sync
// message and shows the same burst without the local rewards.
//
// A box in COLLIDE or RELEASE ignores further contacts, so one pass counts once.
//
// ItemBoxTriggerCtrl sits on the box's trigger collider and reports balls to the box. Main thread
// only.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

#include <string>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace render
{
class Renderable;
}
namespace ui
{
class UIAnimation;
}

ZORVO_ENUM(eITEM_BOX_STATE, DROP, IDLE, COLLIDE, RELEASE)

enum class eITEM_BOX_ITEM : int
{
    BONUS_SCORE = 11,
    COIN = 12,
    GOLD = 13,
};

class ItemBoxCtrl : public Component
{
    ZORVO_CLASS(ItemBoxCtrl, Component)

public:
    static constexpr float kReleaseDelay = 2.0f;      // s from the hit to putting the box away
    static constexpr float kEffectRayLength = 5.0f;   // m
    static constexpr const char* kBallLayer = "ball"; // looked up by name: keep as written

    Handle<SceneObject> m_objParent;                    // hidden when the box is released
    std::vector<Handle<render::Renderable>> m_renderer; // the box's renderers
    Handle<ui::UIAnimation> m_animation;
    std::string m_strClipName_DROP = "DROP"; // looked up by name: keep as written
    std::string m_strClipName_IDLE = "IDLE"; // looked up by name: keep as written
    std::string m_templateCollideEffect;     // object template of the hit effect
    Handle<SceneObject> m_objCollideEffect;  // its instance, made once
    float m_fVelocityDivider = 5.0f;         // m/s of ball speed per unit of effect scale
    float m_fEffectScale_Min = 0.7f;
    float m_fEffectScale_Max = 1.5f;
    eITEM_BOX_STATE m_eState = eITEM_BOX_STATE::DROP;
    int m_iContainsBonus = 0;                                 // not used
    eITEM_BOX_ITEM m_eItemType = eITEM_BOX_ITEM::BONUS_SCORE; // not read

    // A box: its parent object under parent, the box model with its clips, a trigger for the ball
    // and a hit effect; the box's transform is the returned component's.
    static ItemBoxCtrl* Make(SceneObject* parent);

    // Shows the box and plays its drop, then its idle clip.
    void DropBox();
    // A collider entered the box's trigger (ItemBoxTriggerCtrl has checked it is the ball).
    void TriggerEntered(Collider& coll);

    // ---- bus (looked up by name: keep as written) ---------------------------------------------
    // The opponent's ball took the box (the 1-vs-1 sync).
    void EVENT_NET_GAME_RECEIVE_ITEM_SYNC(int id);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine RoutineDropThenIdle();
    Routine RoutineRelease();
    void CollectRenderers();
    void EnableRenderers(bool on);
    void StopAnimation();
    void ShowEffect(const SceneObject* ball);
    void Burst(const SceneObject* ball);

    RoutineHandle m_dropRoutine;
    RoutineHandle m_releaseRoutine;
};

class ItemBoxTriggerCtrl : public Component, public PhysicsReceiver
{
    ZORVO_CLASS(ItemBoxTriggerCtrl, Component)

public:
    Handle<ItemBoxCtrl> m_scriptItemBoxCtrl;

    void OnTriggerEnter(Collider& other) override;
};
} // namespace zorvo
