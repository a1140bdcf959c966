#pragma once
// The recorder of one rigid body for the lane's replays. Record(t) stores, per fixed physics step,
// the body's rotation, position, velocity and angular velocity under the step's frame index, each
// only when it changed by more than 0.001 in a component since the last stored value; after the
// first five steps only every recordInterval-th step is looked at. REPLAY plays the stored values
// back from frame index 0 at the same steps, setting the body directly (the running physics moves it
// in between). The replay manager of the lane drives the states. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/WyState.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <map>

namespace zorvo
{
class Rigidbody;

ZORVO_ENUM(ZorvoReplayDataState, IDLE, RECORD, REPLAY)

class ZorvoReplayData : public WyState<ZorvoReplayDataState>
{
    ZORVO_CLASS(ZorvoReplayData, WyState<ZorvoReplayDataState>)

public:
    using State = ZorvoReplayDataState;

    int recordInterval = 1;  // below 1 counts as 1
    float recordTime = 0.0f; // s of fixed physics time
    Handle<Rigidbody> targetRigidbody;
    int totalFrame = 0; // frame indices written by the last recording
    int totalCount = 0; // steps the last recording ran
    std::map<int, glm::vec3> dicPosition, dicVelocity, dicAngularVelocity;
    std::map<int, glm::quat> dicRotation;

    // Records for inTime seconds from the next check on, forgetting the last recording.
    void Record(float inTime);
    void SetRigidbody(Rigidbody* body) { targetRigidbody = body; }
    void Replay() { SetNextState(State::REPLAY); }
    void Stop() { SetNextState(State::IDLE); }

    Routine IDLE_STATE();
    Routine RECORD_STATE();
    Routine REPLAY_STATE();

protected:
    void Start() override;

private:
    bool Looked(int count) const
    {
        return count < 5 || count % (recordInterval < 1 ? 1 : recordInterval) == 0;
    }
};
} // namespace zorvo
