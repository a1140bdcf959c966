#pragma once
// The content check behind `zorvo --check-data`. Reads every client table, server fixture and tuning
// asset through the game's asset roots (platform::Assets, so `--assets DIR` comes first), runs each
// file's own checks while loading, then the references between files and to what the game packages:
//
//   - texts: every text id a table or fixture names has an English text; no English cell is empty;
//     every text that uses braces is a well-formed composite format ("{0:n0" is not);
//   - stages: oil-zone kinds exist on the lane, scenes are ones the game builds, music names resolve
//     to packaged clips ("NONE" is silence), and the stake of each tour (its first row's bet) is set;
//   - balls: each ball's levels run from 1 without gaps;
//   - shop offers of balls, pins and bags name rows of those tables; league rewards name bags;
//   - forbidden words hold no upper-case letters.
//
// Every problem goes to the issue log with file, line and field. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
class DataIssueLog;
class ZorvoTableManager;
struct ServerTables;

// What the layers above the data know and the check compares names against.
struct ContentCatalog
{
    std::vector<std::string> sceneNames; // the scenes the game registers; empty: scenes not checked
    int oilPatternCount = 0;             // oil kinds 1 .. count - 1 exist; 0: kinds not checked
    // Whether a ball (pin set) of the tables has its look, by its picture name; unset: not checked.
    std::function<bool(const std::string&)> hasBallLook;
    std::function<bool(const std::string&)> hasPinLook;
};

struct ContentSummary
{
    size_t texts = 0, stages = 0, balls = 0, offers = 0;
    int tuningFiles = 0;
};

// Loads everything from the asset roots and runs every check.
ContentSummary CheckContent(const ContentCatalog& catalog, DataIssueLog& issues);

// The checks between files, on tables already loaded (tests use them on their own fixtures).
void CheckTableTexts(const ZorvoTableManager& tables, DataIssueLog& issues);
void CheckContentReferences(const ZorvoTableManager& tables, const ServerTables& server,
                            const ContentCatalog& catalog, DataIssueLog& issues);
} // namespace zorvo
