#pragma once
// The marching arrow of one guide dot: while active it runs from its dot to the next one once a
// second (all the dots' arrows in step), lying on the lane and pointing along the segment, wider and
// brighter near the bowler, fading to the end colour towards z 17 and gone past it. A component on
// each of the trajectory preview's dots; the arrow is a child object ("Arrow") with its own mesh.
// World metres, seconds. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace zorvo
{
class SceneObject;
namespace render
{
class MeshRenderer;
}

class TweenGuideArrow : public Component
{
    ZORVO_CLASS(TweenGuideArrow, Component)

public:
    static constexpr float kArrowHeight = 0.00537f; // m above the lane
    static constexpr float kArrowLift = 0.004f;     // m more, off the boards' surface

    Handle<SceneObject> m_transArrow;
    glm::vec3 m_vPosStart{0.0f};
    glm::vec3 m_vPosEnd{0.0f};
    float m_fDuration = 1.0f; // s per pass
    bool m_bItemUsed = false;
    Handle<render::MeshRenderer> m_imgArrow;
    glm::vec4 m_colorAdditionalGuide{1.0f, 0.85f, 0.2f, 0.9f};
    glm::vec4 m_colorDefaultGuide{0.35f, 0.95f, 1.0f, 0.95f};
    glm::vec4 m_colorAtTheEnd{1.0f, 1.0f, 1.0f, 0.15f};
    glm::vec4 m_colorZero{0.0f};
    float m_fGuideLineMinZ = 17.0f;
    float m_fGuideLineMaxZ = 30.0f;
    float m_fElased = 0.0f; // s into the pass

    float GuideLineMinZ() const { return m_fGuideLineMinZ; }
    float GuideLineMaxZ() const { return m_fGuideLineMaxZ; }

    // Shows (and starts marching) or hides the dot and its arrow; fElased: where in its pass.
    void ActivateArrow(bool bActivate, float fElased);
    void UpdateGuideArrow(const glm::vec3& vPosStart, const glm::vec3& vPosEnd, float fDuration,
                          bool bItemUsed);
    float GetElased() const { return m_fElased; }

protected:
    void Awake() override;

private:
    Routine RoutineMarch();
    void Place(float t);
};
} // namespace zorvo
