#pragma once
// Hears a lane and plays its ball and pin sounds: a component on the lane root, beside the pin
// manager. It only listens; it moves nothing.
//
//  - The release: the lane's ball (on the "ball" layer, under the spawn point or a scene root) turning from
//    kinematic to a free body with speed plays the roll (BallSoundMgr::PlayBallRoll). The throw's
//    drag power is read back from the release speed, which is the ball's table speed range lerped
//    by that power.
//  - EVENT_HIT_GUTTER (raised to the lane root) plays the gutter run once per roll, and
//    EVENT_HIT_BASEMENT_BALL the cushion once per roll, at the same power.
//  - The pin manager's crash-sound calls go to PinSoundMgr (its pinSoundPlayer).
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
class ZorvoBall;

class LaneSoundCues : public Component
{
    ZORVO_CLASS(LaneSoundCues, Component)

public:
    static constexpr float kReleaseSpeed = 0.5f; // m/s: slower than this is not a throw

    // The drag power 0..1 whose release speed is `speed` for this ball (0.5 when its table gives
    // no range).
    static float PowerFromSpeed(const ZorvoBall& ball, float speed);

    float PowerOfLastRoll() const { return m_power; }

    // ---- bus (raised to the lane root; looked up by name: keep as written) ---------------------
    void EVENT_HIT_GUTTER();
    void EVENT_HIT_BASEMENT_BALL(SceneObject* object);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    ZorvoBall* LaneBall() const;

    Handle<ZorvoBall> m_ball;   // the ball watched; a new one starts unreleased
    bool m_ballHeld = true;     // kinematic when last seen
    bool m_rolling = false;     // released and not yet heard in the gutter or the pit
    bool m_gutterHeard = false; // this roll
    bool m_pitHeard = false;    // this roll
    float m_power = 0.0f;       // drag power of the last release
};
} // namespace zorvo
