/*
 * Fills a slot of the home block with three start buttons, a status line and a stage line, and
 * keeps them in step with the data model. Build wires each button to its click method; Refresh
 * runs at the end of Build and again on profile, lobby and state events. The 1 VS 1 click asks for
 * the stage carousel and selects nothing itself, while PLAY and TRAINING prepare a fixed stage and
 * the in-game display before they broadcast their start event.
 */
#include "game/lobby/LobbyStartButtons.h"

#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoNetData.h"
#include "game/lobby/LobbyMgr.h"
#include "game/lobby/LobbyScene.h"
#include "game/lobby/channel/UIChannelMgr.h"

#include <cstdint>
#include <string>

namespace zorvo
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(LobbyStartButtons,
    ZORVO_HANDLER(EVENT_REFRESH_PROFILE)
    ZORVO_HANDLER(EVENT_REFRESH_PLAYER_INFO)
    ZORVO_HANDLER(EVENT_NET_ENTER_LOBBY)
    ZORVO_HANDLER(EVENT_UI_STATE))
// clang-format on

namespace
{
constexpr int kUiMatch = 4;

// Yields 0 for a cell that is neither integer nor float, so text or an absent value never reaches
// the arithmetic; floats lose their fraction.
int64_t IntOf(const Value& v)
{
    if (v.GetKind() == Value::Kind::Int)
        return v.AsInt();
    if (v.GetKind() == Value::Kind::Float)
        return static_cast<int64_t>(v.AsFloat());
    return 0;
}

int64_t StageFee(int stage)
{
    return IntOf(ZorvoNetData::STAGE_INFO().GetStageInfo(stage, eALLEY_DATA::BET_MONEY));
}
} // namespace

LobbyStartButtons* LobbyStartButtons::Build(SceneObject& slot)
{
    // A 1000 x 440 slot: the status line, 1 VS 1 with its stage under it, PLAY and TRAINING.
    ui::Text* status = kit::Label(slot, "Status", "", kit::TextRole::Muted, kit::Place::Top({1000, 34}, 0));
    status->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Button* match =
        kit::MakeButton(slot, "Match", "1 VS 1", kit::ButtonRole::Primary, kit::Place::Top({640, 140}, 38));
    ui::Text* stage =
        kit::Label(slot, "MatchStage", "", kit::TextRole::Body, kit::Place::Top({1000, 40}, 180));
    stage->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Button* play =
        kit::MakeButton(slot, "Play", "PLAY", kit::ButtonRole::Secondary, kit::Place::Top({640, 100}, 226));
    ui::Button* training = kit::MakeButton(slot, "Training", "TRAINING", kit::ButtonRole::Secondary,
                                           kit::Place::Top({640, 100}, 336));

    auto* buttons = slot.AddComponent<LobbyStartButtons>();
    buttons->m_textStatus = status;
    buttons->m_textMatchStage = stage;
    buttons->m_buttonMatch = match;
    buttons->m_buttonPlay = play;
    buttons->m_buttonTraining = training;
    Handle<LobbyStartButtons> self(buttons);
    // Takes the click as a member pointer so the three buttons share one guarded listener; the
    // handle turns a late click into nothing once the component is gone.
    const auto wire = [self](ui::Button* button, void (LobbyStartButtons::*click)())
    {
        button->onClick.AddListener(
            [self, click]
            {
                if (LobbyStartButtons* s = self.Get())
                    (s->*click)();
            });
    };
    wire(match, &LobbyStartButtons::OnClickMatch);
    wire(play, &LobbyStartButtons::OnClickPlay);
    wire(training, &LobbyStartButtons::OnClickTraining);
    buttons->Refresh();
    return buttons;
}

void LobbyStartButtons::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void LobbyStartButtons::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void LobbyStartButtons::Refresh()
{
    if (ZorvoNetData::Static == nullptr)
        return;
    const bool online = ZorvoNetData::Static->serverConnected;
    if (ui::Text* t = m_textStatus.Get())
        t->SetText(online ? "ONLINE" : "OFFLINE");
    const int stage = MatchStage();
    if (ui::Text* t = m_textMatchStage.Get())
    {
        const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
        const Value tour = stages.GetStageInfo(stage, eALLEY_DATA::TOUR);
        const Value name = stages.GetStageInfo(stage, eALLEY_DATA::NAME_FRONT);
        // Tested before the stage text, so a stake is not shown online while the player's coins
        // are unknown. Offline, a known stage still shows its line although the button stays
        // disabled.
        if (online && stage != 0 && !m_bProfileArrived)
            t->SetText("Loading your coins...");
        else if (stage == 0 || name.GetKind() != Value::Kind::String)
            t->SetText(online ? "" : "1 VS 1 needs the game server");
        else
            t->SetText("TOUR " + std::to_string(IntOf(tour)) + "  \xC2\xB7  " + name.AsString() +
                       "  \xC2\xB7  STAKE " + ZorvoGlobal::SeperateText3UnitByComma(StageFee(stage)));
    }
    if (ui::Button* b = m_buttonMatch.Get())
        b->SetInteractable(online && stage != 0 && m_bProfileArrived);
}

// Asks the carousel's own rule, so this line names the stage the carousel will focus. That rule
// gives an index, which GetStageID turns into the ID. The table is tested first, so an empty one
// gives 0.
int LobbyStartButtons::MatchStage()
{
    if (ZorvoNetData::Static == nullptr || ZorvoNetData::STAGE_INFO().GetTotalStageCount() <= 0)
        return 0;
    return ZorvoNetData::STAGE_INFO().GetStageID(UIChannelMgr::CheckLastSelectableStage());
}

// The argument is the name of the event to broadcast. Tutorial step, stage and display must be in
// place first, as the broadcast starts the game.
void LobbyStartButtons::StartOffline(const char* button)
{
    // The tutorial is not part of this screen yet: a new player counts as past it.
    if (MyGlobals::TutorialStep <= 1)
        MyGlobals::TutorialStep = 2;
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::STAGE_INFO().SetSelectedStageID(MyGlobals::AlleyLosAngelesID);
    // The in-game display exists before the game's first events.
    LobbyGameDisplay::Ensure();
    WyEventListener::Broadcast(button);
}

void LobbyStartButtons::OnClickMatch()
{
    // Checked here as well as on the button, since EVENT_UI_STATE enables the buttons before
    // Refresh sets the right state.
    if (ZorvoNetData::Static == nullptr || !ZorvoNetData::Static->serverConnected || !m_bProfileArrived)
        return;
    if (MatchStage() == 0)
        return;
    // No fee is compared and no stage is selected here; both are left to the stage screen.
    WyEventListener::Broadcast("EVENT_UI_BUTTON_CHANNEL");
}

void LobbyStartButtons::OnClickPlay()
{
    StartOffline("EVENT_UI_BUTTON_PLAY_PVAI");
}

void LobbyStartButtons::OnClickTraining()
{
    StartOffline("EVENT_UI_BUTTON_PLAY_TRANINING");
}

void LobbyStartButtons::EVENT_REFRESH_PROFILE()
{
    Refresh();
}

// Sets the flag before Refresh so that the same call can enable 1 VS 1. Nothing here clears it
// again.
void LobbyStartButtons::EVENT_REFRESH_PLAYER_INFO()
{
    m_bProfileArrived = true;
    Refresh();
}

void LobbyStartButtons::EVENT_NET_ENTER_LOBBY()
{
    Refresh();
}

// Outside matching, the loop enables the three buttons and the closing Refresh then disables 1 VS
// 1 again if the connection, stage or profile is lacking. The order must stay so.
void LobbyStartButtons::EVENT_UI_STATE(int inState)
{
    // While a rival is sought the buttons are still.
    const bool matching = inState == kUiMatch;
    for (const Handle<ui::Button>& h : {m_buttonMatch, m_buttonPlay, m_buttonTraining})
        if (ui::Button* b = h.Get())
            b->SetInteractable(!matching);
    if (matching)
    {
        if (ui::Text* t = m_textStatus.Get())
            t->SetText("LOOKING FOR A RIVAL...");
        // Leaves before Refresh, which would replace the text just set with ONLINE or OFFLINE.
        return;
    }
    Refresh();
}
} // namespace zorvo
