#pragma once
// Analytics and attribution events. On the desktop each event is one JSON line in the user's state
// folder ($XDG_STATE_HOME/zorvo-bowling/analytics.jsonl): its name and parameters, never a
// credential or token. A one-time event is sent once per installation: after every event sent, the preference
// named after it holds "1", and a one-time event whose preference exists is not sent again.
//
// It holds the events the server session sends today; the screens that send the rest of the
// catalogue add theirs as they are built. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zorvo
{
class AnalyticsMgr
{
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    static AnalyticsMgr& Instance();
    static void Initialize() { Instance(); }

    // eventName with "login" (when bLogin or playResult is set), "country", "device", "os" and then
    // "result" (when playResult is set).
    void SendLogManyParamEvent(bool bIsOneTimeEvent, const std::string& eventName, bool bLogin,
                               const std::string& playResult);
    // eventName without parameters, or with paramName = value when paramName is set.
    void SendLogEvent(bool bIsOneTimeEvent, const std::string& eventName, const std::string& paramName = "",
                      const std::string& value = "");
    // The attribution event of eventName; nothing for a name without a token.
    void SendAttributionLogEvent(bool bIsOneTimeEvent, const std::string& eventName);
    // "Ev_Login_1_1_1" (guest or none), "Ev_Login_1_2_1" (Facebook) or "Ev_Login_1_3_1" (other).
    void SendEventLogin();
    void RankEvent();
    void RankEventAttribution();
    // The play events of a server-run game (stage ids are 10000 + the tour's number; the spare
    // challenge's stage 10302 has its own names and no frame events).
    static constexpr int DIVIDE_STAGE_NUM = 10000;
    static constexpr int kSpareStage = 10302;
    void GameStartEndEvent(int iSelectedID, bool bStart);
    void FrameEvent(int iSelectedID, int iFrame, bool bMyTurn);
    // A turn time-out; sent only when the local bowler held the turn. tour: the stage's TOUR column.
    void TimeOverEvent(int iSelectedID, int tour, bool localTurn);
    // The result dialog's cards are shown ("PlayEnd_1", once, on the first stage's first play) and the
    // dialog is left ("PlayEnd_<tour>_<play>" for plays 1 to 3, not on the spare stage). strGameResult is
    // the outcome's name ("WIN", "LOSE", "DRAW", "END").
    void PlayEndResultPopup(int iSelectedID, const std::string& strGameResult);
    void PlayEndEvent(int iSelectedID, const std::string& strGameResult);
    // The in-match consumable being bought (NONE 0, GLOVE 1, SHOES 2), set by its button.
    int m_eConsumeItemType = 0;
    void ConsumeItemBuyEvent();
    // The play number of the current match on its stage (1..3 get events), set at match entry.
    uint32_t m_uCurrentPlayCnt = 1;

    // Where the events go (tests catch them here; the default appends to the state folder's file).
    std::function<void(const std::string& name, const Params& params)> sink;

    // The "login" value of the stored sign-in platform ("Guest" when none is stored).
    static std::string LoginName();

private:
    AnalyticsMgr();
    // False when a one-time event was sent before; marks the event sent otherwise.
    bool Pass(bool oneTime, const std::string& eventName);
    void Emit(const std::string& name, const Params& params);
};
} // namespace zorvo
