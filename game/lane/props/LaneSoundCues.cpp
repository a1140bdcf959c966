/*
 * Turns what happens on the lane into ball and pin sounds. LateUpdate finds the lane's ball,
 * catches the frame in which it stops being kinematic and moves fast enough, works out the throw's
 * power and starts the roll. The two bus handlers then reuse that stored power for the gutter and
 * the pit. Pin crashes take another path: Awake hangs a callback on the pin manager and OnDestroy
 * takes it off again.
 */
#include "game/lane/props/LaneSoundCues.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/lane/props/BallSoundMgr.h"
#include "game/lane/props/PinSoundMgr.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(LaneSoundCues,
    ZORVO_HANDLER(EVENT_HIT_GUTTER)
    ZORVO_HANDLER(EVENT_HIT_BASEMENT_BALL))
// clang-format on

float LaneSoundCues::PowerFromSpeed(const ZorvoBall& ball, float speed)
{
    const float lo = ball.BallThrowSpeedMin(), hi = ball.BallThrowSpeedMax();
    // Written as a negation so that a NaN bound lands here too; equal bounds would otherwise
    // divide by zero below.
    if (!(hi > lo))
        return 0.5f;
    // With a range of 4 to 12, a speed of 7 gives 3 / 8 = 0.375; a speed of 15 is held at 1.
    return std::clamp((speed - lo) / (hi - lo), 0.0f, 1.0f);
}

void LaneSoundCues::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    if (ZorvoPinManager* pins = GetSceneObject().GetComponent<ZorvoPinManager>())
        pins->pinSoundPlayer = [](float power, int hitCount)
        { PinSoundMgr::Instance().PlayPinSound(power, hitCount); };
}

void LaneSoundCues::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    if (ZorvoPinManager* pins = GetSceneObject().GetComponent<ZorvoPinManager>())
        pins->pinSoundPlayer = nullptr;
}

ZorvoBall* LaneSoundCues::LaneBall() const
{
    // A ball already being watched is kept as long as it exists, so the searches below run only
    // when there is none.
    if (ZorvoBall* known = m_ball.Get(); known && !known->GetSceneObject().IsDestroyed())
        return known;
    // The aiming preview keeps a copy of the ball on a layer of its own: only the real one counts.
    const auto real = [](const ZorvoBall* ball)
    { return ball->GetSceneObject().GetLayer() == LaneLayer::Ball && !ball->GetSceneObject().IsDestroyed(); };
    // The scene's showcase ball waits under the spawn point; the lane's bowlers make theirs as roots.
    const ZorvoLaneInfo* info = GetSceneObject().GetComponent<ZorvoLaneInfo>();
    if (const SceneObject* spawn = info ? info->transformBallSpawn.Get() : nullptr)
    {
        std::vector<ZorvoBall*> balls;
        spawn->GetComponentsInChildren<ZorvoBall>(balls);
        for (ZorvoBall* ball : balls)
            if (real(ball))
                return ball;
    }
    // Looks only at components on the roots themselves, so a ball nested deeper in a scene is not
    // found here.
    for (Scene* scene : Runtime::Current().GetLoadedScenes())
        for (size_t i = 0; SceneObject* root = scene->GetRoot(i); ++i)
            if (ZorvoBall* ball = root->GetComponent<ZorvoBall>(); ball && real(ball))
                return ball;
    return nullptr;
}

void LaneSoundCues::LateUpdate()
{
    ZorvoBall* ball = LaneBall();
    if (ball != m_ball.Get())
    {
        m_ball = ball;
        // Counting a new ball as held lets its first free, fast frame pass as a release, even if
        // it was never seen kinematic.
        m_ballHeld = true;
    }
    Rigidbody* body = ball ? ball->GetRigidbody() : nullptr;
    if (body == nullptr)
        return;
    const bool held = body->Body().IsKinematic();
    if (held)
    {
        m_ballHeld = true;
        return;
    }
    const float speed = glm::length(body->Body().LinearVelocity());
    // A free ball that is still too slow leaves m_ballHeld set, so the roll starts on a later
    // frame once it reaches 0.5 m/s.
    if (!m_ballHeld || speed < kReleaseSpeed)
        return;
    m_ballHeld = false;
    m_rolling = true;
    m_gutterHeard = m_pitHeard = false;
    m_power = PowerFromSpeed(*ball, speed);
    BallSoundMgr::Instance().PlayBallRoll(m_power, ball->m_eBallType);
}

void LaneSoundCues::EVENT_HIT_GUTTER()
{
    if (!m_rolling || m_gutterHeard)
        return;
    m_gutterHeard = true;
    BallSoundMgr::Instance().PlayBallGutter(m_power);
}

void LaneSoundCues::EVENT_HIT_BASEMENT_BALL(SceneObject* /*object*/)
{
    // The gutter and pit flags are separate, so one roll can play both sounds.
    if (!m_rolling || m_pitHeard)
        return;
    m_pitHeard = true;
    BallSoundMgr::Instance().PlayBallCushion(m_power);
}
} // namespace zorvo
