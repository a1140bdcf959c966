/*
 * Connects static function hooks of lower layers to functions higher up, and reports on hooks that
 * are empty. FillHooks assigns the hooks, while AllHooks keeps a separate table whose rows test
 * their own hook when asked. MakeReport walks such a table and adds the two lists kept by the
 * wiring notes, FormatReport turns the result into text, and LogReport writes it in developer
 * builds. Because the table does not follow from the assignments, a change to a hook has to be
 * made in both places.
 */
#include "game/host/HookWiring.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/WiringNotes.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/ui/CanvasBGMgr.h"
#include "game/core/ui/ToolTipCtrl.h"
#include "game/core/ui/appear/UIAppearCtrl_Animation.h"
#include "game/data/TableTextComponents.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/UICurScore.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/lobby/LobbyMgr.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"
#include "game/net/session/KelMgr.h"
#include "game/net/session/ZorvoNetManager.h"
#include "game/services/CloudAuthMgr.h"
#include "game/shell/DeveloperTools.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/Popup_Support.h"
#include "game/shell/Popup_WebView.h"
#include "game/shell/SceneMgr.h"
#include "game/shell/TitleSceneMgr.h"
#include "game/shell/Transition.h"
#include "game/shell/ZorvoApplication.h"

#include <fmt/format.h>

namespace zorvo::wiring
{
namespace
{

// Finds the host when the quit comes, not when the handler is set, so the handler can stay set
// while there is no host; a quit then does nothing. The request goes to the host's input, which
// leaves the ending to its loop.
void QuitTheHost()
{
    if (GameHost* host = GameHost::Current())
        host->GetInput().RequestQuit();
}

// A label without the table component keeps its text, since there is no format string to fill.
void FormatTableLabel(ui::Text& label, const ValueList& args)
{
    if (ZorvoTextFromTable* text = label.GetSceneObject().GetComponent<ZorvoTextFromTable>())
        text->SetStringFormat(args);
}

std::string StoreUpdateUrl()
{
    // Asked only by the store-update notice, which the KelMgr raises itself.
    return KelMgr::Instance().GetStoreUpdateUrl();
}

#ifdef ZORVO_DEVELOPER
// Like the two queries below, answers false while there is no lane master: the test on the left
// stops the pointer from being used when it is null.
bool LaneIsTrain()
{
    return ZorvoLaneMaster::Static && ZorvoLaneMaster::Static->IsTrain();
}

bool LaneIsPvpOrDeathMatch()
{
    return ZorvoLaneMaster::Static && ZorvoLaneMaster::Static->IsPVPOrDeathMatch();
}

bool LaneIsEventMode()
{
    return ZorvoLaneMaster::Static && ZorvoLaneMaster::Static->IsEventMode();
}
#endif

// A template because hooks may differ in type. The cast is needed for types such as std::function,
// whose conversion to bool is explicit and would not happen in a plain return. A null function
// pointer or an empty std::function gives false.
template <class F> bool Set(const F& f)
{
    return static_cast<bool>(f);
}
} // namespace

// One line per hook; the ones not filled here are in AllHooks() with what will fill them.
void FillHooks()
{
    // a tool tip's string-table label
    ToolTipCtrl::hooks.formatLabel = &FormatTableLabel;
    // the store page of "update the game"
    CloudAuthMgr::storeUpdateUrl = &StoreUpdateUrl;
    // quit buttons end the host's loop
    MyGlobals::SetQuitHandler(&QuitTheHost);
    // the back-to-title of lower floors
    ZorvoGlobal::SetGoBackToTitle(&Transition::GoBackToTitle);
    // the challenge screens' loading screen is the lobby's
    eventmode::LobbyHooks::forceActivateLoadDialogue = [](bool on)
    {
        // The lobby is looked up on each call, so the hook may stay filled when no lobby is there;
        // the request is then dropped.
        if (LobbyMgr* lobby = LobbyMgr::Current())
            lobby->ForceActivateLoadDialogue(on);
    };
#ifdef ZORVO_DEVELOPER
    // cheat buttons shown in practice
    CheatButtonCtrl::hooks.isTrain = &LaneIsTrain;
    // ... in 1 vs 1 games
    CheatButtonCtrl::hooks.isPVPOrDeathMatch = &LaneIsPvpOrDeathMatch;
    // ... in event games
    CheatButtonCtrl::hooks.isEventMode = &LaneIsEventMode;
#endif
}

// The macro uses the hook's expression twice: as text for the name, and inside a lambda that reads
// the hook whenever isSet is called. A hook filled or cleared after the table was built is
// therefore reported as it is now. The lambda captures nothing, which is what lets it become the
// plain function pointer that Hook stores.
const std::vector<Hook>& AllHooks()
{
    // clang-format off
#define ZORVO_HOOK(hook, notes) Hook{#hook, [] { return Set(hook); }, notes}
    // Built on the first call and then shared, so callers can keep the reference. Hook stores bare
    // pointers for name and notes; string literals suit this because they last as long as the
    // program.
    static const std::vector<Hook> hooks = {
        // Filled by FillHooks.
        ZORVO_HOOK(ToolTipCtrl::hooks.formatLabel, "FillHooks"),
        ZORVO_HOOK(CloudAuthMgr::storeUpdateUrl, "FillHooks"),
        ZORVO_HOOK(eventmode::LobbyHooks::forceActivateLoadDialogue, "FillHooks"),
#ifdef ZORVO_DEVELOPER
        ZORVO_HOOK(CheatButtonCtrl::hooks.isTrain, "FillHooks"),
        ZORVO_HOOK(CheatButtonCtrl::hooks.isPVPOrDeathMatch, "FillHooks"),
        ZORVO_HOOK(CheatButtonCtrl::hooks.isEventMode, "FillHooks"),
#endif
        // Filled while an object lives (a registration, not a wiring).
        ZORVO_HOOK(ZorvoLaneMaster::addNetSync, "filled by GameNet while it lives (1 vs 1 sync pair)"),
        // Also so: MyGlobals' tutorial query, set by ZorvoLaneMaster on Awake (the lane's own tests
        // play the tutorial without a host).
        // Not yet built: what will fill each.
        ZORVO_HOOK(SceneMgr::hooks.ensurePushManager, "empty on purpose: no push service on the desktop"),
        ZORVO_HOOK(SceneMgr::hooks.queryLocale, "empty on purpose: the platform's locale"),
        ZORVO_HOOK(Popup_Support::hooks.setOptionMenuWebview, "not yet built: notice board's web view"),
        ZORVO_HOOK(ZorvoApplication::hooks.setResolution, "empty on purpose: the desktop window is the player's"),
        ZORVO_HOOK(ZorvoApplication::hooks.screenSize, "empty on purpose: the portrait frame's default"),
        ZORVO_HOOK(TitleSceneMgr::hooks.isShowingLoginButtons, "not yet built: sign-in buttons of the title"),
        ZORVO_HOOK(TitleSceneMgr::hooks.releaseUnusedResources, "not yet built: resource release"),
        ZORVO_HOOK(Popup_WebView::hooks.setPopupWebviewScript, "not yet built: notice board"),
        ZORVO_HOOK(Popup_WebView::hooks.showWebview, "not yet built: notice board"),
        ZORVO_HOOK(Popup_WebView::hooks.destroyWebview, "not yet built: notice board"),
        ZORVO_HOOK(PopupCtrl::hooks.existAccountLoginTry, "not yet built: sign-in of a linked account"),
        ZORVO_HOOK(PopupCtrl::hooks.existAccountLoginTryCancel, "not yet built: sign-in of a linked account"),
        ZORVO_HOOK(PopupCtrl::hooks.tutorialCompleteAnalytics, "not yet built: tutorial"),
        ZORVO_HOOK(ZorvoNetManager::instantRewardCount, "not yet built: lobby's instant rewards"),
        ZORVO_HOOK(ZorvoNetManager::clearExitFromSpareMode, "not yet built: lobby's spare-mode exit"),
        ZORVO_HOOK(ZorvoNetManager::addInstantReward, "not yet built: lobby's instant rewards"),
        ZORVO_HOOK(UICurScore::tutorialTotal, "not yet built: tutorial"),
        ZORVO_HOOK(ZorvoUIDialogGameResult::tutorialTotalScore, "not yet built: tutorial"),
        ZORVO_HOOK(ZorvoShootArrow::tutorialSequence, "not yet built: tutorial"),
        ZORVO_HOOK(UIAppearCtrl_Animation::firstBallIsBounce, "not yet built: tutorial"),
        ZORVO_HOOK(PlayerPictures::setPlayerPicture, "not yet built: lobby's profile pictures"),
        ZORVO_HOOK(PlayerPictures::getPlayerFlag, "not yet built: lobby's profile flags"),
        ZORVO_HOOK(CanvasScaleAssistance::screenSize, "empty on purpose: the host's frame (tests replace it)"),
        ZORVO_HOOK(PhoneVibration::handler, "empty on purpose: no vibration on the desktop"),
    };
    // clang-format on
#undef ZORVO_HOOK
    return hooks;
}

// Takes a snapshot: hooks filled later do not change a Report already made. Passing another list
// checks those hooks instead, but the two lists from the wiring notes are added whichever hooks
// are given.
Report MakeReport(const std::vector<Hook>& hooks)
{
    Report report;
    // Hooks left empty on purpose are listed too, and the note tells them apart. An empty
    // PhoneVibration::handler gives "PhoneVibration::handler: empty on purpose: no vibration on
    // the desktop".
    for (const Hook& h : hooks)
        if (!h.isSet())
            report.emptyHooks.push_back(fmt::format("{}: {}", h.name, h.notes));
    report.unheardBusNames = UnheardBusNames();
    report.statesWithoutRoutine = StatesWithoutRoutine();
    return report;
}

std::vector<std::string> FormatReport(const Report& report)
{
    std::vector<std::string> lines;
    // Adds one heading with its count, then the items indented by two spaces. Two empty hooks give
    // "hooks still empty (2):" and two lines below it; an empty list adds no heading. The order of
    // the calls below is the order in the log.
    auto part = [&lines](const char* heading, const std::vector<std::string>& items)
    {
        if (items.empty())
            return;
        lines.push_back(fmt::format("{} ({}):", heading, items.size()));
        for (const std::string& item : items)
            lines.push_back("  " + item);
    };
    part("hooks still empty", report.emptyHooks);
    part("bus names raised with no listener", report.unheardBusNames);
    part("states with no routine", report.statesWithoutRoutine);
    return lines;
}

// Other builds compile an empty body, so the parameter is marked as possibly unused to avoid a
// warning there.
void LogReport([[maybe_unused]] const char* when)
{
#ifdef ZORVO_DEVELOPER
    // Written even when the report has no lines, so the log still shows that the check ran.
    log::Info("wiring check {}:", when);
    // The lines own their text and do not depend on the temporary Report they were made from. Each
    // goes to the log as an argument, not as the format, so braces inside a name are not taken for
    // placeholders.
    for (const std::string& line : FormatReport(MakeReport()))
        log::Info("{}", line);
#endif
}
} // namespace zorvo::wiring
