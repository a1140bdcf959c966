#pragma once
// What the running game raised or entered that nothing answered: bus names broadcast with no
// listener, and state-machine states entered with no routine of their name. The bus and WyState
// note them here as they happen (each name once); the developer build's wiring report
// (game/host/HookWiring.h) lists them. A developer build also logs each one the first time.
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::wiring
{
void NoteUnheard(std::string_view busName);
void NoteStateWithoutRoutine(std::string_view className, std::string_view routineName);

// Sorted, each once: "EVENT_NAME" and "Class.ROUTINE_STATE".
std::vector<std::string> UnheardBusNames();
std::vector<std::string> StatesWithoutRoutine();

void ClearNotes();
} // namespace zorvo::wiring
