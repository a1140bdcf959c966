#pragma once
// The lane's replay: keeps the recorders of the ball and the rack, starts them recording when the
// ball passes the recording sensor, and plays a strike or spare back in passes, each pass from the
// start with a replay camera of its own (EVENT_ENABLE_REPLAY_CAMERA(true, index) to the lane).
//
// A component of the lane master's object, listening there for the lane-local events (targeted
// raises): EVENT_REGISTER_TO_RECORD, EVENT_REMOVE_REPLAY, EVENT_CLEAR_ALL_TO_RECORD,
// EVENT_START_RECORD and EVENT_START_REPLAY. With more passes than cameras the camera order starts
// over, so every pass has a camera. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <utility>
#include <vector>

namespace zorvo
{
class Rigidbody;
class ZorvoReplayData;

class ZorvoReplayManager : public Component
{
    ZORVO_CLASS(ZorvoReplayManager, Component)

public:
    int replayCount = 0;
    int replayCameraCount = 1;
    float replayDuration = 0.0f;
    std::vector<Handle<ZorvoReplayData>> listReplayData;
    // Asked on each recording start for the bodies to record besides those registered (the lane
    // master hands over its rack); may be empty.
    std::function<std::vector<std::pair<Component*, Rigidbody*>>()> extraRecordables;

    // target: a recorder, or a component whose object gets one; body: the body it records.
    void EVENT_REGISTER_TO_RECORD(Component* target, Rigidbody* body);
    void EVENT_REMOVE_REPLAY(Component* target);
    void EVENT_CLEAR_ALL_TO_RECORD();
    void EVENT_START_RECORD(float duration);
    void EVENT_START_REPLAY(int count, int cameraCount, float duration);

    // The camera index of each pass.
    static std::vector<int> CameraOrder(int cameraCount, int passCount);

    Routine RoutineReplay();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static ZorvoReplayData* RecorderOf(Component* target);
};
} // namespace zorvo
