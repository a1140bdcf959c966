/*
 * Draws a lobby page and turns taps on its three buttons into broadcast events. Build makes the
 * widgets, attaches the component that keeps handles to them and fills it once; after that, events
 * rerun Refresh, which rewrites the texts from ZorvoNetData. PLAY and TRAINING share StartOffline,
 * which readies the in-game display and hides the page before it broadcasts, while 1 VS 1 passes
 * its checks, selects a stage and asks for a match. EVENT_UI_STATE shows or hides the page and,
 * back in the lobby, destroys the display so that the next game gets a new one.
 */
#include "game/lobby/LobbyScreen.h"

#include "engine/ui/Image.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/match/MatchLobby.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace zorvo
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(LobbyScreen,
    ZORVO_HANDLER(EVENT_REFRESH_PROFILE)
    ZORVO_HANDLER(EVENT_REFRESH_PLAYER_INFO)
    ZORVO_HANDLER(EVENT_NET_ENTER_LOBBY)
    ZORVO_HANDLER(EVENT_UI_STATE)
    ZORVO_HANDLER(EVENT_NOT_ENOUGH_COIN))
// clang-format on

namespace
{
// These are compared with the argument of EVENT_UI_STATE, so they must agree with whoever sends
// it. Values 0, 2 and 3 are also declared in LobbyGameDisplay.
constexpr int kUiMain = 0;
constexpr int kUiLoad = 2;
constexpr int kUiChannel = 3;
constexpr int kUiMatch = 4;
constexpr int kTextNotEnoughCoin = 10229;

// Table cells may hold an integer or a float. A float is cut toward zero, so 4.9 gives 4, and any
// other kind gives 0, so a cell without a number reads as a fee of 0.
int64_t IntOf(const Value& v)
{
    if (v.GetKind() == Value::Kind::Int)
        return v.AsInt();
    if (v.GetKind() == Value::Kind::Float)
        return static_cast<int64_t>(v.AsFloat());
    return 0;
}

// Reads through the data model, so callers test ZorvoNetData::Static for null first.
int64_t StageFee(int stage)
{
    return IntOf(ZorvoNetData::STAGE_INFO().GetStageInfo(stage, eALLEY_DATA::BET_MONEY));
}

// One line of the player's card: a muted caption on the left, the value on the right.
ui::Text* CardRow(SceneObject& card, const char* name, const char* caption, float fromTop)
{
    // Rows are 104 high and Build places them 130 apart from 180, leaving gaps of 26. The fourth
    // starts at 570 and ends at 674, inside the card's 760.
    SceneObject* row = kit::Panel(card, name, kit::Place::Top({760, 104}, fromTop), kit::Theme().row);
    kit::Label(*row, "Caption", caption, kit::TextRole::Muted, kit::Place::Left({340, 80}, 36))
        ->SetAlignment(ui::TextAnchor::MiddleLeft);
    ui::Text* value = kit::Label(*row, "Value", "", kit::TextRole::Value, kit::Place::Right({380, 80}, 36));
    value->SetAlignment(ui::TextAnchor::MiddleRight);
    // The caption stays fixed; the value is what Refresh rewrites, so that is what the caller
    // keeps.
    return value;
}
} // namespace

LobbyScreen* LobbyScreen::Build(SceneObject& canvas)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* root = kit::Widget(canvas, "Lobby", kit::Place::Fill());
    kit::Widget(*root, "Backdrop", kit::Place::Fill())->AddComponent<ui::Image>()->SetColor(theme.backdrop);

    SceneObject* band = kit::Panel(*root, "TitleBand", kit::Place::Top({1080, 260}, 0), theme.header);
    ui::Text* title =
        kit::Label(*band, "Title", "ZORVO BOWLING", kit::TextRole::Title, kit::Place::Top({1000, 110}, 50));
    title->SetFontSize(84);
    title->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Text* sub =
        kit::Label(*band, "Subtitle", "LOBBY", kit::TextRole::Heading, kit::Place::Top({1000, 60}, 170));
    sub->SetColor(theme.textValue);
    sub->SetAlignment(ui::TextAnchor::MiddleCenter);

    SceneObject* card = kit::Panel(*root, "PlayerCard", kit::Place::Top({840, 760}, 320), theme.panel);
    ui::Text* name = kit::Label(*card, "Name", "", kit::TextRole::Title, kit::Place::Top({760, 100}, 40));
    name->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Text* tour = CardRow(*card, "Tour", "TOUR", 180);
    ui::Text* stars = CardRow(*card, "Stars", "STARS", 310);
    ui::Text* coins = CardRow(*card, "Coins", "COINS", 440);
    ui::Text* gold = CardRow(*card, "Gold", "GOLD", 570);

    ui::Text* stage =
        kit::Label(*root, "MatchStage", "", kit::TextRole::Body, kit::Place::Bottom({1000, 56}, 740));
    stage->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Button* match = kit::MakeButton(*root, "Match", "1 VS 1", kit::ButtonRole::Primary,
                                        kit::Place::Bottom({640, 170}, 560));
    ui::Button* play = kit::MakeButton(*root, "Play", "PLAY", kit::ButtonRole::Secondary,
                                       kit::Place::Bottom({640, 120}, 410));
    ui::Button* training = kit::MakeButton(*root, "Training", "TRAINING", kit::ButtonRole::Secondary,
                                           kit::Place::Bottom({640, 120}, 270));
    ui::Text* status =
        kit::Label(*root, "Status", "", kit::TextRole::Muted, kit::Place::Bottom({1000, 60}, 150));
    status->SetAlignment(ui::TextAnchor::MiddleCenter);

    auto* screen = root->AddComponent<LobbyScreen>();
    screen->m_objRoot = root;
    screen->m_textName = name;
    screen->m_textTour = tour;
    screen->m_textStars = stars;
    screen->m_textCoins = coins;
    screen->m_textGold = gold;
    screen->m_textStatus = status;
    screen->m_textMatchStage = stage;
    screen->m_buttonMatch = match;
    screen->m_buttonPlay = play;
    screen->m_buttonTraining = training;
    // The buttons can outlive the component, so their listeners hold a handle and do nothing once
    // it is gone.
    Handle<LobbyScreen> self(screen);
    match->onClick.AddListener(
        [self]
        {
            if (LobbyScreen* s = self.Get())
                s->OnClickMatch();
        });
    play->onClick.AddListener(
        [self]
        {
            if (LobbyScreen* s = self.Get())
                s->OnClickPlay();
        });
    training->onClick.AddListener(
        [self]
        {
            if (LobbyScreen* s = self.Get())
                s->OnClickTraining();
        });
    // Needs the handles assigned above, since Refresh skips a widget whose handle is empty.
    screen->Refresh();
    // The game objects a match needs; the in-game display comes with each game.
    MatchLobby::Build();
    return screen;
}

// The prefix fits the names of the handlers in the ZORVO_CLASS_INFO list. A new handler needs both
// the prefix and an entry in that list.
void LobbyScreen::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

// The registration lasts until here and is not dropped while the page is hidden, because
// EVENT_UI_STATE is what shows the page again.
void LobbyScreen::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

// Without a data model it leaves the texts as they are. Each handle is tested on its own, so a
// missing widget does not stop the others from being filled.
void LobbyScreen::Refresh()
{
    if (ZorvoNetData::Static == nullptr)
        return;
    const netdata::Profile& p = ZorvoNetData::PROFILE();
    if (ui::Text* t = m_textName.Get())
        t->SetText(p.name.empty() ? "Guest" : p.name);
    if (ui::Text* t = m_textTour.Get())
        t->SetText(std::to_string(p.tour()));
    if (ui::Text* t = m_textStars.Get())
        t->SetText(ZorvoGlobal::SeperateText3UnitByComma(p.star()));
    if (ui::Text* t = m_textCoins.Get())
        t->SetText(ZorvoGlobal::SeperateText3UnitByComma(p.coin()));
    if (ui::Text* t = m_textGold.Get())
        t->SetText(ZorvoGlobal::SeperateText3UnitByComma(p.gold()));
    const bool online = ZorvoNetData::Static->serverConnected;
    if (ui::Text* t = m_textStatus.Get())
        t->SetText(online ? "ONLINE" : "OFFLINE");
    const int stage = MatchStage();
    if (ui::Text* t = m_textMatchStage.Get())
    {
        const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
        const Value tour = stages.GetStageInfo(stage, eALLEY_DATA::TOUR);
        const Value name = stages.GetStageInfo(stage, eALLEY_DATA::NAME_FRONT);
        // The order of the cases matters: with a stage known but the profile still to come, the
        // loading text wins over the stage line. Stage 0 gives an empty line when online and the
        // server hint when offline. The bytes C2 B7 are the UTF-8 middle dot.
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

// Returns a stage ID, not an index. It walks down from the highest open stage to the first fee
// strictly below the coins. With fees 100, 500 and 2000, three open stages and 600 coins, 2000
// fails and 500 passes, so the second stage is returned; with exactly 500 coins it would be the
// first.
int LobbyScreen::MatchStage()
{
    if (ZorvoNetData::Static == nullptr)
        return 0;
    const netdata::StageInfo& stages = ZorvoNetData::STAGE_INFO();
    const int total = stages.GetTotalStageCount();
    if (total <= 0)
        return 0;
    const int64_t coins = ZorvoNetData::PROFILE().coin();
    const int open = ZorvoNetData::PROFILE().GetOpenStageCount();
    // The clamp keeps the start inside the table: an open count of 0 would give -1 and becomes 0,
    // and a count above the total stops at the last stage.
    for (int i = std::clamp(open - 1, 0, total - 1); i >= 0; --i)
        if (StageFee(stages.GetStageID(i)) < coins)
            return stages.GetStageID(i);
    // No fee was below the coins. The first stage is returned even so, and OnClickMatch compares
    // its fee again.
    return stages.GetStageID(0);
}

void LobbyScreen::StartOffline(const char* button)
{
    // The tutorial is not part of this screen yet: a new player counts as past it.
    if (MyGlobals::TutorialStep <= 1)
        MyGlobals::TutorialStep = 2;
    // Both offline games run on this one stage, whatever was selected before, and it is set before
    // the broadcast that starts them.
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::STAGE_INFO().SetSelectedStageID(MyGlobals::AlleyLosAngelesID);
    // The in-game display exists before the game's first events; the lobby steps aside until the game
    // master is back on the main screen.
    BuildHud();
    // Hidden before the broadcast, so this cannot undo a state change that the broadcast brings
    // about.
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(false);
    WyEventListener::Broadcast(button);
}

// May be called repeatedly: an offline start builds the display at the click, and a loading state
// that follows finds it and builds no second one.
void LobbyScreen::BuildHud()
{
    if (m_hud.Get() == nullptr)
        m_hud = HudBuilder::Build();
}

// Repeats the conditions that Refresh uses for the button, because EVENT_UI_STATE also switches
// the buttons and a click must not rely on that.
void LobbyScreen::OnClickMatch()
{
    if (ZorvoNetData::Static == nullptr || !ZorvoNetData::Static->serverConnected || !m_bProfileArrived)
        return;
    const int stage = MatchStage();
    if (stage == 0)
        return;
    // Reached when MatchStage fell back to the first stage: with 50 coins and a first fee of 100
    // the click ends here. A fee equal to the coins goes on.
    if (StageFee(stage) > ZorvoNetData::PROFILE().coin())
    {
        // This class handles the event itself, in EVENT_NOT_ENOUGH_COIN, which opens the popup.
        WyEventListener::Broadcast("EVENT_NOT_ENOUGH_COIN");
        return;
    }
    if (MyGlobals::TutorialStep <= 1)
        MyGlobals::TutorialStep = 2;
    // The stage is selected before match-making is asked for, as the match is sought on the
    // selected stage. The state change comes last and stills the buttons through EVENT_UI_STATE.
    ZorvoNetData::STAGE_INFO().SetSelectedStageID(stage);
    WyEventListener::Broadcast("EVENT_NET_GO_MATCH");
    WyEventListener::Broadcast("EVENT_UI_STATE", {kUiMatch});
}

void LobbyScreen::OnClickPlay()
{
    StartOffline("EVENT_UI_BUTTON_PLAY_PVAI");
}

void LobbyScreen::OnClickTraining()
{
    StartOffline("EVENT_UI_BUTTON_PLAY_TRANINING");
}

void LobbyScreen::EVENT_REFRESH_PROFILE()
{
    Refresh();
}

// The one place that sets the flag; a plain EVENT_REFRESH_PROFILE does not unlock 1 VS 1. It is
// set before Refresh, which reads it.
void LobbyScreen::EVENT_REFRESH_PLAYER_INFO()
{
    m_bProfileArrived = true;
    Refresh();
}

void LobbyScreen::EVENT_NET_ENTER_LOBBY()
{
    Refresh();
}

void LobbyScreen::EVENT_NOT_ENOUGH_COIN()
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_ID", {kTextNotEnoughCoin});
}

void LobbyScreen::EVENT_UI_STATE(int inState)
{
    const bool lobby = inState == kUiMain || inState == kUiChannel;
    // While a rival is sought the lobby stays under the matching dialog, its buttons still.
    const bool matching = inState == kUiMatch;
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(lobby || matching);
    // This also enables 1 VS 1 without looking at connection or profile; for the lobby states the
    // Refresh at the end applies those conditions again.
    for (const Handle<ui::Button>& h : {m_buttonMatch, m_buttonPlay, m_buttonTraining})
        if (ui::Button* b = h.Get())
            b->SetInteractable(!matching);
    if (matching)
    {
        if (ui::Text* t = m_textStatus.Get())
            t->SetText("LOOKING FOR A RIVAL...");
        return;
    }
    // A game is loading: its display is there before its first events.
    if (inState == kUiLoad)
        BuildHud();
    if (lobby)
    {
        // Destroys the display's whole scene object, not just the component. The handle is then
        // cleared so that BuildHud makes a fresh display for the next game.
        if (ZorvoUIPlay* hud = m_hud.Get())
            SceneObject::Destroy(&hud->GetSceneObject());
        m_hud.Reset();
        Refresh();
    }
}
} // namespace zorvo
