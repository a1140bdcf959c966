#pragma once
// Enumerations that know their member names, for state routines looked up by name
// ("<MEMBER>_STATE") and for diagnostics.
//
//   ZORVO_ENUM(Colour, RED, GREEN)              at namespace scope
//   ZORVO_NESTED_ENUM(State, IDLE, RUN, END)    inside a class
//
// Both declare `enum class Name : int { ... }` with the members numbered from 0 in declaration order,
// and make `EnumNames(Name{})` (found by argument-dependent lookup) return the member names. The
// name table is parsed at compile time from the same token list that declares the members, and a
// static_assert checks that it has exactly one name per member.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace zorvo::detail
{
constexpr size_t CountEnumNames(std::string_view list)
{
    size_t n = list.empty() ? 0 : 1;
    for (char c : list)
        if (c == ',')
            ++n;
    return n;
}

constexpr bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

template <size_t N> constexpr std::array<std::string_view, N> SplitEnumNames(std::string_view list)
{
    std::array<std::string_view, N> names{};
    size_t index = 0;
    size_t start = 0;
    for (size_t i = 0; i <= list.size(); ++i)
    {
        if (i == list.size() || list[i] == ',')
        {
            size_t b = start, e = i;
            while (b < e && IsSpace(list[b]))
                ++b;
            while (e > b && IsSpace(list[e - 1]))
                --e;
            names[index++] = list.substr(b, e - b);
            start = i + 1;
        }
    }
    return names;
}
} // namespace zorvo::detail

namespace zorvo
{
// The member name of an enumeration value declared with ZORVO_ENUM, or "" when out of range.
template <class E> std::string_view EnumName(E value)
{
    const auto names = EnumNames(E{});
    const auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : std::string_view();
}

template <class E> size_t EnumCount()
{
    return EnumNames(E{}).size();
}

template <class E> std::optional<E> EnumFromName(std::string_view name)
{
    const auto names = EnumNames(E{});
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<E>(i);
    return std::nullopt;
}
} // namespace zorvo

#define ZORVO_ENUM_BODY_(Name, ...)                                                                          \
    enum class Name : int                                                                                    \
    {                                                                                                        \
        __VA_ARGS__                                                                                          \
    };                                                                                                       \
    struct Name##_Counter_                                                                                   \
    {                                                                                                        \
        enum Members_                                                                                        \
        {                                                                                                    \
            __VA_ARGS__,                                                                                     \
            COUNT_OF_MEMBERS_                                                                                \
        };                                                                                                   \
    };

#define ZORVO_ENUM_NAMES_(Name, ...)                                                                         \
    std::span<const std::string_view> EnumNames(Name)                                                        \
    {                                                                                                        \
        static constexpr auto names =                                                                        \
            ::zorvo::detail::SplitEnumNames<::zorvo::detail::CountEnumNames(#__VA_ARGS__)>(#__VA_ARGS__);    \
        static_assert(names.size() == static_cast<size_t>(Name##_Counter_::COUNT_OF_MEMBERS_),               \
                      "enum name table does not match its members");                                         \
        return names;                                                                                        \
    }

#define ZORVO_ENUM(Name, ...)                                                                                \
    ZORVO_ENUM_BODY_(Name, __VA_ARGS__)                                                                      \
    inline ZORVO_ENUM_NAMES_(Name, __VA_ARGS__)

#define ZORVO_NESTED_ENUM(Name, ...)                                                                         \
    ZORVO_ENUM_BODY_(Name, __VA_ARGS__)                                                                      \
    friend ZORVO_ENUM_NAMES_(Name, __VA_ARGS__)
