/*
 * Collects two sets of names, one of bus events and one of class and routine pairs, which last
 * until ClearNotes empties them. The Note functions feed them through Insert, whose result limits
 * a developer build to one warning per name. The getters return copies in the sets' sorted order.
 */
#include "game/core/WiringNotes.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <set>

namespace zorvo::wiring
{
namespace
{
// Main-thread only, like the bus and the routines that feed them.
std::set<std::string, std::less<>>& Unheard()
{
    static std::set<std::string, std::less<>> names;
    return names;
}

std::set<std::string, std::less<>>& Routineless()
{
    static std::set<std::string, std::less<>> names;
    return names;
}

// Adds name; true when it is new.
bool Insert(std::set<std::string, std::less<>>& names, std::string_view name)
{
    // The transparent comparator lets find take the view directly, so a name already noted costs
    // no new string.
    if (names.find(name) != names.end())
        return false;
    names.emplace(name);
    return true;
}
} // namespace

void NoteUnheard(std::string_view busName)
{
    [[maybe_unused]] const bool added = Insert(Unheard(), busName);
#ifdef ZORVO_DEVELOPER
    if (added)
        log::Warn("bus: '{}' raised with no listener", busName);
#endif
}

void NoteStateWithoutRoutine(std::string_view className, std::string_view routineName)
{
    // The class is part of the name, so the same routine missing in two classes gives two notes.
    [[maybe_unused]] const bool added = Insert(Routineless(), fmt::format("{}.{}", className, routineName));
#ifdef ZORVO_DEVELOPER
    if (added)
        log::Warn("state: {} entered a state with no routine {}", className, routineName);
#endif
}

std::vector<std::string> UnheardBusNames()
{
    return {Unheard().begin(), Unheard().end()};
}

std::vector<std::string> StatesWithoutRoutine()
{
    return {Routineless().begin(), Routineless().end()};
}

void ClearNotes()
{
    Unheard().clear();
    Routineless().clear();
}
} // namespace zorvo::wiring
