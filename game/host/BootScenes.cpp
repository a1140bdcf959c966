/*
 * Builds the logo, title and lobby scenes in code and registers a builder for each with the host's
 * runtime, which runs it when that scene loads. Control passes from StartBoot to the logo, whose
 * SceneMgr names the title as the next scene; the title loads tables, shows progress and starts
 * the network session. Several components are added to an inactive object, given their fields and
 * only then activated, because their start-up code reads those fields. Objects needed beyond one
 * scene, such as the table manager, are made only when absent.
 */
#include "game/host/BootScenes.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameVersion.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ui/MessageBoxLayer.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/ToolTipCtrl.h"
#include "game/data/TableTextComponents.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/host/GameHost.h"
#include "game/host/HookWiring.h"
#include "game/lobby/LobbyScene.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/meta/inventory/InventoryScreens.h"
#include "game/meta/shop/ShopGoldPacks.h"
#include "game/net/client/ConnectionManager.h"
#include "game/net/session/NetSession.h"
#include "game/services/ADMgr.h"
#include "game/shell/DeveloperTools.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/Popup_NetworkCondition.h"
#include "game/shell/Popup_NetworkDisconnection.h"
#include "game/shell/Popup_Rival_FocusOut.h"
#include "game/shell/Popup_Support.h"
#include "game/shell/SceneMgr.h"
#include "game/shell/ShellPopups.h"
#include "game/shell/TitleSceneMgr.h"
#include "game/shell/Transition.h"
#include "game/shell/ZorvoApplication.h"

#include <string>

namespace zorvo
{
namespace
{
// Canvases with a higher order draw over those with a lower one.
SceneObject* MakeCanvas(const char* name, int order)
{
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<ui::CanvasScaler>();
    o->AddComponent<ui::Canvas>()->SetSortingOrder(order);
    return o;
}

// The backdrop and the game's name, shared by the logo and the title.
SceneObject* BrandedCanvas(float nameFromTop)
{
    // The layout hangs from nameFromTop: the ball starts 340 units above the name and is 300 tall,
    // which leaves 40 between them. The logo passes 700, putting the ball at 360; the title passes
    // 560, putting it at 220.
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    kit::Widget(*canvas, "Backdrop", kit::Place::Fill())->AddComponent<ui::Image>()->SetColor(theme.backdrop);
    SceneObject* ball = kit::Widget(*canvas, "Ball", kit::Place::Top({300, 300}, nameFromTop - 340));
    auto* disc = ball->AddComponent<ui::Image>();
    disc->SetTexture(kit::DiscPicture());
    disc->SetColor(theme.header);
    // Decoration only: with raycasts off, the ball and its holes do not catch pointer presses.
    disc->SetRaycastTarget(false);
    // The finger holes.
    for (const glm::vec2 at : {glm::vec2(-40, 62), glm::vec2(40, 62), glm::vec2(0, 0)})
    {
        // The holes are children of the ball, placed from its centre, so they move with it. The
        // shared offset of 20 shifts the group as one: (-40, 62) becomes (-40, 82).
        auto* hole = kit::Widget(*ball, "Hole", kit::Place::Center({52, 52}, at + glm::vec2(0, 20)))
                         ->AddComponent<ui::Image>();
        hole->SetTexture(kit::DiscPicture());
        // A blend of 55% header shade and 45% backdrop, so the holes follow the theme when its
        // colours change.
        hole->SetColor(theme.headerShade * 0.55f + theme.backdrop * 0.45f);
        hole->SetRaycastTarget(false);
    }
    ui::Text* name = kit::Label(*canvas, "GameName", "ZORVO", kit::TextRole::Title,
                                kit::Place::Top({1000, 200}, nameFromTop));
    name->SetFontSize(150);
    name->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Text* sub = kit::Label(*canvas, "GameSubtitle", "BOWLING", kit::TextRole::Heading,
                               kit::Place::Top({1000, 90}, nameFromTop + 190));
    sub->SetFontSize(64);
    sub->SetColor(theme.textValue);
    sub->SetAlignment(ui::TextAnchor::MiddleCenter);
    return canvas;
}
} // namespace

void BootScenes::Register(GameHost& host)
{
    Runtime& runtime = host.GetRuntime();
    // The builders keep a reference to the host, so it has to outlive them; the host owns the
    // runtime that stores them.
    runtime.RegisterScene(Transition::SceneName_Logo, [&host](Scene&) { BuildLogo(host); });
    runtime.RegisterScene(Transition::SceneName_Title, [&host](Scene&) { BuildTitle(host); });
    runtime.RegisterScene(Transition::SceneName_Lobby, [&host](Scene& scene) { BuildLobby(host, scene); });
    // The hooks are filled before the report so that it describes the finished wiring. The host's
    // destructor logs the matching report at the end of the run.
    wiring::FillHooks();
    wiring::LogReport("at start");
}

void BootScenes::StartBoot()
{
    // Register must have run first, since the runtime finds the logo by its registered name.
    Runtime::Current().LoadScene(Transition::SceneName_Logo, LoadSceneMode::Single);
}

void BootScenes::BuildLogo(GameHost&)
{
    BrandedCanvas(700);
    SceneObject* o = SceneObject::Create("SceneMgr");
    o->SetActive(false); // its scene data before its Awake
    auto* mgr = o->AddComponent<SceneMgr>();
    mgr->m_strSceneName = Transition::SceneName_Title;
    mgr->m_fDelay = kLogoSeconds;
    o->SetActive(true);
}

void BootScenes::BuildTitle(GameHost&)
{
    const kit::UiTheme& theme = kit::Theme();
    // The tables stay for the whole run; going back to the title finds them loaded.
    if (!ZorvoTableManager::Static)
    {
        // Static guards against a second manager when the title is built again, and
        // KeepAcrossLoads stops the next scene load from destroying this one.
        SceneObject* tables = SceneObject::Create("ZorvoTableManager");
        tables->AddComponent<ZorvoTableManager>();
        Runtime::Current().KeepAcrossLoads(*tables);
    }
    // Made anew with each title, after the table manager it relies on is in place.
    SceneObject::Create("ZorvoApplication")->AddComponent<ZorvoApplication>();
    // The version check's, the sign-in's and the account's notices, from here on in every scene.
    kit::EnsureMessageBoxLayer();

    SceneObject* canvas = BrandedCanvas(560);
    ui::Text* version =
        kit::Label(*canvas, "Version", "", kit::TextRole::Muted, kit::Place::Bottom({1000, 60}, 40));
    version->SetAlignment(ui::TextAnchor::MiddleCenter);

    SceneObject* root = kit::Widget(*canvas, "Progress", kit::Place::Bottom({880, 260}, 300));
    SceneObject* track = kit::Panel(*root, "Track", kit::Place::Top({880, 64}, 60), theme.panelInset);
    // The inset of 12 on each side leaves the track visible as a border around the fill.
    SceneObject* fillObject = kit::Widget(*track, "Fill", kit::Place::Fill(12));
    auto* fill = fillObject->AddComponent<ui::Image>();
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(render::FillMethod::Horizontal);
    fill->SetColor(theme.primary);
    // Bar and percentage both start at zero, matching each other before TitleSceneMgr takes them
    // over.
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
    ui::Text* percent =
        kit::Label(*root, "Percent", "0%", kit::TextRole::Value, kit::Place::Top({880, 56}, 0));
    percent->SetAlignment(ui::TextAnchor::MiddleRight);
    ui::Text* status =
        kit::Label(*canvas, "Status", "", kit::TextRole::Body, kit::Place::Bottom({1000, 60}, 220));
    status->SetAlignment(ui::TextAnchor::MiddleCenter);
    status->SetColor(theme.textMuted);
    root->SetActive(false); // shown when loading starts

    // The connection-failed panel over the title.
    SceneObject* conditionObject = SceneObject::Create("Popup_NetworkCondition", canvas);
    // Held inactive until the panel and its two texts are assigned further down, so the component
    // wakes with its references set.
    conditionObject->SetActive(false);
    auto* condition = conditionObject->AddComponent<Popup_NetworkCondition>();
    SceneObject* panel =
        kit::Panel(*canvas, "NetworkConnectionFailed", kit::Place::Center({880, 560}), theme.panel);
    ui::Text* heading =
        kit::Label(*panel, "Title", "NO CONNECTION", kit::TextRole::Title, kit::Place::Top({800, 110}, 30));
    heading->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Text* why = kit::Label(*panel, "Message",
                               "The game server could not be reached.\nCheck your network and try again.",
                               kit::TextRole::Body, kit::Place::Center({780, 200}, {0, 10}));
    why->SetWrap(true);
    why->SetAlignment(ui::TextAnchor::MiddleCenter);
    // The listeners keep a handle rather than the raw pointer: if the component is gone by the
    // time a button is pressed, Get gives null and the click does nothing.
    Handle<Popup_NetworkCondition> h(condition);
    // The outer lambda may capture by reference because it is called only inside this function.
    // The listener it installs outlives the function, so that one copies the handle and the member
    // pointer.
    const auto button = [&](const char* name, const char* caption, kit::ButtonRole role, float x,
                            void (Popup_NetworkCondition::*click)())
    {
        kit::MakeButton(*panel, name, caption, role, kit::Place::Bottom({300, 104}, 40))
            ->onClick.AddListener(
                [h, click]
                {
                    if (Popup_NetworkCondition* c = h.Get())
                        (c->*click)();
                });
        // The button is placed at the bottom centre first, then found again by name and moved
        // sideways, so names must be unique within the panel. Centres at -170 and 170 are 340
        // apart; with a width of 300 that leaves a gap of 40.
        ui::RectOf(*panel->FindChild(name)).SetAnchoredPosition({x, 40});
    };
    button("Quit", "QUIT", kit::ButtonRole::Secondary, -170, &Popup_NetworkCondition::OnClick_Quit);
    button("Retry", "RETRY", kit::ButtonRole::Primary, 170, &Popup_NetworkCondition::OnClick_Retry);
    condition->m_objPopup_NetworkConnectionFailed = panel;
    condition->m_textTitle = heading;
    condition->m_textMessage = why;
    conditionObject->SetActive(true);

    SceneObject* o = SceneObject::Create("TitleSceneMgr");
    // Inactive while its widgets are handed over, for the same reason as the connection popup
    // above.
    o->SetActive(false);
    auto* title = o->AddComponent<TitleSceneMgr>();
    title->textVersion = version;
    title->m_objRoot = root;
    title->m_textProgress = percent;
    title->m_imageProgress = fill;
    title->statusText = status;
    o->SetActive(true);
    version->SetText(GameVersionString());
    // Started last, when the status line, the message box layer and the connection panel exist to
    // show what the session reports.
    NetSession::StartFromTitle();
}

void BootScenes::BuildLobby(GameHost& host, Scene& /*scene*/)
{
    SceneObject* canvas = MakeCanvas("Canvas", 0);
    // Order 10 puts popups over the lobby's canvas at 0. The object is known by its name from here
    // on, so the returned pointer is not kept.
    MakeCanvas(PopupMgr::kCanvasName, 10);
    kit::EnsureMessageBoxLayer(); // there since the title; made here for a lobby started on its own
    auto* popups = SceneObject::Create("PopupMgr")->AddComponent<PopupMgr>();
    // Each screen group registers with the same popup manager before LobbyScene::Build runs, so
    // the lobby can open any of them from its first frame.
    RegisterShellPopups(host.GetRuntime(), *popups);
    // The ball and pin inventories' panels (before the menu that makes them) and popups.
    InventoryScreens::Register(host.GetRuntime(), popups);
    // The shop's panel and the gold packs' popup; the scene carries the ad network's start-up.
    RegisterShopScreens(host.GetRuntime(), popups);
    SceneObject::Create("ADMgr")->AddComponent<ADMgr>();
    // The lobby itself; its title bar carries the options button.
    LobbyScene::Build(*canvas, popups);
}
} // namespace zorvo
