#include "game/ingame_ui/ZorvoUIPlayPinState.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/lane/ZorvoPin.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoUIPlayPinState,
    ZORVO_HANDLER(EVENT_FRONT_DISPLAY_RESET)
    ZORVO_HANDLER(EVENT_FRONT_DISPLAY_NEXT_ROLL)
    ZORVO_HANDLER(EVENT_THROW_RESULT)
    ZORVO_HANDLER(UI_EVENT_PIN_NAVI_HIGHLIGHT_ON)
    ZORVO_HANDLER(UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF)
    ZORVO_ROUTINE(IDLE_STATE)
    ZORVO_ROUTINE(RESET_STATE)
    ZORVO_ROUTINE(PIN_STATE_STATE)
    ZORVO_ROUTINE(SPARE_STATE)
    ZORVO_ROUTINE(STRIKE_STATE)
    ZORVO_ROUTINE(DOUBLE_STATE)
    ZORVO_ROUTINE(TURKEY_STATE)
    ZORVO_ROUTINE(GUTTER_STATE)
)
// clang-format on

void ZorvoUIPlayPinState::Show(const std::vector<Handle<SceneObject>>& icons, int index, bool on)
{
    if (index < 0 || index >= static_cast<int>(icons.size()))
        return;
    if (SceneObject* o = icons[static_cast<size_t>(index)].Get())
        o->SetActive(on);
}

bool ZorvoUIPlayPinState::IsPinShown(int pinNo) const
{
    const int i = pinNo - 1;
    if (i < 0 || i >= static_cast<int>(arrayPinState.size()))
        return false;
    const SceneObject* o = arrayPinState[static_cast<size_t>(i)].Get();
    return o && o->ActiveSelf();
}

bool ZorvoUIPlayPinState::IsHighlightShown(int pinNo) const
{
    const int i = pinNo - 1;
    if (i < 0 || i >= static_cast<int>(arrayPinHitSim.size()))
        return false;
    const SceneObject* o = arrayPinHitSim[static_cast<size_t>(i)].Get();
    return o && o->ActiveSelf();
}

void ZorvoUIPlayPinState::HideAll()
{
    for (int i = 0; i < static_cast<int>(arrayPinState.size()); ++i)
        Show(arrayPinState, i, false);
    UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF();
}

void ZorvoUIPlayPinState::OnEnable()
{
    StopAllRoutines();
    HideAll();
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    WyEventListener::AddListener("UI_EVENT_PIN_NAVI_HIGHLIGHT_ON", this);
    WyEventListener::AddListener("UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF", this);
    SetNextState(State::IDLE);
    NextState();
}

void ZorvoUIPlayPinState::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    StopAllRoutines();
}

void ZorvoUIPlayPinState::EVENT_FRONT_DISPLAY_RESET()
{
    SetNextState(State::RESET);
}

void ZorvoUIPlayPinState::EVENT_FRONT_DISPLAY_NEXT_ROLL()
{
    SetNextState(State::IDLE);
}

void ZorvoUIPlayPinState::EVENT_THROW_RESULT(ZorvoFrameResult inResult, int strikeAccumulate,
                                             const Value& listDead, int, bool)
{
    listDeadPinNo.clear();
    if (listDead.GetKind() == Value::Kind::Object)
    {
        if (const auto* numbers = detail::ObjectPointer<std::vector<int>>(listDead))
            listDeadPinNo = *numbers;
        else if (const auto* pins = detail::ObjectPointer<std::vector<ZorvoPin*>>(listDead))
            for (const ZorvoPin* pin : *pins)
                if (pin != nullptr)
                    listDeadPinNo.push_back(pin->pinNo);
    }
    StopRoutine(m_dead);
    if (GetSceneObject().ActiveInHierarchy())
        m_dead = StartRoutine(DeadPins(listDeadPinNo));

    switch (inResult)
    {
    case ZorvoFrameResult::GUTTER:
        SetNextState(State::GUTTER);
        break;
    case ZorvoFrameResult::SPARE:
        SetNextState(State::SPARE);
        break;
    case ZorvoFrameResult::NONE:
        SetNextState(State::PIN_STATE);
        break;
    case ZorvoFrameResult::STRIKE:
        SetNextState(strikeAccumulate == 1   ? State::STRIKE
                     : strikeAccumulate == 2 ? State::DOUBLE
                                             : State::TURKEY);
        break;
    }
}

void ZorvoUIPlayPinState::UI_EVENT_PIN_NAVI_HIGHLIGHT_ON(const std::vector<int>& arrIndex)
{
    UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF();
    for (const int i : arrIndex)
        Show(arrayPinHitSim, i, true);
}

void ZorvoUIPlayPinState::UI_EVENT_PIN_NAVI_HIGHLIGHT_OFF()
{
    for (int i = 0; i < static_cast<int>(arrayPinHitSim.size()); ++i)
        Show(arrayPinHitSim, i, false);
}

Routine ZorvoUIPlayPinState::DeadPins(std::vector<int> pins)
{
    for (const int pinNo : pins)
    {
        if (!IsPinShown(pinNo))
            continue;
        Show(arrayPinState, pinNo - 1, false);
        Show(arrayPinHitSim, pinNo - 1, false);
        co_await WaitSeconds{kDeadPinStep};
    }
}

Routine ZorvoUIPlayPinState::ResetRack()
{
    HideAll();
    co_await WaitSeconds{kRackStep};
    const ZorvoLaneMaster* lane = hud::Lane();
    if (lane && lane->IsSpareMode())
    {
        const std::vector<int> rack = lane->GetSpawnedPinList();
        for (const int pinNo : rack)
        {
            Show(arrayPinState, pinNo - 1, true);
            co_await WaitSeconds{kRackStep};
        }
        co_return;
    }
    for (int i = 0; i < static_cast<int>(arrayPinState.size()); ++i)
    {
        Show(arrayPinState, i, true);
        co_await WaitSeconds{kRackStep};
    }
}

void ZorvoUIPlayPinState::StartReset()
{
    StopRoutine(m_reset);
    m_reset = StartRoutine(ResetRack());
}

Routine ZorvoUIPlayPinState::WaitWhileState(State state)
{
    while (m_State == state)
        co_await NextTick{};
}

Routine ZorvoUIPlayPinState::RedrawThenWait(State state)
{
    StartReset();
    co_await WaitWhileState(state);
    NextState();
}

Routine ZorvoUIPlayPinState::IDLE_STATE()
{
    co_await WaitWhileState(State::IDLE);
    NextState();
}

Routine ZorvoUIPlayPinState::RESET_STATE()
{
    StartReset();
    co_await m_reset;
    SetNextState(State::IDLE);
    NextState();
}

Routine ZorvoUIPlayPinState::PIN_STATE_STATE()
{
    co_await WaitWhileState(State::PIN_STATE);
    NextState();
}

Routine ZorvoUIPlayPinState::GUTTER_STATE()
{
    co_await WaitWhileState(State::GUTTER);
    NextState();
}

Routine ZorvoUIPlayPinState::SPARE_STATE()
{
    return RedrawThenWait(State::SPARE);
}

Routine ZorvoUIPlayPinState::STRIKE_STATE()
{
    return RedrawThenWait(State::STRIKE);
}

Routine ZorvoUIPlayPinState::DOUBLE_STATE()
{
    return RedrawThenWait(State::DOUBLE);
}

Routine ZorvoUIPlayPinState::TURKEY_STATE()
{
    return RedrawThenWait(State::TURKEY);
}
} // namespace zorvo
