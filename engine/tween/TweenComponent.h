#pragma once
// Tween components: a tween configured on an object in the scene and played by enabling it.
//
// While enabled, the component advances its factor from 0 to 1 (forward) or 1 to 0 (reverse) over
// its duration after its start delay, eases it with its method and applies it (OnApply). Style
// Once disables the component at the end and calls onFinished; Loop starts over; PingPong turns
// round at each end. ResetToBeginning puts the factor at the start of the current direction and
// applies it; PlayForward / PlayReverse set the direction and enable. Subclasses animate one
// property between from and to. Times are game time unless ignoreTimeScale. Main thread only.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

#include <glm/vec3.hpp>

namespace zorvo::tween
{
enum class TweenStyle
{
    Once = 0,
    Loop = 1,
    PingPong = 2,
};

// The easing choices of tween components.
enum class TweenMethod
{
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    BounceIn = 4,
    BounceOut = 5,
};

class TweenComponent : public Component
{
    ZORVO_CLASS(TweenComponent, Component)
public:
    TweenStyle style = TweenStyle::Once;
    TweenMethod method = TweenMethod::Linear;
    float duration = 1.0f; // seconds
    float startDelay = 0.0f;
    bool ignoreTimeScale = false;
    CallbackList<> onFinished;

    float GetFactor() const { return m_factor; }
    bool IsForward() const { return m_direction > 0.0f; }
    void ResetToBeginning();
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Applies the property at a factor (0..1), eased by the method.
    void Sample(float factor);
    // Advances by dt seconds (Update does it with the clock); exposed for driving by hand.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void Update() override;
    // Writes the property for an eased factor.
    virtual void OnApply(float eased) = 0;

private:
    float m_factor = 0.0f;
    float m_direction = 1.0f;
    float m_delayLeft = 0.0f;
};

// Alpha of the graphics on its own object (a canvas group there wins).
class TweenAlpha : public TweenComponent
{
    ZORVO_CLASS(TweenAlpha, TweenComponent)
public:
    float from = 1.0f;
    float to = 1.0f;
    // Gets or adds the component on target, from its current alpha to alpha over seconds, and plays it.
    static TweenAlpha* Begin(SceneObject& target, float seconds, float alpha);
    // The alpha now shown by the object's canvas group or first graphic (1 without either).
    static float CurrentAlpha(const SceneObject& target);

protected:
    void OnApply(float eased) override;
};

// Colour of the graphics on its own object.
class TweenColor : public TweenComponent
{
    ZORVO_CLASS(TweenColor, TweenComponent)
public:
    render::Color from{1.0f};
    render::Color to{1.0f};

protected:
    void OnApply(float eased) override;
};

// Local (or world) position.
class TweenPosition : public TweenComponent
{
    ZORVO_CLASS(TweenPosition, TweenComponent)
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool worldSpace = false;

protected:
    void OnApply(float eased) override;
};

class TweenScale : public TweenComponent
{
    ZORVO_CLASS(TweenScale, TweenComponent)
public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

protected:
    void OnApply(float eased) override;
};

// Local Euler angles in degrees, angle by angle.
class TweenRotation : public TweenComponent
{
    ZORVO_CLASS(TweenRotation, TweenComponent)
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

protected:
    void OnApply(float eased) override;
};
} // namespace zorvo::tween
