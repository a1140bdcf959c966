/*
 * Turns lane events into recordings and timed replay passes over a list of recorder handles.
 * Registering fills the list, a record event adds the extra bodies and restarts the recorders, and
 * a replay event stores its parameters in fields and starts a coroutine that switches the
 * recorders to REPLAY and back once per pass. Handles are resolved at each use, so a recorder that
 * is gone by then is skipped.
 */
#include "game/match/ZorvoReplayManager.h"

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyUtil.h"
#include "game/match/ZorvoReplayData.h"

#include <algorithm>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoReplayManager,
    ZORVO_HANDLER(EVENT_REGISTER_TO_RECORD)
    ZORVO_HANDLER(EVENT_REMOVE_REPLAY)
    ZORVO_HANDLER(EVENT_CLEAR_ALL_TO_RECORD)
    ZORVO_HANDLER(EVENT_START_RECORD)
    ZORVO_HANDLER(EVENT_START_REPLAY))
// clang-format on

void ZorvoReplayManager::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoReplayManager::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

// Looks for the target itself, then for a recorder on its object, and adds one last, so
// registering different components of one object leads to the same recorder.
ZorvoReplayData* ZorvoReplayManager::RecorderOf(Component* target)
{
    if (target == nullptr)
        return nullptr;
    if (auto* data = dynamic_cast<ZorvoReplayData*>(target))
        return data;
    SceneObject& object = target->GetSceneObject();
    if (auto* data = object.GetComponent<ZorvoReplayData>())
        return data;
    return object.AddComponent<ZorvoReplayData>();
}

void ZorvoReplayManager::EVENT_REGISTER_TO_RECORD(Component* target, Rigidbody* body)
{
    ZorvoReplayData* data = RecorderOf(target);
    if (data == nullptr)
        return;
    // A recorder already listed keeps its body. EVENT_START_RECORD registers the extra bodies
    // again each time, and without this test they would pile up in the list.
    const bool listed = std::any_of(listReplayData.begin(), listReplayData.end(),
                                    [data](const Handle<ZorvoReplayData>& h) { return h.Get() == data; });
    if (listed)
        return;
    data->targetRigidbody = body;
    listReplayData.emplace_back(data);
}

void ZorvoReplayManager::EVENT_REMOVE_REPLAY(Component* target)
{
    ZorvoReplayData* data = dynamic_cast<ZorvoReplayData*>(target);
    if (data == nullptr && target != nullptr)
        data = target->GetSceneObject().GetComponent<ZorvoReplayData>();
    // Also sweeps out handles that no longer resolve. With no recorder found, data is null and
    // those are all that goes.
    std::erase_if(listReplayData,
                  [data](const Handle<ZorvoReplayData>& h) { return h.Get() == nullptr || h.Get() == data; });
}

void ZorvoReplayManager::EVENT_CLEAR_ALL_TO_RECORD()
{
    listReplayData.clear();
}

void ZorvoReplayManager::EVENT_START_RECORD(float duration)
{
    if (extraRecordables)
        for (const auto& [target, body] : extraRecordables())
            EVENT_REGISTER_TO_RECORD(target, body);
    for (const Handle<ZorvoReplayData>& h : listReplayData)
        if (ZorvoReplayData* data = h.Get())
            data->Record(duration);
}

void ZorvoReplayManager::EVENT_START_REPLAY(int count, int cameraCount, float duration)
{
    replayCount = count;
    replayCameraCount = cameraCount;
    replayDuration = duration;
    // The old run is stopped first, or two coroutines would switch the same recorders. The name
    // must match the one given to StartRoutine.
    StopRoutine(std::string_view("RoutineReplay"));
    StartRoutine(RoutineReplay(), "RoutineReplay");
}

std::vector<int> ZorvoReplayManager::CameraOrder(int cameraCount, int passCount)
{
    std::vector<int> order;
    // Without cameras each pass gets index 0; a negative passCount is raised to 0 because the cast
    // to size_t would make it huge.
    if (cameraCount <= 0)
        return std::vector<int>(static_cast<size_t>(std::max(passCount, 0)), 0);
    while (static_cast<int>(order.size()) < passCount)
    {
        // The last round is cut to what is left: 3 cameras and 5 passes give a round of 3 and a
        // round of 2.
        const int round = std::min(cameraCount, passCount - static_cast<int>(order.size()));
        for (int index : WyUtil::RandomArrayIndex(cameraCount, round))
            order.push_back(index);
    }
    return order;
}

Routine ZorvoReplayManager::RoutineReplay()
{
    const std::vector<int> cameras = CameraOrder(replayCameraCount, replayCount);
    // The duration is shared out over the passes: 12 s in 3 passes is 4 s each.
    const float pass = replayCount > 0 ? replayDuration / static_cast<float>(replayCount) : 0.0f;
    for (int k = 0; k < replayCount; ++k)
    {
        for (const Handle<ZorvoReplayData>& h : listReplayData)
            if (ZorvoReplayData* data = h.Get())
                data->SetNextState(ZorvoReplayData::State::REPLAY);
        WyEventListener::BroadcastToTarget("EVENT_ENABLE_REPLAY_CAMERA", &GetSceneObject(),
                                           {true, cameras[static_cast<size_t>(k)]});
        co_await WaitSeconds{pass};
        // REPLAY_STATE keeps its frame counter in a local, so a pass starts at frame 0 only when
        // that coroutine is entered anew. The wait below keeps IDLE from being overwritten before
        // a recorder can see it.
        for (const Handle<ZorvoReplayData>& h : listReplayData)
            if (ZorvoReplayData* data = h.Get())
                data->SetNextState(ZorvoReplayData::State::IDLE);
        co_await NextTick{};
    }
}
} // namespace zorvo
