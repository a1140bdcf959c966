/*
 * Keeps the bus events the match tests ask about, each as a name, its arguments as text and the
 * game time. Make puts a recorder on the bus, the handlers pass what they receive to Add, and
 * Count and TimeOf search the list afterwards. Events raised before Make are not in it.
 */
#include "tests/game/match/MatchRecorder.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"

namespace zorvo::test
{
// clang-format off
ZORVO_CLASS_INFO(MatchRecorder,
    ZORVO_HANDLER(EVENT_UI_STATE)
    ZORVO_HANDLER(EVENT_GOTO_IDLE)
    ZORVO_HANDLER(EVENT_LOAD_CLUB_DONE)
    ZORVO_HANDLER(EVENT_LOADING_PROGRESS)
    ZORVO_HANDLER(EVENT_UI_INCREASE_TOTAL_POINT)
    ZORVO_HANDLER(EVENT_UI_REFRESH_TOTAL_POINT)
    ZORVO_HANDLER(EVENT_CHECK_HIT_PIN_COUNT)
    ZORVO_HANDLER(EVENT_ARROW_DIRECTION_EXACT))
// clang-format on

MatchRecorder* MatchRecorder::Make()
{
    auto* r = SceneObject::Create("Recorder")->AddComponent<MatchRecorder>();
    WyEventListener::AddListener(StaticClass(), r, "EVENT_");
    return r;
}

void MatchRecorder::Add(const std::string& name, const std::string& args)
{
    entries.push_back({name, args, Runtime::Current().GetClock().GetTime()});
}

int MatchRecorder::Count(const std::string& name, const std::string& args) const
{
    int n = 0;
    for (const auto& e : entries)
        n += e.name == name && (args == "*" || e.args == args) ? 1 : 0;
    return n;
}

float MatchRecorder::TimeOf(const std::string& name, int nth) const
{
    // nth counts from zero and goes down only on entries whose name matches, because the name is
    // tested first.
    for (const auto& e : entries)
        if (e.name == name && nth-- == 0)
            return e.time;
    return -1.0f;
}
} // namespace zorvo::test
