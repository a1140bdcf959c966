/*
 * Builds, weighs and removes the pins of a lane and keeps the lists its counts are taken from. A
 * setup call fills arrayPin; during the roll, bus events record touched pins, pins in the pit and
 * contacts for the sound. At the end CompleteDeadPin adds the leaning pins, and then
 * DeactiveDeadPin hides the dead ones and sets the base for counting the next roll; in the other
 * order the leaning pins would stay visible. ClearPin must come before another full rack can be
 * built. A handle in arrayPin can be empty, so the loops test what Get returns.
 */
#include "game/lane/ZorvoPinManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/WyUtil.h"
#include "game/core/ZorvoConfig.h"
#include "game/data/ZorvoNetData.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPin.h"

#ifdef ZORVO_DEVELOPER
#include "engine/input/Input.h"
#endif

#include <algorithm>

namespace zorvo
{
namespace
{
constexpr size_t kRackSize = 10;
constexpr std::string_view kRegistryKey = "ZorvoPinManager";

// The masses of the rack: the tour's table, else the default one, when it holds exactly ten.
const std::vector<float>* RackWeights(int tour)
{
    const ZorvoSOGameConfig& config = ZorvoConfig::GAME();
    // Tours 1 to 5 have a table of their own and table 0 is the default. A tour 3 table with nine
    // entries is passed over for table 0; if that does not hold ten either, the result is null and
    // the pins keep the mass they have.
    if (tour >= 1 && tour <= 5)
        if (const std::vector<float>* t = config.PinWeights(tour); t && t->size() == kRackSize)
            return t;
    const std::vector<float>* d = config.PinWeights(0);
    return d && d->size() == kRackSize ? d : nullptr;
}

bool Contains(const std::vector<Handle<ZorvoPin>>& list, const ZorvoPin* pin)
{
    // Compares the objects behind the handles, so a null pin would match an emptied handle.
    // Callers test the pin first.
    return std::any_of(list.begin(), list.end(), [pin](const Handle<ZorvoPin>& h) { return h.Get() == pin; });
}
} // namespace

#ifdef ZORVO_DEVELOPER
// Empty in other builds, so the handler list below can name the macro without its own #ifdef.
#define ZORVO_PIN_DEVELOPER_HANDLERS ZORVO_HANDLER(EVENT_INGAME_PIN_ADDFORCE)
#else
#define ZORVO_PIN_DEVELOPER_HANDLERS
#endif

ZORVO_CLASS_INFO(ZorvoPinManager,
                 ZORVO_HANDLER(EVENT_HIT_BASEMENT_PIN) ZORVO_HANDLER(EVENT_HIT_PIN)
                     ZORVO_HANDLER(EVENT_INCREASE_HIT_PIN_COUNT) ZORVO_HANDLER(EVENT_CHECK_HIT_PIN_COUNT)
                         ZORVO_HANDLER(EVENT_PIN_SENSOR_TRIGGER_EXIT) ZORVO_PIN_DEVELOPER_HANDLERS)

ZorvoPinManager::ZorvoPinManager() = default;
ZorvoPinManager::~ZorvoPinManager() = default;

void ZorvoPinManager::Awake()
{
    WyShareObject::Set(kRegistryKey, this);
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoPinManager::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    // Another manager may have registered under the same key since this one woke; removing the
    // entry unchecked would take that one out of the registry.
    if (WyShareObject::Get<ZorvoPinManager>(kRegistryKey) == this)
        WyShareObject::Remove(kRegistryKey);
}

// ---- the rack ---------------------------------------------------------------------------------

int ZorvoPinManager::RackPinId() const
{
    // A set source decides alone: its id is used as it is, without the test for a positive id that
    // the profile's pin has to pass.
    if (pinIdSource)
        return pinIdSource();
    if (ZorvoNetData::Static)
        if (const int id = ZorvoNetData::PROFILE().invenPin.GetEquipedPinID(); id > 0)
            return id;
    return MyGlobals::DefaultPinID;
}

// Null when the factory or the spot is missing, or when the made object has no ZorvoPin. The setup
// methods store that null, so the other pins keep their index.
ZorvoPin* ZorvoPinManager::MakePin(int pinId, SceneObject* spot, int pinNo)
{
    if (!pinFactory || !spot)
    {
        log::Warn("pins: no pin factory or spot for pin {}", pinNo);
        return nullptr;
    }
    SceneObject* object = pinFactory(pinId, spot);
    ZorvoPin* pin = object ? object->GetComponent<ZorvoPin>() : nullptr;
    if (!pin)
        return nullptr;
    // The identity rotation (glm takes w first) stands the pin upright, so its measured tilt
    // starts at 0.
    object->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    pin->pinNo = pinNo;
    return pin;
}

void ZorvoPinManager::SetupPinIfNeed()
{
    if (!isPinCleared)
        return;
    // Lowered before the lane lookup, so without lane info later calls return early too, until
    // ClearPin raises it again.
    isPinCleared = false;
    const ZorvoLaneInfo* lane = GetSceneObject().GetComponent<ZorvoLaneInfo>();
    if (!lane)
        return;
    const int pinId = RackPinId();
    const std::vector<float>* weights = RackWeights(IndexPinWeight);
    arrayPin.assign(lane->arrayPin.size(), Handle<ZorvoPin>());
    // Index and pin number differ by one: spot index 4 makes pin 5, weighed by entry 4. A pin that
    // could not be made leaves an empty handle, which CountTotal still includes.
    for (size_t i = 0; i < lane->arrayPin.size(); ++i)
    {
        ZorvoPin* pin = MakePin(pinId, lane->arrayPin[i].Get(), static_cast<int>(i) + 1);
        arrayPin[i] = pin;
        if (pin && weights && i < weights->size())
            if (Rigidbody* body = pin->GetRigidbody())
                body->SetMass((*weights)[i]);
    }
    StandNewRack();
}

// A new rack stands on its spots: each pin sleeps once its first step has found the deck under it,
// instead of the whole rack waiting out the sleep delay awake (a new pin is made moving).
void ZorvoPinManager::StandNewRack()
{
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get(); p && p->GetRigidbody())
            p->GetRigidbody()->Body().SleepAfterNextStep();
}

void ZorvoPinManager::SetupPinSpareMode(const std::vector<int>& listPinPos)
{
    isPinCleared = false;
    const ZorvoLaneInfo* lane = GetSceneObject().GetComponent<ZorvoLaneInfo>();
    arrayPin.assign(listPinPos.size(), Handle<ZorvoPin>());
    if (!lane)
        return;
    // The spare rack uses table 0 and the default pin model, whatever the tour or the equipped
    // pin.
    const std::vector<float>* weights = ZorvoConfig::GAME().PinWeights(0);
    const bool useWeights = weights && weights->size() == kRackSize;
    // For the list {7, 10}, arrayPin[0] is pin 7 with the first mass and arrayPin[1] is pin 10
    // with the second. A spot number off the lane is skipped but its place stays as an empty
    // handle, so later pins keep their list position.
    for (size_t k = 0; k < listPinPos.size(); ++k)
    {
        const int spot = listPinPos[k];
        if (spot < 1 || spot > static_cast<int>(lane->arrayPin.size()))
        {
            log::Warn("pins: spare spot {} is not on the lane", spot);
            continue;
        }
        ZorvoPin* pin =
            MakePin(MyGlobals::DefaultPinID, lane->arrayPin[static_cast<size_t>(spot - 1)].Get(), spot);
        arrayPin[k] = pin;
        // By list position, not by spot: the table's first entries weigh the spare pins.
        if (pin && useWeights && k < kRackSize)
            if (Rigidbody* body = pin->GetRigidbody())
                body->SetMass((*weights)[k]);
    }
    StandNewRack();
}

void ZorvoPinManager::ClearPin()
{
    if (isPinCleared)
        return;
    isPinCleared = true;
    // Must be reset together with listDeadPin, since CountDeadFromRoll subtracts one from the
    // other: an old 6 against an empty list would give -6. The touched pins are not part of this;
    // ClearHit empties them.
    countAlreadyDead = 0;
    m_iCountPinHitForSound = 0;
    listDeadPin.clear();
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get())
            SceneObject::Destroy(&p->GetSceneObject());
    arrayPin.clear();
}

// Dead pins stay in both lists; only countAlreadyDead moves. After a first roll with 7 dead it is
// 7 and CountDeadFromRoll gives 0; two more falling make 9 - 7 = 2. Every dead pin in the rack
// adds one, hidden already or not, so the sum holds for one call per rack.
void ZorvoPinManager::DeactiveDeadPin()
{
    m_iCountPinHitForSound = 0;
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get(); p && Contains(listDeadPin, p))
        {
            p->GetSceneObject().SetActive(false);
            ++countAlreadyDead;
        }
}

void ZorvoPinManager::CompleteDeadPin()
{
    // The limit itself still stands: 10 degrees is alive, 10.5 is dead. Pins already listed from
    // the pit are skipped, which keeps the list free of duplicates and the counts right.
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get(); p && !Contains(listDeadPin, p) && p->TiltDegrees() > kDeadTiltDegrees)
            listDeadPin.emplace_back(p);
}

// ---- counts -----------------------------------------------------------------------------------

ZorvoPin* ZorvoPinManager::GetPin(int aIndex) const
{
    // Null for an index out of range and also for a place whose pin was never made, so callers
    // must test the result.
    return aIndex >= 0 && aIndex < CountTotal() ? arrayPin[static_cast<size_t>(aIndex)].Get() : nullptr;
}

int ZorvoPinManager::CountDeadAll() const
{
    // The flag changes the totals only: CountRemained becomes 0, while CountDeadFromRoll,
    // GetDeadPinNumberList and GetRemained still go by the real dead list.
    return forceToClearAll ? CountTotal() : static_cast<int>(listDeadPin.size());
}

// Numbers come in the order the pins died, not sorted. A pin object that is gone is left out, so
// the result can be shorter than the dead list.
std::vector<int> ZorvoPinManager::GetDeadPinNumberList() const
{
    std::vector<int> numbers;
    for (const Handle<ZorvoPin>& pin : listDeadPin)
        if (const ZorvoPin* p = pin.Get())
            numbers.push_back(p->pinNo);
    return numbers;
}

std::vector<int> ZorvoPinManager::GetRemained() const
{
    std::vector<int> numbers;
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (const ZorvoPin* p = pin.Get(); p && !Contains(listDeadPin, p))
            numbers.push_back(p->pinNo);
    return numbers;
}

int ZorvoPinManager::CountSleepingPin() const
{
    int count = 0;
    for (const Handle<ZorvoPin>& pin : arrayPin)
    {
        const ZorvoPin* p = pin.Get();
        if (!p)
            continue;
        Rigidbody* body = p->GetRigidbody();
        // A dead pin counts as sleeping whatever its body does, so one still rolling in the pit
        // does not hold up a wait for rest. Six asleep, three dead and one moving give 9.
        if (Contains(listDeadPin, p) || (body && body->Body().IsSleeping()))
            ++count;
    }
    return count;
}

// ---- colliders and drag -----------------------------------------------------------------------

void ZorvoPinManager::EnablePinCollider(bool inEnable)
{
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get())
        {
            p->EnableCollide(inEnable);
            p->SetKinematic(!inEnable);
            // A standing pin waits asleep until something touches it (the ball or a pin flying at
            // it wakes it), so a rack at rest costs nothing until the ball arrives.
            if (Rigidbody* body = p->GetRigidbody(); inEnable && body)
                body->Body().SleepAfterNextStep();
        }
}

void ZorvoPinManager::EnablePinColliderSim(bool inEnable)
{
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get())
            p->EnableSimCollider(inEnable);
}

void ZorvoPinManager::RestorePhysicsDrag()
{
    // Sets the drag outright, which undoes whatever AddPhysicsDrag has piled up.
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get(); p && p->GetRigidbody())
            p->GetRigidbody()->SetLinearDrag(kRestDrag);
}

void ZorvoPinManager::AddPhysicsDrag(float inValue)
{
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get(); p && p->GetRigidbody())
        {
            Rigidbody* body = p->GetRigidbody();
            // Builds on the current value, so calls add up: from 1.0, adding 0.5 twice gives 2.0.
            body->SetLinearDrag(body->Body().LinearDrag() + inValue);
        }
}

void ZorvoPinManager::RoundFloatRigidbody()
{
    // Hidden pins are left out; their bodies are not rounded.
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get(); p && p->GetSceneObject().ActiveInHierarchy() && p->GetRigidbody())
            WyUtil::RoundFloatRigidbody(p->GetRigidbody()->Body());
}

// ---- the server's standing pins ---------------------------------------------------------------

void ZorvoPinManager::SetRemainedFromServer(int frame, const std::vector<int>& listRemained)
{
    // One list is held at a time; a newer frame replaces the older one even if that was never
    // applied.
    remainedReceiveFrame = frame;
    listRemainedFromServer = listRemained;
}

std::optional<std::vector<int>> ZorvoPinManager::GetRemainedFromServer(int frame) const
{
    // No value means that the held list belongs to another frame, which differs from an empty
    // list.
    if (frame != remainedReceiveFrame)
        return std::nullopt;
    return listRemainedFromServer;
}

void ZorvoPinManager::ResetupRemainedFromServer(int frame)
{
    // An empty list is taken as nothing received, and the pins stay as they are. With {7, 10},
    // every pin goes back to its spot, pins 7 and 10 are shown and the rest hidden. The dead list
    // is not changed here.
    if (frame == remainedReceiveFrame && !listRemainedFromServer.empty())
        for (const Handle<ZorvoPin>& pin : arrayPin)
            if (ZorvoPin* p = pin.Get())
            {
                SceneObject& object = p->GetSceneObject();
                // A hidden pin's body was held with the speed it had when it was hidden; back on
                // its spot it must not bring that speed along.
                if (!object.ActiveSelf())
                    p->ResetRigidbody();
                // Local zero is the spot itself, on the understanding that the factory makes the
                // pin under its spot object.
                object.GetTransform().SetLocalPosition(glm::vec3(0.0f));
                object.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                const bool standing = std::find(listRemainedFromServer.begin(), listRemainedFromServer.end(),
                                                p->pinNo) != listRemainedFromServer.end();
                object.SetActive(standing);
            }
    // Emptied whether it was used or not, so a list is applied once at most. The frame number
    // stays, and asking for that frame afterwards yields an empty list.
    listRemainedFromServer.clear();
}

// ---- bus --------------------------------------------------------------------------------------

void ZorvoPinManager::EVENT_HIT_BASEMENT_PIN(ZorvoPin* inPin)
{
    // A second report for the same pin must not add it again, as CountDeadAll is simply the size
    // of this list.
    if (inPin && !Contains(listDeadPin, inPin))
        listDeadPin.emplace_back(inPin);
}

void ZorvoPinManager::EVENT_HIT_PIN(ZorvoPin* inPin)
{
    // Each number is kept once, so the size is the number of different pins touched. ZorvoPin
    // relies on that to count ball contacts only while it is 1.
    if (inPin && std::find(listHittedPin.begin(), listHittedPin.end(), inPin->pinNo) == listHittedPin.end())
        listHittedPin.push_back(inPin->pinNo);
}

void ZorvoPinManager::EVENT_INCREASE_HIT_PIN_COUNT()
{
    ++m_iCountPinHitForSound;
}

void ZorvoPinManager::EVENT_PIN_SENSOR_TRIGGER_EXIT(ZorvoPinSensorKind, ZorvoPin*) {}

void ZorvoPinManager::PlayPinSound(float power, int hitCount)
{
    if (pinSoundPlayer)
        pinSoundPlayer(power, hitCount);
    else
        m_listPinSoundPlayed.emplace_back(power, hitCount);
}

// Plays twice: at once for a single contact, then again after the gathering time with the full
// count. The previous wait is stopped first, or two gathered sounds would play.
void ZorvoPinManager::EVENT_CHECK_HIT_PIN_COUNT(float fDragRatio)
{
    PlayPinSound(fDragRatio, 1);
    StopRoutine(m_gatherRoutine);
    m_gatherRoutine = StartRoutine(RoutineGatherPinSound(fDragRatio), "RoutineGatherPinSound");
}

Routine ZorvoPinManager::RoutineGatherPinSound(float fDragRatio)
{
    const ZorvoSOGameConfig& config = ZorvoConfig::GAME();
    // A limit belongs to the faster band: if the limits were 0.3 and 0.6, a power of 0.3 would
    // take the middle time and 0.6 the fast one.
    const float wait = fDragRatio < config.fStandardSpeed_Slow     ? config.fTimeGatherCollisionInfo_Slow
                       : fDragRatio < config.fStandardSpeed_Middle ? config.fTimeGatherCollisionInfo_Middle
                                                                   : config.fTimeGatherCollisionInfo_Fast;
    co_await WaitSeconds{wait};
    // Read after the wait, so contacts made meanwhile are included. The count is not reset here;
    // DeactiveDeadPin and ClearPin do that.
    PlayPinSound(fDragRatio, m_iCountPinHitForSound);
}

void ZorvoPinManager::Update()
{
#ifdef ZORVO_DEVELOPER
    // F1: the same push as the cheat panel, without telling the server.
    if (const input::Input* keys = input::Input::Current(); keys && keys->GetKeyUp(input::Key::F1))
        PushPins();
#endif
}

#ifdef ZORVO_DEVELOPER
void ZorvoPinManager::PushPins()
{
    // The force is the same for each body, so lighter pins gain more speed: 800 N on 1.5 kg is
    // about 533 m/s².
    for (const Handle<ZorvoPin>& pin : arrayPin)
        if (ZorvoPin* p = pin.Get(); p && p->GetRigidbody())
            p->GetRigidbody()->Body().AddForce(glm::vec3(0.0f, 0.0f, kCheatForce), ForceMode::Force);
}

void ZorvoPinManager::EVENT_INGAME_PIN_ADDFORCE()
{
    PushPins();
    if (isMultiPlay && isMultiPlay())
        WyEventListener::Broadcast("EVENT_NET_SEND_NT_GAME_ACTION_CHEAT");
}
#endif
} // namespace zorvo
