#pragma once
// Runs one lifecycle callback of a component so that an exception ends that callback only: it is
// logged with the callback's name and the object's, and the caller goes on with the next component.

#include <exception>

namespace zorvo
{
class Component;

namespace detail
{
void LogCallbackException(const Component& c, const char* what, const char* message);
} // namespace detail

template <class F> void Guarded(const Component& c, const char* what, F&& f)
{
    try
    {
        f();
    }
    catch (const std::exception& e)
    {
        detail::LogCallbackException(c, what, e.what());
    }
    catch (...)
    {
        detail::LogCallbackException(c, what, "an exception of unknown type");
    }
}
} // namespace zorvo
