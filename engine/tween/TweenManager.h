#pragma once
// The component that owns and advances every tween of a Runtime.
//
// It lives on a hidden object kept across scene loads and is made on first use (Get()), so each
// Runtime (each test) gets its own. It advances tweens in its Update, by the frame's scaled delta
// or, for unscaled tweens, the real delta. A tween made during the frame first advances in the next
// frame's update. Tweens whose target object is destroyed stop silently. Callbacks may make and
// kill tweens freely. Main thread only.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace zorvo::tween
{
class TweenManager : public Component
{
    ZORVO_CLASS(TweenManager, Component)
public:
    // The current Runtime's manager, made when missing.
    static TweenManager& Get();
    // The current Runtime's manager, or nullptr when none was made (nothing to stop).
    static TweenManager* Find();

    // Takes ownership of a configured tween and returns its handle.
    TweenHandle Add(std::unique_ptr<Tween> tween);
    Tween* FindTween(uint64_t id) const;

    // Kills every tween of target (only its own, internal ones excepted); with complete they first
    // jump to their ends.
    // Returns how many were killed.
    int Kill(const SceneObject& target, bool complete = false);
    // Kills the tweens of target and of every object below it.
    int KillRecursive(const SceneObject& target);
    void KillAll();
    // Live tweens of target (internal ones excepted), or of everything when target is null.
    int Count(const SceneObject* target = nullptr) const;

    // Advances every tween by the given deltas; Update calls it with the clock's. Exposed for tests
    // and for driving tweens by hand.
    void Advance(float scaledDelta, float unscaledDelta);

protected:
    void Update() override;

private:
    std::vector<std::unique_ptr<Tween>> m_tweens;
};
} // namespace zorvo::tween
