#pragma once
// One running tween and the handle that game code holds to configure and control it.
//
// A tween advances a progress from 0 to 1 over its duration (after its delay), eases it and hands
// the eased value to its apply function, which writes the animated property. Loops restart or play
// back and forth (ping-pong) a given number of times, or forever (-1). A tween may name a target
// object: it is then stopped when the object is destroyed, and can be stopped with every other
// tween of that object (TweenManager::Kill). An internal tween (the engine's own: clip playback,
// button tint fades) is tied to its object's life but is not stopped with the object's tweens, so
// game code that clears an object's tweens leaves the widgets' own animation alone. Owned by the
// TweenManager; handles are weak ids that report "not active" once the tween has ended or was killed. Main
// thread only.

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace zorvo::tween
{
enum class LoopType
{
    Restart,  // each loop plays from the start again
    PingPong, // every second loop plays backwards
};

class Tween
{
public:
    uint64_t id = 0;
    Handle<SceneObject> target; // empty: a free tween (values, calls)
    bool hasTarget = false;
    float duration = 1.0f; // seconds of one loop
    float delay = 0.0f;    // seconds before the first loop
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;         // -1: forever
    bool unscaled = false; // real time instead of game time (runs while the game is paused)
    bool internal = false; // the engine's own: not stopped by TweenManager::Kill/KillRecursive
    bool paused = false;
    bool killed = false;

    std::function<void()> onStart;          // once, when the delay is over: capture start values
    std::function<void(float eased)> apply; // writes the property for an eased progress
    std::function<void()> onComplete;       // once, after the last loop (not when killed)
    std::function<void()> onUpdate;         // after every apply
    std::function<void()> makeFrom;         // swaps start and end for From(); set by the factory

    // Advances by dt seconds (already in the tween's time mode). Returns false once finished.
    bool Advance(float dt);
    // Jumps to the end state and completes (onComplete runs).
    void Complete();
    bool IsStarted() const { return m_started; }
    // Seconds played after the delay, loops included.
    float GetElapsed() const { return m_time; }

private:
    void Start();
    float ProgressAt(float time) const;

    bool m_started = false;
    float m_delayLeft = -1.0f; // below 0: not yet initialised from delay
    float m_time = 0.0f;
};

// A weak reference to a tween. All setters return the handle for chaining and do nothing once the
// tween is gone. Settings are read when the tween first advances, so chain them right after making it.
class TweenHandle
{
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : m_id(id) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // count 1 plays once; -1 forever.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Marks the tween as the engine's own (see Tween::internal).
    TweenHandle& SetInternal(bool internal = true);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    // The value given to the factory becomes the start and the current value the end; the start
    // is applied at once.
    TweenHandle& From();

    bool IsActive() const;
    bool IsPlaying() const;
    void Pause();
    void Play();
    // Stops the tween; with complete, it first jumps to its end and runs its completion callback.
    void Kill(bool complete = false);
    uint64_t GetId() const { return m_id; }
    bool IsValid() const { return m_id != 0; }

private:
    Tween* Get() const;
    uint64_t m_id = 0;
};
} // namespace zorvo::tween
