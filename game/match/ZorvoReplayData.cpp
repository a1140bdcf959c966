/*
 * Samples one rigid body into four sparse tracks, one entry per change, and later writes those
 * entries back onto it. Each state is a coroutine that loops while its state is set and calls
 * NextState() as its last act, so a change asked for from outside is noticed at the loop's next
 * check. Recorder and player share the Looked() test and number frames by looks rather than by
 * steps, so their indices match only while recordInterval stays the same between recording and
 * replay.
 */
#include "game/match/ZorvoReplayData.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/core/WyUtil.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoReplayData,
    ZORVO_ROUTINE(IDLE_STATE)
    ZORVO_ROUTINE(RECORD_STATE)
    ZORVO_ROUTINE(REPLAY_STATE))
// clang-format on

void ZorvoReplayData::Start()
{
    // IDLE from construction; a recording asked for before the first frame is kept.
    NextState();
}

void ZorvoReplayData::Record(float inTime)
{
    recordTime = inTime;
    SetNextState(State::RECORD);
    dicPosition.clear();
    dicVelocity.clear();
    dicAngularVelocity.clear();
    dicRotation.clear();
}

Routine ZorvoReplayData::IDLE_STATE()
{
    while (m_State == State::IDLE)
        co_await NextTick{};
    NextState();
}

Routine ZorvoReplayData::RECORD_STATE()
{
    Rigidbody* rb = targetRigidbody.Get();
    if (rb == nullptr)
    {
        // Zeroed so the totals don't go on describing an earlier recording; Record() empties the
        // tracks itself.
        totalFrame = totalCount = 0;
        SetNextState(State::IDLE);
        NextState();
        co_return;
    }
    glm::vec3 position = rb->Body().Position(), velocity = rb->Body().LinearVelocity(),
              angular = rb->Body().AngularVelocity();
    glm::quat rotation = rb->Body().Rotation();
    // Index 0 gets all four values whatever they are, so a replay starts from a complete state and
    // later indices need to hold changes only.
    dicPosition.insert_or_assign(0, position);
    dicRotation.insert_or_assign(0, rotation);
    dicVelocity.insert_or_assign(0, velocity);
    dicAngularVelocity.insert_or_assign(0, angular);
    float elapsed = 0.0f;
    int count = 1, frame = 1;
    bool wasAsleep = false;
    const Rigidbody* looked = rb;
    while (m_State == State::RECORD)
    {
        rb = targetRigidbody.Get();
        if (rb == nullptr)
            break;
        if (Looked(count))
        {
            RigidBody& body = rb->Body();
            // Asleep now and at the last look: nothing moved it (whatever moves a body wakes it), so
            // there is no change to compare. Most of a rack sleeps through most of a roll.
            const bool asleep = body.IsSleeping();
            if (!(asleep && wasAsleep && rb == looked))
            {
                // Compared with the last stored value, not the last look, so slow drift adds up: a
                // position creeping 0.0004 per look is stored at the third, when the gap is
                // 0.0012.
                if (const glm::quat q = body.Rotation(); !WyUtil::IsEqualQuaternion(q, rotation))
                    dicRotation.insert_or_assign(frame, rotation = q);
                if (const glm::vec3 p = body.Position(); !WyUtil::IsEqualVector3(p, position))
                    dicPosition.insert_or_assign(frame, position = p);
                if (const glm::vec3 v = body.LinearVelocity(); !WyUtil::IsEqualVector3(v, velocity))
                    dicVelocity.insert_or_assign(frame, velocity = v);
                if (const glm::vec3 w = body.AngularVelocity(); !WyUtil::IsEqualAngularVelocity(w, angular))
                    dicAngularVelocity.insert_or_assign(frame, angular = w);
            }
            wasAsleep = asleep;
            looked = rb;
            // Counts looks, also those that stored nothing; a gap in a track means unchanged. With
            // recordInterval 3, steps 0 to 4, 6 and 9 become frames 0 to 4, 5 and 6.
            ++frame;
        }
        elapsed += Runtime::Current().GetClock().GetFixedDeltaTime();
        ++count;
        if (elapsed > recordTime)
        {
            SetNextState(State::IDLE);
            break;
        }
        co_await WaitFixedUpdate{};
    }
    totalFrame = frame;
    totalCount = count;
    NextState();
}

Routine ZorvoReplayData::REPLAY_STATE()
{
    int count = 0, frame = 0;
    while (m_State == State::REPLAY)
    {
        Rigidbody* rb = targetRigidbody.Get();
        if (rb == nullptr)
        {
            SetNextState(State::IDLE);
            break;
        }
        if (Looked(count))
        {
            RigidBody& body = rb->Body();
            const auto p = dicPosition.find(frame);
            const auto q = dicRotation.find(frame);
            // SetPose takes both halves at once, so a half without a stored value is filled from
            // the body's present pose.
            if (p != dicPosition.end() || q != dicRotation.end())
                body.SetPose(p != dicPosition.end() ? p->second : body.Position(),
                             q != dicRotation.end() ? q->second : body.Rotation());
            if (const auto v = dicVelocity.find(frame); v != dicVelocity.end())
                body.SetLinearVelocity(v->second);
            if (const auto w = dicAngularVelocity.find(frame); w != dicAngularVelocity.end())
                body.SetAngularVelocity(w->second);
            ++frame;
        }
        // totalFrame is one past the last recorded index, so the loop makes one more look that
        // finds nothing and then goes idle. With totalFrame 0 it ends after the first look.
        if (totalFrame >= frame)
        {
            ++count;
            co_await WaitFixedUpdate{};
        }
        else
        {
            SetNextState(State::IDLE);
            break;
        }
    }
    NextState();
}
} // namespace zorvo
