#pragma once
// Turns the first touch into the stage carousel's drag: where it goes down starts the drag, every
// frame after that the cards move by the finger's movement times m_fDeltaMultiplier (only once the
// finger is m_fMinSwipeDist from where it came down), and where it comes up ends the drag with the
// whole movement (the part before that distance included) times the multiplier. The mouse is the
// first touch on the desktop. Touches are read only while the object is shown and no input block
// (EVENT_UI_PREVENT_INPUT) is in force; a touch the system cancels leaves the cards where the drag
// left them until the next touch begins. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace zorvo
{
class UIChannelMgr;

class SwipeMgr : public Component
{
    ZORVO_CLASS(SwipeMgr, Component)

public:
    Handle<UIChannelMgr> m_scriptChannelMgr;
    float m_fMinSwipeRatio = 0.02f; // of the screen's longer side
    float m_fMinSwipeDist = 0.0f;
    glm::vec3 m_vMouseDownPos{0.0f}, m_vInputDelta{0.0f}, m_vSwipedRange{0.0f};
    bool m_bSwiped = false;
    float m_fDeltaMultiplier = 3.0f;
    bool m_bPreventInput = false;

    bool CheckSwipe(glm::vec3 vDownPos, glm::vec3 vCurrentPos) const;
    bool IsDragging() const { return m_bDragging; }

    // looked up by name: keep as written
    void EVENT_UI_PREVENT_INPUT(bool bPrevent);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void DragStep();
    bool m_bDragging = false; // the drag routine runs
    glm::vec3 m_vPrevPos{0.0f};
    glm::vec3 m_vPointer{0.0f}; // the first touch's last position
};
} // namespace zorvo
