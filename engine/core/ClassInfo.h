#pragma once
// Method tables: what a component class offers to be called by name.
//
// The bus calls event handlers by name with a list of dynamically typed values, and state machines
// start routines by name. C++ has no reflection, so each class lists these methods once, in its .cpp:
//
//   // Foo.h, inside the class body:
//   ZORVO_CLASS(Foo, Bar)
//   // Foo.cpp:
//   ZORVO_CLASS_INFO(Foo, ZORVO_HANDLER(EVENT_UI_STATE) ZORVO_ROUTINE(IDLE_STATE))
//
// A handler is a member function returning void; its parameters are checked against the values at
// each call (engine/core/Value.h says which value reaches which parameter). A routine is a member
// function without parameters returning Routine. ZORVO_PRIVATE_HANDLER marks a handler that only its
// own class and the class directly derived from it see; every other entry is inherited by all
// subclasses. Tables are built once, on first use, and never change.

#include "engine/core/Routine.h"
#include "engine/core/Value.h"

#include <cstring>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvo
{
class Object;

enum class InvokeResult
{
    Called,
    Mismatch // the arguments do not fit the parameters in number or type; nothing was called
};

using InvokeFn = InvokeResult (*)(Object& self, std::span<const Value> args);
using RoutineFn = Routine (*)(Object& self);

struct HandlerEntry
{
    std::string_view name;
    InvokeFn invoke = nullptr;
    bool isPrivate = false;
    int arity = 0;
};

struct RoutineEntry
{
    std::string_view name;
    RoutineFn make = nullptr;
};

class ClassInfo
{
public:
    ClassInfo(std::string_view name, const ClassInfo* base, std::vector<HandlerEntry> handlers,
              std::vector<RoutineEntry> routines)
        : m_name(name), m_base(base), m_handlers(std::move(handlers)), m_routines(std::move(routines))
    {
    }

    std::string_view GetName() const { return m_name; }
    const ClassInfo* GetBase() const { return m_base; }
    std::span<const HandlerEntry> OwnHandlers() const { return m_handlers; }
    std::span<const RoutineEntry> OwnRoutines() const { return m_routines; }

    // The handler as seen by this class: its own, then every non-private one of its bases.
    const HandlerEntry* FindHandler(std::string_view name) const;
    // Own handlers (private ones included), or nullptr.
    const HandlerEntry* FindOwnHandler(std::string_view name) const;
    // The routine by name on this class, then its bases.
    const RoutineEntry* FindRoutine(std::string_view name) const;
    bool IsSameOrDerivedFrom(const ClassInfo& other) const;

private:
    std::string_view m_name;
    const ClassInfo* m_base;
    std::vector<HandlerEntry> m_handlers;
    std::vector<RoutineEntry> m_routines;
};

namespace detail
{
template <class F> struct MemberFnTraits;
template <class C, class... A> struct MemberFnTraits<void (C::*)(A...)>
{
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
};

template <auto M> InvokeResult InvokeMember(Object& self, std::span<const Value> args)
{
    using Tr = MemberFnTraits<decltype(M)>;
    using C = typename Tr::Class;
    return [&]<size_t... I>(std::index_sequence<I...>)
    {
        if (args.size() != sizeof...(I))
            return InvokeResult::Mismatch;
        if (!(ValueFits<std::tuple_element_t<I, typename Tr::Args>>(args[I]) && ...))
            return InvokeResult::Mismatch;
        (static_cast<C&>(self).*M)(ValueAs<std::tuple_element_t<I, typename Tr::Args>>(args[I])...);
        return InvokeResult::Called;
    }
    (std::make_index_sequence<Tr::arity>{});
}

template <class C, auto M> Routine MakeMemberRoutine(Object& self)
{
    return (static_cast<C&>(self).*M)();
}
} // namespace detail

template <class C> class ClassInfoBuilder
{
public:
    ClassInfoBuilder(std::string_view name, const ClassInfo* base) : m_name(name), m_base(base) {}

    template <auto M> ClassInfoBuilder& Handler(std::string_view name, bool isPrivate = false)
    {
        m_handlers.push_back({name, &detail::InvokeMember<M>, isPrivate,
                              static_cast<int>(detail::MemberFnTraits<decltype(M)>::arity)});
        return *this;
    }
    template <auto M> ClassInfoBuilder& RoutineMethod(std::string_view name)
    {
        m_routines.push_back({name, &detail::MakeMemberRoutine<C, M>});
        return *this;
    }
    ClassInfo Build() { return ClassInfo(m_name, m_base, std::move(m_handlers), std::move(m_routines)); }

private:
    std::string_view m_name;
    const ClassInfo* m_base;
    std::vector<HandlerEntry> m_handlers;
    std::vector<RoutineEntry> m_routines;
};
} // namespace zorvo

// Inside a class body: declares the class's table. Leaves the access at private.
#define ZORVO_CLASS(Class, Base)                                                                             \
public:                                                                                                      \
    using Super = Base;                                                                                      \
    using ThisClass = Class;                                                                                 \
    static const ::zorvo::ClassInfo& StaticClass();                                                          \
    const ::zorvo::ClassInfo& GetClass() const override                                                      \
    {                                                                                                        \
        return StaticClass();                                                                                \
    }                                                                                                        \
                                                                                                             \
private:

// In the class's .cpp (or inline in the header for templates, with `inline` before it).
#define ZORVO_CLASS_INFO(Class, ...)                                                                         \
    const ::zorvo::ClassInfo& Class::StaticClass()                                                           \
    {                                                                                                        \
        using ThisClass = Class;                                                                             \
        static const ::zorvo::ClassInfo info =                                                               \
            ::zorvo::ClassInfoBuilder<ThisClass>(#Class, &ThisClass::Super::StaticClass())                   \
                __VA_ARGS__.Build();                                                                         \
        return info;                                                                                         \
    }

#define ZORVO_HANDLER(name) .Handler<&ThisClass::name>(#name)
#define ZORVO_PRIVATE_HANDLER(name) .Handler<&ThisClass::name>(#name, true)
#define ZORVO_ROUTINE(name) .RoutineMethod<&ThisClass::name>(#name)
