#include "game/lobby/LobbyScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/match/MatchLobby.h"

#include <string>

namespace zorvo
{
// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(LobbyScreen, ZORVO_HANDLER(EVENT_REFRESH_PROFILE) ZORVO_HANDLER(EVENT_NET_ENTER_LOBBY)
                                  ZORVO_HANDLER(EVENT_UI_STATE))

namespace
{
constexpr int kUiMain = 0;
constexpr int kUiChannel = 3;

// One line of the player's card: a muted caption on the left, the value on the right.
ui::Text* CardRow(SceneObject& card, const char* name, const char* caption, float fromTop)
{
    SceneObject* row = kit::Panel(card, name, kit::Place::Top({760, 104}, fromTop), kit::Theme().row);
    kit::Label(*row, "Caption", caption, kit::TextRole::Muted, kit::Place::Left({340, 80}, 36))
        ->SetAlignment(ui::TextAnchor::MiddleLeft);
    ui::Text* value = kit::Label(*row, "Value", "", kit::TextRole::Value, kit::Place::Right({380, 80}, 36));
    value->SetAlignment(ui::TextAnchor::MiddleRight);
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

    SceneObject* card = kit::Panel(*root, "PlayerCard", kit::Place::Top({840, 760}, 380), theme.panel);
    ui::Text* name = kit::Label(*card, "Name", "", kit::TextRole::Title, kit::Place::Top({760, 100}, 40));
    name->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Text* tour = CardRow(*card, "Tour", "TOUR", 180);
    ui::Text* stars = CardRow(*card, "Stars", "STARS", 310);
    ui::Text* coins = CardRow(*card, "Coins", "COINS", 440);
    ui::Text* gold = CardRow(*card, "Gold", "GOLD", 570);

    ui::Button* play =
        kit::MakeButton(*root, "Play", "PLAY", kit::ButtonRole::Primary, kit::Place::Bottom({640, 170}, 420));
    ui::Button* training = kit::MakeButton(*root, "Training", "TRAINING", kit::ButtonRole::Secondary,
                                           kit::Place::Bottom({640, 120}, 260));
    ui::Text* status =
        kit::Label(*root, "Status", "", kit::TextRole::Muted, kit::Place::Bottom({1000, 60}, 120));
    status->SetAlignment(ui::TextAnchor::MiddleCenter);

    auto* screen = root->AddComponent<LobbyScreen>();
    screen->m_objRoot = root;
    screen->m_textName = name;
    screen->m_textTour = tour;
    screen->m_textStars = stars;
    screen->m_textCoins = coins;
    screen->m_textGold = gold;
    screen->m_textStatus = status;
    Handle<LobbyScreen> self(screen);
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
    screen->Refresh();
    // The game objects a match needs; the in-game display comes with each game.
    MatchLobby::Build();
    return screen;
}

void LobbyScreen::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void LobbyScreen::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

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
    if (ui::Text* t = m_textStatus.Get())
        t->SetText(ZorvoNetData::Static->serverConnected ? "ONLINE" : "OFFLINE");
}

void LobbyScreen::StartOffline(const char* button)
{
    // The tutorial is not part of this screen yet: a new player counts as past it.
    if (MyGlobals::TutorialStep <= 1)
        MyGlobals::TutorialStep = 2;
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::STAGE_INFO().SetSelectedStageID(MyGlobals::AlleyLosAngelesID);
    // The in-game display exists before the game's first events; the lobby steps aside until the game
    // master is back on the main screen.
    if (m_hud.Get() == nullptr)
        m_hud = HudBuilder::Build();
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(false);
    WyEventListener::Broadcast(button);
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

void LobbyScreen::EVENT_NET_ENTER_LOBBY()
{
    Refresh();
}

void LobbyScreen::EVENT_UI_STATE(int inState)
{
    const bool lobby = inState == kUiMain || inState == kUiChannel;
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(lobby);
    if (lobby)
    {
        if (ZorvoUIPlay* hud = m_hud.Get())
            SceneObject::Destroy(&hud->GetSceneObject());
        m_hud.Reset();
        Refresh();
    }
}
} // namespace zorvo
