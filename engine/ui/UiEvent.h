#pragma once
// The widgets' events (onClick, onValueChanged...): the engine's callback list.

#include "engine/core/CallbackList.h"

namespace zorvo::ui
{
template <class... Args> using UiEvent = CallbackList<Args...>;
} // namespace zorvo::ui
