#pragma once
// Base of every behaviour written as a state machine: a component whose state is a value of an
// enumeration T and whose behaviour in each state is a routine named "<MEMBER>_STATE".
//
// Declare the enumeration with ZORVO_ENUM (engine/core/Enum.h) so its member names are known; since a
// class cannot name its own nested type in its base list, the enumeration is declared beside the
// class and aliased inside it:
//
//   ZORVO_ENUM(ZorvoBallState, END)
//   class ZorvoBall : public WyState<ZorvoBallState> { public: using State = ZorvoBallState; ... };
//
// Drive a machine the way the game does: SetNextState(initial) then NextState() when it starts; after
// that only SetNextState(next), and let the running routine hand over at its next check by calling
// NextState() as its last action. NextState() never stops a running routine.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "game/core/LogMgr.h"
#include "game/core/WiringNotes.h"

#include <string>

namespace zorvo
{
template <class T> class WyState : public Component
{
    ZORVO_CLASS(WyState, Component)

public:
    T m_State{};     // current state; starts as the zero member
    T m_PrevState{}; // the state before the last SetNextState
    bool enableLog = false;
    std::string startedMethod; // the routine most recently started by an override of NextState

    // The State property: reads and writes m_State without touching m_PrevState.
    T GetStateProperty() const { return m_State; }
    void SetState(T state) { m_State = state; }
    T PrevState() const { return m_PrevState; }

    virtual void InitState(T state)
    {
        SetNextState(state);
        NextState();
    }
    virtual void SetNextState(T state)
    {
        if (enableLog)
            LogMgr::Instance().LogFormat("{}: {} -> {}", GetClass().GetName(), EnumName(m_State),
                                         EnumName(state));
        m_PrevState = m_State;
        m_State = state;
    }
    virtual void Goto(T state) { InitState(state); }
    virtual T GetState() const { return m_State; }
    // Stops every routine of this component started under the current state's routine name.
    virtual void StopState() { StopRoutine(RoutineName(m_State)); }
    // Starts the current state's routine, if the class (or a base) has one. A state with none is
    // noted for the wiring report (and logged once in a developer build).
    virtual void NextState()
    {
        const std::string name = RoutineName(m_State);
        if (HasRoutine(name))
            StartRoutine(std::string_view(name));
        else
            wiring::NoteStateWithoutRoutine(GetClass().GetName(), name);
    }

    static std::string RoutineName(T state) { return std::string(EnumName(state)) + "_STATE"; }
};

template <class T> const ClassInfo& WyState<T>::StaticClass()
{
    static const ClassInfo info("WyState", &Component::StaticClass(), {}, {});
    return info;
}
} // namespace zorvo
