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

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zorvo
{
class Rigidbody;

ZORVO_ENUM(ZorvoReplayDataState, IDLE, RECORD, REPLAY)

// Values by frame index in rising frame order: the part of std::map's interface the recorder and its
// readers use, over one flat array. A recording writes rising frames, so a write is an append, and
// clear() keeps the storage for the next recording.
template <class T> class FrameTrack
{
public:
    using value_type = std::pair<int, T>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Stores value under frame, replacing what the frame held.
    void insert_or_assign(int frame, const T& value)
    {
        if (m_items.empty() || m_items.back().first < frame)
        {
            m_items.emplace_back(frame, value);
            return;
        }
        const auto it = m_items.begin() + (LowerBound(frame) - m_items.cbegin());
        if (it != m_items.end() && it->first == frame)
            it->second = value;
        else
            m_items.emplace(it, frame, value);
    }
    const_iterator find(int frame) const
    {
        const auto it = LowerBound(frame);
        return it != m_items.end() && it->first == frame ? it : m_items.end();
    }
    // Throws std::out_of_range when the frame holds nothing.
    const T& at(int frame) const
    {
        const auto it = find(frame);
        if (it == m_items.end())
            throw std::out_of_range("FrameTrack::at: no value at this frame");
        return it->second;
    }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

private:
    const_iterator LowerBound(int frame) const
    {
        return std::lower_bound(m_items.begin(), m_items.end(), frame,
                                [](const value_type& item, int f) { return item.first < f; });
    }

    std::vector<value_type> m_items;
};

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
    FrameTrack<glm::vec3> dicPosition, dicVelocity, dicAngularVelocity;
    FrameTrack<glm::quat> dicRotation;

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
