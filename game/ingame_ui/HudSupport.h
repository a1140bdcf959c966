#pragma once
// Small helpers the in-game screens share: texts by string-table id with a fallback for runs
// without the string table, the phone's vibration (a hook: the desktop has none, so the default
// only counts and logs), and the running lane's mode queries, each false without a lane. Main
// thread only.

#include <functional>
#include <string>

namespace zorvo
{
class ZorvoLaneMaster;

namespace hud
{
// The string table's text of id; fallback when there is no table or the text is empty.
std::string Text(int id, const std::string& fallback);

// The lane master of the running game, or null.
ZorvoLaneMaster* Lane();
bool IsTrain();
bool IsSpareMode();
bool IsStrikeMode();
bool IsMultiPlaySingle();
bool IsPVPOrDeathMatch();
bool IsDeathMatch();
bool IsMultiPlay();
// The frames of the running game (0 without a lane).
int TotalFrame();
// The selected stage's seconds per turn (the stage table's TURN_TIME; 0 when unknown).
float StageTurnTime();
} // namespace hud

// The phone's vibration. Vibrate() runs the handler (none on the desktop: a log line) and counts.
struct PhoneVibration
{
    static inline std::function<void()> handler;
    static inline int count = 0;
    static void Vibrate();
};
} // namespace zorvo
