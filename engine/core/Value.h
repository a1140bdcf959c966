#pragma once
// A dynamically typed value: what travels in the argument list of a bus event and of a call by name.
//
// Kinds: null, bool, integer (held as int64), float, double, string, enumeration (its type and its
// integer value) and object (any other C++ value: a record, a vector, a pointer; held in std::any).
//
// How a value reaches a parameter of a handler (ValueFits / ValueAs), written once here:
//  - bool        -> bool only.
//  - integer     -> any integer parameter whose range holds the value; any enumeration parameter
//                   (as its underlying value, the way a boxed number reaches an enum parameter);
//                   float and double parameters (widening).
//  - enumeration -> a parameter of the same enumeration type; any integer parameter whose range
//                   holds the underlying value; never another enumeration type.
//  - float       -> float and double parameters. double -> double parameters only (no silent
//                   narrowing).
//  - string      -> std::string, const std::string& and std::string_view parameters.
//  - null        -> string parameters (as ""), pointer parameters (as nullptr), Value parameters.
//  - object      -> a parameter of type T (by value or const T&) when it holds a T, a T* that is not
//                   null, or a std::shared_ptr<T> that is not null; a T* parameter when it holds a T*,
//                   a shared_ptr<T> or a T. A pointer to an engine object (a component, a scene object)
//                   also reaches a parameter of any of its base classes, as a reflective call would.
//  - a `const Value&` parameter takes anything as it is.
// Anything else does not fit, and the handler is skipped for that call.

#include "engine/core/Object.h"

#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace zorvo
{
class Value
{
public:
    enum class Kind
    {
        Null,
        Bool,
        Int,
        Float,
        Double,
        String,
        Enum,
        Object
    };

    struct EnumBox
    {
        std::type_index type;
        int64_t value;
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_data(b) {}
    Value(const char* s) : m_data(std::string(s ? s : "")) {}
    Value(std::string s) : m_data(std::move(s)) {}
    Value(std::string_view s) : m_data(std::string(s)) {}
    Value(float f) : m_data(f) {}
    Value(double d) : m_data(d) {}

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T i) : m_data(static_cast<int64_t>(i))
    {
    }

    template <class T>
    requires std::is_enum_v<T> Value(T e) : m_data(EnumBox{typeid(T), static_cast<int64_t>(e)}) {}

    // Anything else is held as an object.
    template <class T>
    requires(!std::is_arithmetic_v<std::decay_t<T>> && !std::is_enum_v<std::decay_t<T>> &&
             !std::is_same_v<std::decay_t<T>, Value> && !std::is_convertible_v<T, std::string_view> &&
             !std::is_same_v<std::decay_t<T>, std::nullptr_t>) Value(T&& object)
        : m_data(std::any(std::forward<T>(object)))
    {
        using D = std::decay_t<T>;
        if constexpr (std::is_pointer_v<D> &&
                      std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
            m_engineObject = const_cast<Object*>(static_cast<const Object*>(std::any_cast<D>(AsObject())));
    }

    Kind GetKind() const { return static_cast<Kind>(m_data.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }

    // Accessors; each is only valid for its kind (AsInt also for Enum). Unchecked on purpose: the
    // bus checks kinds once per argument before it reads them.
    bool AsBool() const { return *std::get_if<bool>(&m_data); }
    int64_t AsInt() const
    {
        const int64_t* i = std::get_if<int64_t>(&m_data);
        return i ? *i : std::get_if<EnumBox>(&m_data)->value;
    }
    float AsFloat() const { return *std::get_if<float>(&m_data); }
    double AsDouble() const { return *std::get_if<double>(&m_data); }
    const std::string& AsString() const { return *std::get_if<std::string>(&m_data); }
    const EnumBox& AsEnum() const { return *std::get_if<EnumBox>(&m_data); }
    const std::any& AsObject() const { return *std::get_if<std::any>(&m_data); }
    // The engine object an object value points at, whatever its static type was; else nullptr.
    Object* AsEngineObject() const { return m_engineObject; }

    // A short description for diagnostics ("int 3", "string", "object Foo").
    std::string Describe() const;

private:
    std::variant<std::monostate, bool, int64_t, float, double, std::string, EnumBox, std::any> m_data;
    Object* m_engineObject = nullptr; // set with a pointer to an engine object, for base-class parameters
};

using ValueList = std::vector<Value>;

namespace detail
{
template <class T> struct IsSharedPtr : std::false_type
{
};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

template <class I> bool IntInRange(int64_t v)
{
    if constexpr (std::is_unsigned_v<I>)
        return v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<I>::max();
    else
        return v >= std::numeric_limits<I>::min() && v <= std::numeric_limits<I>::max();
}

template <class T> const T* ObjectPointer(const Value& v)
{
    const std::any& a = v.AsObject();
    if (const T* v = std::any_cast<T>(&a))
        return v;
    if (const auto* p = std::any_cast<T*>(&a))
        return *p;
    if (const auto* p = std::any_cast<const T*>(&a))
        return *p;
    if (const auto* p = std::any_cast<std::shared_ptr<T>>(&a))
        return p->get();
    if (const auto* p = std::any_cast<std::shared_ptr<const T>>(&a))
        return p->get();
    if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Object, T>)
        if (Object* o = v.AsEngineObject())
            return dynamic_cast<const T*>(o);
    return nullptr;
}
} // namespace detail

// Whether a value reaches a parameter of type P (after removing const and reference).
template <class P> bool ValueFits(const Value& v)
{
    using T = std::remove_cvref_t<P>;
    using K = Value::Kind;
    const K k = v.GetKind();
    if constexpr (std::is_same_v<T, Value>)
        return true;
    else if constexpr (std::is_same_v<T, bool>)
        return k == K::Bool;
    else if constexpr (std::is_enum_v<T>)
        return (k == K::Enum && v.AsEnum().type == typeid(T)) || k == K::Int;
    else if constexpr (std::is_integral_v<T>)
        return (k == K::Int || k == K::Enum) && detail::IntInRange<T>(v.AsInt());
    else if constexpr (std::is_same_v<T, float>)
        return k == K::Float || k == K::Int;
    else if constexpr (std::is_same_v<T, double>)
        return k == K::Double || k == K::Float || k == K::Int;
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>)
        return k == K::String || k == K::Null;
    else if constexpr (std::is_pointer_v<T>)
        return k == K::Null ||
               (k == K::Object && detail::ObjectPointer<std::remove_cv_t<std::remove_pointer_t<T>>>(v));
    else
        return k == K::Object && detail::ObjectPointer<T>(v) != nullptr;
}

// The value as a parameter of type P; only valid when ValueFits<P>(v).
template <class P> decltype(auto) ValueAs(const Value& v)
{
    using T = std::remove_cvref_t<P>;
    using K = Value::Kind;
    if constexpr (std::is_same_v<T, Value>)
        return (v);
    else if constexpr (std::is_same_v<T, bool>)
        return v.AsBool();
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
        return static_cast<T>(v.AsInt());
    else if constexpr (std::is_same_v<T, float>)
        return v.GetKind() == K::Int ? static_cast<float>(v.AsInt()) : v.AsFloat();
    else if constexpr (std::is_same_v<T, double>)
        return v.GetKind() == K::Int     ? static_cast<double>(v.AsInt())
               : v.GetKind() == K::Float ? static_cast<double>(v.AsFloat())
                                         : v.AsDouble();
    else if constexpr (std::is_same_v<T, std::string>)
    {
        static const std::string empty;
        return v.GetKind() == K::Null ? (empty) : v.AsString();
    }
    else if constexpr (std::is_same_v<T, std::string_view>)
        return v.GetKind() == K::Null ? std::string_view() : std::string_view(v.AsString());
    else if constexpr (std::is_pointer_v<T>)
        return v.GetKind() == K::Null
                   ? static_cast<T>(nullptr)
                   : const_cast<T>(detail::ObjectPointer<std::remove_cv_t<std::remove_pointer_t<T>>>(v));
    else
        return *detail::ObjectPointer<T>(v);
}
} // namespace zorvo
