/*
 * Builds the lobby's screens in code as a tree of scene objects and wires them into a LobbyMgr,
 * which drives them from then on. The order counts: the blocks come first because later steps take
 * them as arguments, and the manager is made on an inactive object and woken last, once its
 * handles are set. The menu and the popups ask for the lobby's state through small callbacks over
 * LobbyMgr's statics. LobbyGameDisplay stands beside the manager, hears the same state requests,
 * makes the in-game display when a game loads and removes it for the home or the stage screen.
 */
#include "game/lobby/LobbyScene.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/CanvasBGMgr.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Lobby.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/GameDialogCanvas.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/lobby/LobbyMgr.h"
#include "game/lobby/LobbyStartButtons.h"
#include "game/lobby/channel/ChannelScreen.h"
#include "game/lobby/menu/LobbyDisplay.h"
#include "game/lobby/menu/LobbyHomeScreen.h"
#include "game/lobby/menu/MainMenuIconCtrl.h"
#include "game/lobby/menu/MainMenuMgr.h"
#include "game/lobby/title/Popup_TourMap.h"
#include "game/lobby/title/ZorvoUILoading.h"
#include "game/lobby/title/ZorvoUIMain.h"
#include "game/match/MatchLobby.h"
#include "game/shell/PopupMgr.h"

#include <string>

namespace zorvo
{
// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(LobbyGameDisplay, ZORVO_HANDLER(EVENT_UI_STATE))

namespace
{
constexpr float kBlockSeconds = 0.25f; // the blocks' entrance and exit clips

// A block the lobby shows and hides with its clips.
template <class Ctrl = UIAppearCtrl>
Ctrl* Block(SceneObject& parent, const char* name, const kit::Place& place)
{
    SceneObject* o = kit::Widget(parent, name, place);
    auto* anim = o->AddComponent<ui::UIAnimation>();
    ui::AddAppearClips(*anim, kBlockSeconds);
    anim->SetDefaultClip("");
    auto* ctrl = o->AddComponent<Ctrl>();
    // The switch-off delay equals the clip length. Changed alone, it would cut the exit clip short
    // or keep a block active after it has gone.
    ctrl->m_fDelayDeactive = kBlockSeconds;
    return ctrl;
}

SceneObject* Background(SceneObject& parent, const char* name, render::Color color)
{
    SceneObject* o = kit::Widget(parent, name, kit::Place::Fill());
    auto* image = o->AddComponent<ui::Image>();
    image->SetColor(color);
    // A full-screen image that took raycasts could catch touches meant for the controls;
    // BuildLoading turns this back on for its own backdrop.
    image->SetRaycastTarget(false);
    return o;
}

void Centered(ui::Text* t)
{
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
}

// The stage screen: the stage carousel in its block.
UIAppearCtrl* BuildChannel(SceneObject& root)
{
    // The insets keep the stage screen clear of the title bar and the bottom menu, which are on
    // screen with it in the CHANNEL state.
    UIAppearCtrl* channel = Block(root, "Channel",
                                  kit::Place::Fill(0.0f, 0.0f, LobbyHomeScreen::kTitleHeight + 20.0f,
                                                   LobbyHomeScreen::kMenuHeight + 10.0f));
    ChannelScreen::Build(channel->GetSceneObject());
    return channel;
}

SceneObject* BuildLoading()
{
    const kit::UiTheme& theme = kit::Theme();
    // A root object with its own canvas and sorting order, not a child of the lobby's root, so its
    // drawing order is set independently of the lobby's blocks.
    SceneObject* canvas = SceneObject::Create(LobbyScene::kLoadingCanvas);
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(LobbyScene::kLoadingSortingOrder);
    // While the loading screen is up, its backdrop takes the touches so that they do not reach the
    // screens underneath.
    Background(*canvas, "Backdrop", theme.backdrop)->GetComponent<ui::Image>()->SetRaycastTarget(true);
    Centered(kit::Label(*canvas, "Caption", "LOADING", kit::TextRole::Title,
                        kit::Place::Center({900, 110}, {0, 120})));
    SceneObject* track =
        kit::Panel(*canvas, "Track", kit::Place::Center({880, 64}, {0, -20}), theme.panelInset);
    auto* fill = kit::Widget(*track, "Fill", kit::Place::Fill(12))->AddComponent<ui::Image>();
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(render::FillMethod::Horizontal);
    fill->SetColor(theme.primary);
    fill->SetRaycastTarget(false);
    ui::Text* percent =
        kit::Label(*canvas, "Percent", "0%", kit::TextRole::Value, kit::Place::Center({880, 56}, {0, -110}));
    Centered(percent);
    auto* loading = canvas->AddComponent<ZorvoUILoading>();
    // The component gets the bar and the percent text by reference here. The canvas is returned
    // still active; LobbyMgr::Awake switches it off.
    loading->imageProgress = fill;
    loading->textProgress = percent;
    return canvas;
}
} // namespace

LobbyMgr* LobbyScene::Build(SceneObject& canvas, PopupMgr* popups)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* root = kit::Widget(canvas, "Lobby", kit::Place::Fill());

    // The backgrounds, by the lobby's request; home until the first.
    SceneObject* backgrounds = kit::Widget(*root, "Backgrounds", kit::Place::Fill());
    auto* bg = backgrounds->AddComponent<CanvasBGMgr>();
    // The positions must match the kBackground constants of LobbyMgr: Home 0, Result 1, Match 2.
    // kBackgroundNone, 3, has no entry. The loop below starts at 1, which leaves Home on.
    bg->m_arrBackground = {Background(*backgrounds, "Home", theme.backdrop),
                           Background(*backgrounds, "Result", theme.panelInset),
                           Background(*backgrounds, "Match", theme.headerShade)};
    for (size_t i = 1; i < bg->m_arrBackground.size(); ++i)
        bg->m_arrBackground[i].Get()->SetActive(false);

    // The home content with the start buttons in its slot, the ball showcase over it, the title bar and
    // the bottom menu; the stage screen.
    LobbyHomeScreen::Home home = LobbyHomeScreen::BuildHome(*root);
    if (home.startSlot != nullptr)
        LobbyStartButtons::Build(*home.startSlot);
    // Hidden until the lobby shows its home (once the session is in the lobby room).
    for (UIAppearCtrl* block : {static_cast<UIAppearCtrl*>(home.main), home.showcase})
        if (block != nullptr)
            block->DisableImmediate();
    UIAppearCtrl* title = LobbyHomeScreen::BuildTitleBar(*root);
    UIAppearCtrl* menu = LobbyHomeScreen::BuildBottomMenu(*root, home);
    UIAppearCtrl* channel = BuildChannel(*root);
    // The channel block has to exist by now, since the menu's manager keeps it. The search also
    // covers inactive children.
    if (menu != nullptr)
        if (auto* menuMgr = menu->GetSceneObject().GetComponentInChildren<MainMenuMgr>(true))
            menuMgr->m_scriptAppearChannel = channel;
    LobbyHomeScreen::BuildToasts();
    // The menu classes reach the lobby only through these hooks. Each reads or writes a static at
    // the time of the call, so they can be set before the LobbyMgr exists.
    MainMenuMgr::hooks.isTransitioning = [] { return LobbyMgr::IsTransitioning; };
    MainMenuMgr::hooks.setMenuState = [](int item) { LobbyMgr::MenuState = item; };
    MainMenuSelectBGCtrl::hooks.isChannelState = []
    { return LobbyMgr::GetLobbyState() == LobbyMgr::State::CHANNEL; };

    // The dialogs and the loading screen; the game objects a match needs.
    GameDialogCanvas::Build();
    SceneObject* loading = BuildLoading();
    MatchLobby::Build();
    // Made on its own object ahead of the LobbyMgr, so it is already listening when the manager
    // starts to take state requests.
    SceneObject::Create("LobbyGameDisplay")->AddComponent<LobbyGameDisplay>();
    // The player's flag for the other screens and the completion toasts.
    SceneObject::Create("ZorvoUIMain")->AddComponent<ZorvoUIMain>();

    SceneObject* holder = SceneObject::Create("LobbyMgr");
    // Awake must not run at AddComponent: with the handles still empty it would skip the blocks
    // and the loading canvas, and they would stay visible.
    holder->SetActive(false); // wired before it wakes
    auto* mgr = holder->AddComponent<LobbyMgr>();
    holder->AddComponent<LobbyScreenAwake>(); // the screen stays on while the lobby is loaded
    // Set before the manager wakes, because the first MAIN_STATE asks for divider 2 straight away;
    // without the hook that request would only be recorded.
    LobbyMgr::applyVSyncCount = [](int count) { LobbyDisplay::SetVSyncCount(count); };
    mgr->m_scriptMain = home.main;
    mgr->m_LobbyBallCam = home.showcase;
    mgr->m_scriptTitle = title;
    mgr->m_scriptMenu = menu;
    // m_scriptPlay is not set in this function; the in-game display comes from LobbyGameDisplay
    // instead. PLAY_STATE skips its block steps while that handle is empty.
    mgr->m_scriptChannel = channel;
    mgr->m_objLoad = loading;
    // Without a popup manager the lobby still works: LobbyMgr skips the empty handle, and the tour
    // map popup is not registered.
    if (popups != nullptr)
    {
        mgr->m_objPopupMgr = &popups->GetSceneObject();
        popups->isTransitioning = [] { return LobbyMgr::IsTransitioning; };
        Popup_TourMap::Register(Runtime::Current(), *popups);
    }
    // Nothing is built yet; ChallengeState calls these when it needs a canvas.
    // m_transRootInstantiate is left unset here, and with no parent the canvas becomes a root of
    // the lobby's scene.
    mgr->m_strikeTemplate = [](SceneObject* parent) { return EventModeScreens::BuildStrike(parent); };
    mgr->m_spareTemplate = [](SceneObject* parent) { return EventModeScreens::BuildSpare(parent); };
    // Awake runs from here with everything wired; the returned manager belongs to its scene
    // object, not to the caller.
    holder->SetActive(true);
    return mgr;
}

// ---- the in-game display -------------------------------------------------------------------------

void LobbyGameDisplay::Awake()
{
    current = this;
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void LobbyGameDisplay::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void LobbyGameDisplay::Ensure()
{
    // Does nothing when no display object exists or when a display is already held, so repeated
    // LOAD requests do not build a second one.
    LobbyGameDisplay* self = current.Get();
    if (self != nullptr && self->m_hud.Get() == nullptr)
        self->m_hud = HudBuilder::Build();
}

void LobbyGameDisplay::EVENT_UI_STATE(int inState)
{
    // A game is loading: its display is there before its first events.
    if (inState == kUiLoad)
        Ensure();
    // This acts on the request itself, not on the state's entry, so the display goes while
    // LobbyMgr may still be in an exit wait. Results are not listed and keep it: LOAD builds, PLAY
    // and RESULT leave it alone, CHANNEL destroys it, and the next LOAD builds a new one.
    if (inState == kUiMain || inState == kUiChannel)
    {
        if (ZorvoUIPlay* hud = m_hud.Get())
            SceneObject::Destroy(&hud->GetSceneObject());
        // Cleared at once so that Ensure sees no display and builds a new one, whenever the
        // destroyed object actually goes.
        m_hud.Reset();
    }
}

} // namespace zorvo
