#pragma once
// The one wiring file: every static hook through which a lower folder calls up the stack is filled
// here, once, by the host at start (FillHooks), and listed here whether it is filled or not
// (AllHooks). A hook that later screens (lobby, shop, tutorial, notices, sign-in) will fill stays
// empty until they exist and says so in its note; an empty hook does nothing where it is called.
//
// A developer build checks the wiring at start and at the end of a run (WiringReport): the hooks
// still empty, the bus names raised with no listener and the states entered with no routine of
// their name (the last two as noted so far by game/core/WiringNotes.h).
#include <string>
#include <vector>

namespace zorvo::wiring
{
struct Hook
{
    const char* name;  // as the code writes it
    bool (*isSet)();   // whether it is filled now
    const char* notes; // who fills it, or what later work will
};

// Fills every hook the built game has. Idempotent.
void FillHooks();

// Every static hook of the game, filled or not.
const std::vector<Hook>& AllHooks();

struct Report
{
    std::vector<std::string> emptyHooks; // "name: notes"
    std::vector<std::string> unheardBusNames;
    std::vector<std::string> statesWithoutRoutine;
};

// The report over hooks (AllHooks() by default) and the notes taken so far.
Report MakeReport(const std::vector<Hook>& hooks = AllHooks());

// The report as log lines, one heading per part; parts with nothing to say are left out.
std::vector<std::string> FormatReport(const Report& report);

// Logs the report (developer builds; nothing otherwise).
void LogReport(const char* when);
} // namespace zorvo::wiring
