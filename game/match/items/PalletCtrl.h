#pragma once
// The aiming scope under the ball while the player pulls: a disc that grows with the pull's power,
// a spin arrow that turns faster the more spin is put on (its direction flipped for negative spin)
// and a ring tilted by the spin, all three coloured by the power. It shows from the start of the
// spin phase to its end (EVENT_GM_SCOPE_ENABLE); a straight ball shows no spin arrow. The aiming
// arrow feeds it the power and spin (SetPowerAndRotation) and the colour (SetColor).
//
// Make builds it under a parent (the ball's spot on the lane); a scope whose parts are set by other
// means works the same. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
namespace render
{
class MeshRenderer;
}

class PalletCtrl : public Component
{
    ZORVO_CLASS(PalletCtrl, Component)

public:
    static constexpr float kSpinDeadZone = 0.03f; // |rotation| below this shows no spin arrow

    Handle<SceneObject> m_objScope;
    Handle<SceneObject> m_transScope;
    Handle<SceneObject> m_transRotationArrow;
    Handle<SceneObject> m_transRound;
    float m_fMinScale = 0.6f, m_fMaxScale = 1.4f;
    float m_fMinSpeed_RotArrow = 90.0f, m_fMaxSpeed_RotArrow = 720.0f; // degrees per second
    float m_fMaxAngle_Round = 25.0f;                                   // degrees
    Handle<render::MeshRenderer> m_ImgCenter, m_ImgRotArrow, m_ImgRound;
    float m_fPower = 0.0f;    // 0..1
    float m_fRotation = 0.0f; // -1..1, the spin

    static PalletCtrl* Make(SceneObject* parent);

    // Colours the three parts with the game's colour for that drag power.
    void SetColor(float fDragPower);
    void SetPowerAndRotation(float fPower, float fRotation);
    // The spin arrow's roll, degrees (advanced by the scope routine).
    float ArrowAngle() const { return m_fArrowAngle; }

    // ---- bus (looked up by name: keep as written) ---------------------------------------------
    void EVENT_GM_SCOPE_ENABLE(bool inEnable);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine RoutineScope();
    bool StraightBall() const;

    float m_fArrowAngle = 0.0f;
    RoutineHandle m_scopeRoutine;
};
} // namespace zorvo
