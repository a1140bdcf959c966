#pragma once
// Records the bus events the match tests look at, with the game time they came at.

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace zorvo::test
{
class MatchRecorder : public Component
{
    ZORVO_CLASS(MatchRecorder, Component)

public:
    struct Entry
    {
        std::string name;
        std::string args;
        float time;
    };
    std::vector<Entry> entries;

    // Makes one on a new object and registers it on the bus.
    static MatchRecorder* Make();
    int Count(const std::string& name, const std::string& args = "*") const;
    float TimeOf(const std::string& name, int nth = 0) const; // -1 when absent

    void EVENT_UI_STATE(int state) { Add("EVENT_UI_STATE", std::to_string(state)); }
    void EVENT_GOTO_IDLE() { Add("EVENT_GOTO_IDLE", ""); }
    void EVENT_LOAD_CLUB_DONE() { Add("EVENT_LOAD_CLUB_DONE", ""); }
    void EVENT_LOADING_PROGRESS(float p) { Add("EVENT_LOADING_PROGRESS", std::to_string(p)); }
    void EVENT_UI_INCREASE_TOTAL_POINT(bool local, int points)
    {
        Add("EVENT_UI_INCREASE_TOTAL_POINT", std::to_string(local) + "," + std::to_string(points));
    }
    void EVENT_UI_REFRESH_TOTAL_POINT() { Add("EVENT_UI_REFRESH_TOTAL_POINT", ""); }
    void EVENT_CHECK_HIT_PIN_COUNT(float power) { Add("EVENT_CHECK_HIT_PIN_COUNT", std::to_string(power)); }
    void EVENT_ARROW_DIRECTION_EXACT() { Add("EVENT_ARROW_DIRECTION_EXACT", ""); }

private:
    void Add(const std::string& name, const std::string& args);
};
} // namespace zorvo::test
