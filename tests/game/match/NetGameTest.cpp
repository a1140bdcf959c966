// The server-run games on a headless lane, with a scripted server in the network's place: the
// state events the display follows, the flag waits and their rival notice, the turn clocks, the
// spare challenge's fallback rack and time-out, and games the server ends early.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoPlayerAI.h"
#include "game/match/ZorvoRollRecord.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/match/ScriptedServer.h"
#include "tests/game/match/StateTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvo::test
{
namespace
{
using S = ZorvoLaneMaster::State;
using Flag = ZorvoPvpFlag;
using Mode = ZorvoLaneMode;

std::string Join(const std::vector<std::string>& v, size_t from = 0)
{
    return StateTrace::Join(v, from);
}

// The lane's messages without the pin counts the physics decides: "pins <frame>", "result <whose>".
std::string Outline(const std::vector<std::string>& sent)
{
    std::string s;
    for (const std::string& m : sent)
    {
        std::string shown = m;
        if (m.rfind("pins ", 0) == 0)
            shown = m.substr(0, m.find(' ', 5));
        else if (m.rfind("result ", 0) == 0)
            shown = "result " + m.substr(m.rfind(' ') + 1);
        s += (s.empty() ? "" : ", ") + shown;
    }
    return s;
}

class NetGame : public MatchTest
{
protected:
    void Begin(Mode mode, int frames)
    {
        ZorvoRollRecord::Seed(3);
        ZorvoPlayerAI::Random().seed(3);
        ZorvoLaneMaster::SpareRandom().seed(3);
        trace = StateTrace::Make();
        server = ScriptedServer::Make(lane);
        server->frames = frames;
        server->twoPlayers = mode == Mode::PVP;
        lane->SetTotalFrame(frames);
        lane->PlayMode(mode);
        Step(2);
        WyEventListener::Broadcast("EVENT_LOAD_CLUB_DONE");
    }
    // Runs until the lane holds in END_GAME (the result screen is up) or the limit.
    bool RunToResult(int limit = 40000)
    {
        for (int i = 0; i < limit; ++i)
        {
            Step(1);
            if (lane->GetState() == S::END_GAME && Join(trace->sent).find("ui ") != std::string::npos)
                return true;
        }
        return false;
    }
    StateTrace* trace = nullptr;
    ScriptedServer* server = nullptr;
};

// One ball of a networked turn as the display sees it, from its preparation to the roll's end.
const std::string kRoll = "+PREFARE_ROLL -PREFARE_ROLL +CONTROL_READY -CONTROL_READY +CONTROL_MOVE "
                          "-CONTROL_MOVE +CONTROL_SPIN -CONTROL_SPIN +ROLL -ROLL +HIT -HIT +RESULT +REPLAY "
                          "-RESULT +ROLL_FINISH -REPLAY +END_ROLL -ROLL_FINISH";

TEST_F(NetGame, APvpGameFollowsTheServerTurnByTurn)
{
    Begin(Mode::PVP, 2);
    // Frame 1: one ball each (strikes); frame 2: two balls each.
    server->ballsPerTurn = [](int frame, int) { return frame == 1 ? 1 : 2; };
    ASSERT_TRUE(RunToResult()) << EnumName(lane->GetState()) << " " << Join(trace->events);
    const std::string nextTurn = " +END_TURN -END_ROLL -END_TURN ";
    const std::string nextFrame = " +END_TURN -END_ROLL +END_FRAME -END_TURN +PREFARE_FRAME -PREFARE_FRAME ";
    const std::string gameEnd = " +END_TURN -END_ROLL +END_FRAME -END_TURN +END_GAME";
    EXPECT_EQ(Join(trace->events), "-NONE +PREFARE_FRAME -PREFARE_FRAME " + kRoll + nextTurn + kRoll +
                                       nextFrame + kRoll + " " + kRoll + nextTurn + kRoll + " " + kRoll +
                                       gameEnd);
    // The lane reports only its own rolls' pins and tells the server each roll's end; every roll's
    // banner waits for the server's mark.
    EXPECT_EQ(Outline(trace->sent), "play init, ready, frame pvp 1, action ready, pins 1, result local, "
                                    "end turn, action ready, result rival, end turn, frame pvp 2, action "
                                    "ready, pins 2, result local, end turn, action ready, pins 2, result "
                                    "local, end turn, action ready, result rival, end turn, action ready, "
                                    "result rival, end turn, ui 5");
    EXPECT_EQ(trace->waitRivalShown, 0) << "every answer came within the notice delay";
}
} // namespace
} // namespace zorvo::test
