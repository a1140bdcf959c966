/*
 * Passes the event name and arguments on to the bus.
 */
#include "game/data/DataEvents.h"

#include "game/core/WyEventListener.h"

namespace zorvo
{
void RaiseDataEvent(std::string_view name, const ValueList& args)
{
    WyEventListener::Broadcast(name, args);
}
} // namespace zorvo
