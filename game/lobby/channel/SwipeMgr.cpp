/*
 * Polls the first touch once a frame and passes it to the carousel as a start, a run of steps and
 * an end. Update handles the touch phases, while DragStep works out each frame's horizontal
 * movement and forwards it once the finger is far enough from where it came down. The input block
 * and the drag flag decide whether a frame does anything, and hiding the object resets both.
 */
#include "game/lobby/channel/SwipeMgr.h"

#include "engine/input/Input.h"
#include "game/core/WyEventListener.h"
#include "game/lobby/channel/UIChannelMgr.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zorvo
{
// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(SwipeMgr, ZORVO_HANDLER(EVENT_UI_PREVENT_INPUT))

void SwipeMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void SwipeMgr::OnEnable()
{
    m_bPreventInput = false;
}

void SwipeMgr::OnDisable()
{
    m_bPreventInput = true;
    m_bDragging = false; // the drag routine stops with the object
}

void SwipeMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void SwipeMgr::EVENT_UI_PREVENT_INPUT(bool bPrevent)
{
    m_bPreventInput = bPrevent;
}

bool SwipeMgr::CheckSwipe(glm::vec3 vDownPos, glm::vec3 vCurrentPos) const
{
    return glm::length(glm::vec2(vCurrentPos) - glm::vec2(vDownPos)) >= m_fMinSwipeDist;
}

void SwipeMgr::Update()
{
    const input::Input* in = input::Input::Current();
    if (in == nullptr)
        return;
    // Worked out on the first frame that has input, unless a positive distance was set beforehand:
    // a 1080 x 1920 frame gives 1920 * 0.02 = 38.4.
    if (m_fMinSwipeDist <= 0.0f)
    {
        const glm::vec2 frame = in->GetFrameSize();
        m_fMinSwipeDist = std::max(frame.x, frame.y) * m_fMinSwipeRatio;
    }
    bool stepped = false;
    if (in->GetTouchCount() > 0)
    {
        const input::Touch& touch = in->GetTouch(0);
        m_vPointer = glm::vec3(touch.position, 0.0f);
        if (!m_bPreventInput)
        {
            UIChannelMgr* carousel = m_scriptChannelMgr.Get();
            if (touch.phase == input::TouchPhase::Began)
            {
                m_vMouseDownPos = m_vPointer;
                m_bSwiped = false;
                if (carousel != nullptr)
                    carousel->OnSwipeStart();
                m_bDragging = true;
                m_vPrevPos = m_vMouseDownPos;
                DragStep(); // a routine's first step runs when it starts
                stepped = true;
            }
            else if (touch.phase == input::TouchPhase::Ended)
            {
                // Start minus end, so the sign is opposite to DragStep's delta: down at x 800 and
                // up at 500 gives +300, sent as 900.
                m_vSwipedRange = m_vMouseDownPos - m_vPointer;
                m_bSwiped = true;
                if (carousel != nullptr)
                    carousel->OnSwipeDone(m_vSwipedRange.x * m_fDeltaMultiplier);
                m_bDragging = false;
            }
        }
    }
    if (m_bDragging && !stepped)
        DragStep();
}

void SwipeMgr::DragStep()
{
    m_vInputDelta = glm::vec3(m_vPointer.x - m_vPrevPos.x, 0.0f, 0.0f);
    // Moves on even below the minimum distance, so the first forwarded step does not jump by the
    // movement held back.
    m_vPrevPos = m_vPointer;
    if (CheckSwipe(m_vMouseDownPos, m_vPointer))
        if (UIChannelMgr* carousel = m_scriptChannelMgr.Get())
            carousel->OnSwiping(m_vInputDelta * m_fDeltaMultiplier);
}
} // namespace zorvo
