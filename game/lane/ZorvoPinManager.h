#pragma once
// The pins of one lane: sits on the lane root beside the lane master. It builds the rack on the
// lane's spots (or only the listed spots in the spare challenge) and gives each pin its mass from
// the tour's weight table, switches the pins between their aiming and rolling colliders, keeps the
// lists of pins the ball touched and of dead pins, counts dead, standing and sleeping pins for the
// lane's states, applies the server's standing list in networked games and picks the crash sound.
//
// A pin is dead when it fell into the pit (at once, during the roll) or when, at the end of the
// roll, it stands tilted more than 10 degrees from vertical; nothing else counts.
//
// Registered in the shared-object registry as "ZorvoPinManager". Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zorvo
{
class SceneObject;
class ZorvoPin;

ZORVO_ENUM(ZorvoPinSensorKind, NONE, ETC_PIN_CHECK)

class ZorvoPinManager : public Component
{
    ZORVO_CLASS(ZorvoPinManager, Component)

public:
    static constexpr float kDeadTiltDegrees = 10.0f; // more than this at the roll's end is dead
    static constexpr float kCheatForce = 800.0f;     // N along +z, the developer push
    static constexpr float kRestDrag = 1.0f;         // 1/s, the pins' linear drag between rolls

    // Makes one pin model under the spot object (ids as the pin inventory uses them); the lane
    // builder installs the lane's own, the resource manager may replace it.
    using PinFactory = std::function<SceneObject*(int pinId, SceneObject* spot)>;
    // Plays the crash sound for a throw power 0..1 and a contact count.
    using PinSoundPlayer = std::function<void(float power, int hitCount)>;

    bool isPinCleared = true;
    int countAlreadyDead = 0;
    std::vector<Handle<ZorvoPin>> arrayPin;    // the rack; index = spot order (list order when sparing)
    std::vector<Handle<ZorvoPin>> listDeadPin; // in the order found; no duplicates; cleared with the rack
    std::vector<int> listHittedPin;            // pin numbers the ball touched since aiming began
    bool forceToClearAll = false;              // every pin counts as dead
    int remainedReceiveFrame = 0;
    std::vector<int> listRemainedFromServer;
    int m_iCountPinHitForSound = 0;
    static inline int IndexPinWeight = 1; // tour of the selected stage: which weight table

    PinFactory pinFactory;
    // The pin id of the rack; unset: the profile's equipped pin (the lane master sets the active
    // bowler's in PvP games).
    std::function<int()> pinIdSource;
    // Unset: the plays are recorded in m_listPinSoundPlayed (until the lane's sound player exists).
    PinSoundPlayer pinSoundPlayer;
    std::vector<std::pair<float, int>> m_listPinSoundPlayed;
    // Whether the game is a networked one (the developer push then tells the server); unset: no.
    std::function<bool()> isMultiPlay;

    ZorvoPinManager();
    ~ZorvoPinManager() override;

    // ---- the rack -----------------------------------------------------------------------------
    // A full rack on the lane's spots, only when isPinCleared.
    void SetupPinIfNeed();
    // The spare challenge's rack on spot numbers 1..10; masses by list position. The caller
    // clears any rack first.
    void SetupPinSpareMode(const std::vector<int>& listPinPos);
    void ClearPin();
    void ClearHit() { listHittedPin.clear(); }
    // Between rolls: hides the dead pins so the next roll counts only its own.
    void DeactiveDeadPin();
    // At the end of a roll: standing pins tilted more than 10 degrees join the dead list.
    void CompleteDeadPin();

    // ---- counts -------------------------------------------------------------------------------
    int CountTotal() const { return static_cast<int>(arrayPin.size()); }
    ZorvoPin* GetPin(int aIndex) const;
    int GetHitPinCount() const { return static_cast<int>(listHittedPin.size()); }
    int CountDeadAll() const;
    int CountDeadFromRoll() const { return static_cast<int>(listDeadPin.size()) - countAlreadyDead; }
    int CountRemained() const { return CountTotal() - CountDeadAll(); }
    const std::vector<Handle<ZorvoPin>>& GetDeadList() const { return listDeadPin; }
    std::vector<int> GetDeadPinNumberList() const;
    std::vector<int> GetRemained() const;
    int CountSleepingPin() const;

    // ---- colliders and drag -------------------------------------------------------------------
    // Real colliders on (pins dynamic) or off (pins kinematic, while aiming).
    void EnablePinCollider(bool inEnable);
    void EnablePinColliderSim(bool inEnable);
    void RestorePhysicsDrag();
    void AddPhysicsDrag(float inValue);
    void RoundFloatRigidbody();

    // ---- the server's standing pins -----------------------------------------------------------
    void SetRemainedFromServer(int frame, const std::vector<int>& listRemained);
    std::optional<std::vector<int>> GetRemainedFromServer(int frame) const;
    void ResetupRemainedFromServer(int frame);

    // ---- bus ----------------------------------------------------------------------------------
    void EVENT_HIT_BASEMENT_PIN(ZorvoPin* inPin);
    void EVENT_HIT_PIN(ZorvoPin* inPin);
    void EVENT_INCREASE_HIT_PIN_COUNT();
    void EVENT_CHECK_HIT_PIN_COUNT(float fDragRatio);
    void EVENT_PIN_SENSOR_TRIGGER_EXIT(ZorvoPinSensorKind kind, ZorvoPin* inPin);
#ifdef ZORVO_DEVELOPER
    // The cheat panel's strike button (and the F1 key): every pin pushed down the lane.
    void EVENT_INGAME_PIN_ADDFORCE();
#endif

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    ZorvoPin* MakePin(int pinId, SceneObject* spot, int pinNo);
    void StandNewRack();
    int RackPinId() const;
    void PlayPinSound(float power, int hitCount);
    Routine RoutineGatherPinSound(float fDragRatio);
#ifdef ZORVO_DEVELOPER
    void PushPins();
#endif

    RoutineHandle m_gatherRoutine;
};
} // namespace zorvo
