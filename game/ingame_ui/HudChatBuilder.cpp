// The HUD's chat panel, pause panel, centre notice line and spare-mode bonus-time notice (one piece
// of HudBuilder).

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/WyDeactivateObject.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/core/ui/UiPictures.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/ingame_ui/HudLook.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/NotiMgr.h"
#include "game/ingame_ui/UINotiBonusTime.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/ingame_ui/ZorvoUIPlayChat.h"
#include "game/ingame_ui/ZorvoUIPlayChatButton.h"
#include "game/ingame_ui/ZorvoUIPlayPause.h"

#include <array>
#include <string>

namespace zorvo
{
namespace
{
using kit::Place;
using namespace hudlook;

// The height is set by the rows below: the last phrase starts at 378 + 4 * 78 = 690 and ends at
// 758, leaving 22. Both the emoticon and phrase grids end at 668 of the 700 width.
constexpr glm::vec2 kChatPanelSize{700.0f, 780.0f};
constexpr float kChatPanelLeft = 24.0f;
// The phrases on the panel (string-table ids; chat ids from 10001 on are phrases).
constexpr std::array<int, 10> kPhraseIds = {19101, 19102, 19103, 19104, 19105,
                                            19106, 19107, 19108, 19109, 19110};
// Matched to kPhraseIds by index. Both arrays have a fixed size of ten, so a text left out at the
// end would compile and leave a null pointer.
constexpr std::array<const char*, 10> kPhraseFallback = {"Hello!",    "Good luck!", "Nice shot!",   "Wow!",
                                                         "So close!", "Oops!",      "Well played!", "Thanks!",
                                                         "Rematch?",  "Good game!"};

// Keeps the chat component and the open button on a holder that stays on, while only the panel is
// hidden. The HUD gets the holder, so switching that off takes away the button as well as the
// panel.
void BuildChat(ZorvoUIPlay& hud, SceneObject& canvas)
{
    SceneObject* holder = kit::Widget(canvas, "Chat", Place::Fill());
    auto* chat = holder->AddComponent<ZorvoUIPlayChat>();

    // The open button on the left edge, across from the spin readout.
    ui::Button* open = kit::MakeButton(*holder, "Open", "CHAT", kit::ButtonRole::Secondary,
                                       Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, -170}, {160, 110}});
    chat->buttonChatOpen = open;

    // The panel, in at the left edge; out it waits beyond the left edge, hidden.
    SceneObject* panel =
        kit::Panel(*holder, "Panel",
                   Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kChatPanelLeft, 60}, kChatPanelSize}, kCard);
    // Read back after the panel has been placed, so the slide ends where the layout put it. This
    // must stay ahead of the move to the outer position below.
    const glm::vec3 in = panel->GetTransform().GetLocalPosition();
    // The shift is 700 + 24 + 16 = 740, which takes the left edge from 24 to -716 and the right
    // edge to -16, fully out of view with 16 to spare.
    const glm::vec3 out = in - glm::vec3(kChatPanelSize.x + kChatPanelLeft + 16.0f, 0.0f, 0.0f);
    auto* slide = panel->AddComponent<tween::TweenPosition>();
    slide->from = out;
    slide->to = in;
    slide->method = tween::TweenMethod::EaseOut;
    // Disabled so that nothing slides until the chat is opened.
    slide->SetEnabled(false);
    // The panel waits at the start of its slide, so the first opening doesn't flash it at its
    // final place.
    panel->GetTransform().SetLocalPosition(out);
    panel->SetActive(false);
    chat->rootChat = panel;
    chat->tweenPosition = slide;

    kit::Label(*panel, "Title", "CHAT", kit::TextRole::Heading, Place::TopLeft({28, 18}, {300, 56}));
    ui::Button* close = kit::MakeButton(*panel, "Close", "X", kit::ButtonRole::Secondary,
                                        Place::TopLeft({600, 14}, {84, 70}));
    chat->buttonChatClose = close;

    // Emoticons: two rows of four.
    const std::vector<int> emoticons = kit::UiPictures::EmoticonIds();
    // Ids past the eighth are ignored and fewer just leave gaps. A third row would start at 96 + 2
    // * 138 = 372 and cover the phrases, which begin at 378.
    for (size_t i = 0; i < emoticons.size() && i < 8; ++i)
    {
        const int id = emoticons[i];
        // Columns are 164 apart and rows 138. Index 5 is column 1, row 1, at (192, 234).
        const glm::vec2 at{28.0f + static_cast<float>(i % 4) * 164.0f,
                           96.0f + static_cast<float>(i / 4) * 138.0f};
        ui::Button* b = kit::MakeButton(*panel, "Emoticon" + std::to_string(id), "",
                                        kit::ButtonRole::Secondary, Place::TopLeft(at, {148, 124}));
        ui::Image* icon =
            kit::Widget(b->GetSceneObject(), "Icon", Place::Fill(12))->AddComponent<ui::Image>();
        icon->SetTexture(
            ZorvoResourceManager::LoadSprite(kit::UiPictures::EmoticonFolder + std::to_string(id)).image);
        // The button carries the id itself, the same one that named its picture, so what is
        // pressed and what is seen can't differ.
        b->GetSceneObject().AddComponent<ZorvoUIPlayChatButton>()->emotion = id;
    }

    // Phrases: two columns of five.
    for (size_t i = 0; i < kPhraseIds.size(); ++i)
    {
        // Filled row by row: index 7 is column 1, row 3, at (28 + 326, 378 + 234) = (354, 612).
        const glm::vec2 at{28.0f + static_cast<float>(i % 2) * 326.0f,
                           378.0f + static_cast<float>(i / 2) * 78.0f};
        ui::Button* b = kit::MakeButton(*panel, "Phrase" + std::to_string(kPhraseIds[i]),
                                        hud::Text(kPhraseIds[i], kPhraseFallback[i]),
                                        kit::ButtonRole::Secondary, Place::TopLeft(at, {314, 68}));
        if (ui::Text* caption = b->GetSceneObject().GetComponentInChildren<ui::Text>(true))
            caption->SetFontSize(30);
        // Only the string id is kept on the button, not the caption, so the phrase isn't tied to
        // the wording shown here.
        b->GetSceneObject().AddComponent<ZorvoUIPlayChatButtonText>()->stringId = kPhraseIds[i];
    }
    hud.chat = holder;
}

// Builds the pause panel hidden and gives the HUD two hooks to it, so that callers need not know
// the component.
void BuildPause(ZorvoUIPlay& hud, SceneObject& canvas)
{
    SceneObject* root = kit::Widget(canvas, "Pause", Place::Fill());
    // The veil comes first to lie under the card. The names Dim and Card are part of the paths
    // BlockPressesBehindPanels looks up; renaming one would quietly let presses through that
    // panel.
    kit::Widget(*root, "Dim", Place::Fill())->AddComponent<ui::Image>()->SetColor(kit::Theme().dim);
    SceneObject* card = kit::Panel(*root, "Card", Place::Center({720, 520}), kit::Theme().panel);
    kit::Label(*card, "Title", "PAUSED", kit::TextRole::Title, Place::Top({600, 90}, 40))
        ->SetAlignment(ui::TextAnchor::MiddleCenter);
    kit::Label(*card, "Body", "The game goes on while this is open.", kit::TextRole::Muted,
               Place::Top({620, 60}, 150))
        ->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Button* giveUp = kit::MakeButton(*card, "GiveUp", "GIVE UP", kit::ButtonRole::Danger,
                                         Place::TopLeft({50, 300}, {300, 120}));
    ui::Button* carryOn = kit::MakeButton(*card, "Continue", "CONTINUE", kit::ButtonRole::Primary,
                                          Place::TopLeft({370, 300}, {300, 120}));
    auto* pause = root->AddComponent<ZorvoUIPlayPause>();
    pause->root = root;
    pause->buttonGiveup = giveUp;
    pause->buttonContinue = carryOn;
    root->SetActive(false);
    hud.pause = root;

    // The hooks hold a handle and not the pointer, so calling one after the panel is gone does
    // nothing. The notice hooks below follow the same rule.
    Handle<ZorvoUIPlayPause> p(pause);
    hud.parts.pauseActivate = [p](bool on)
    {
        if (ZorvoUIPlayPause* panel = p.Get())
            panel->Activate(on);
    };
    // Kept apart from pauseActivate because it takes no wanted state: the component decides what
    // the back button does.
    hud.parts.pauseToggleByBackButton = [p]
    {
        if (ZorvoUIPlayPause* panel = p.Get())
            panel->ActivateByBackButton();
    };
}

void BuildNotices(ZorvoUIPlay& hud, SceneObject& canvas)
{
    // The centre line, over the pins' end of the lane and clear of the aiming area.
    SceneObject* holder = kit::Widget(canvas, "Noti", Place::Top({900, 140}, 660));
    // The manager sits on the holder, which stays on, and only the line under it is switched.
    // Hiding the line therefore doesn't disable the manager.
    auto* noti = holder->AddComponent<NotiMgr>();
    SceneObject* line = kit::Panel(*holder, "Line", Place::Fill(), kRibbon);
    ui::Text* text = Bold(*line, "Text", "", 42, render::Color(1.0f), Place::Fill(24));
    text->SetWrap(true);
    noti->m_text = text;
    UIAppearCtrl* appear = Appearing(*line, 0.2f);
    // Slightly longer than the 0.2 given to Appearing above; a shorter delay could cut the clip
    // off.
    appear->m_fDelayDeactive = 0.25f; // off once its clip has played
    noti->m_scriptAppearCtrl = appear;
    line->SetActive(false);

    Handle<NotiMgr> n(noti);
    hud.parts.notiShow = [n](int textId, float autoHideSeconds)
    {
        NotiMgr* mgr = n.Get();
        if (mgr == nullptr)
            return;
        // The text id itself isn't passed on: it is turned into a kind, and an id other than these
        // two becomes NONE. A new notice needs a case here.
        const eNOTIFICATION kind = textId == NotiMgr::kTextWaitRival ? eNOTIFICATION::WAIT_RIVAL
                                   : textId == NotiMgr::kTextTouchedDuringRivalTurn
                                       ? eNOTIFICATION::TOUCHED_DURING_RIVAL_TURN
                                       : eNOTIFICATION::NONE;
        // Zero or a negative time means no automatic hiding. A time of 2 gives (kind, true, 2),
        // while 0 gives (kind, false, 0) and leaves the line up for notiHide.
        mgr->ShowNoti(kind, autoHideSeconds > 0.0f, autoHideSeconds);
    };
    hud.parts.notiHide = [n]
    {
        if (NotiMgr* mgr = n.Get())
            mgr->HideNoti();
    };

    // The spare mode's bonus seconds, in the notice line's place (free in that mode, clear of the
    // clock, its reward preview and the hurry-up notice); it hides itself.
    SceneObject* bonus = kit::Panel(canvas, "BonusTime", Place::Top({520, 130}, 665), kRibbon);
    Bold(*bonus, "Caption", "BONUS TIME", 40, kGold, Place::Left({300, 100}, 30));
    auto* seconds = bonus->AddComponent<UINotiBonusTime>();
    ui::Text* value = Bold(*bonus, "Seconds", "0", 72, render::Color(1.0f), Place::Right({140, 110}, 60));
    seconds->m_textTime = value;
    Bold(*bonus, "Unit", "s", 44, render::Color(1.0f), Place::Right({40, 100}, 24));
    // The delay is set while the canvas is still off, and the panel is then switched off itself,
    // so it doesn't appear when the match display starts.
    bonus->AddComponent<WyDeactivateObject>()->deactivateDelay = 2.0f;
    bonus->SetActive(false);
    hud.rootNotiBonusTime = bonus;
    Handle<UINotiBonusTime> b(seconds);
    // Sets the number only. The panel is shown through rootNotiBonusTime, so a caller has to do
    // both.
    hud.parts.bonusTimeText = [b](int s)
    {
        if (UINotiBonusTime* t = b.Get())
            t->SetTime(s);
    };
}
} // namespace

// Stacks the three pieces by build order; the pause panel comes last so that its veil also covers
// the chat and the notices.
void HudBuilder::BuildChatPauseNotices(ZorvoUIPlay& hud, SceneObject& canvas)
{
    BuildChat(hud, canvas);
    BuildNotices(hud, canvas); // over the chat panel: a hint must be read
    BuildPause(hud, canvas);
}

// Works by name from the canvas and skips a path or graphic it can't find. It is called once, with
// the panels still closed, and the setting stays on them for each later opening.
void HudBuilder::BlockPressesBehindPanels(SceneObject& canvas)
{
    // The open panels take the presses that fall between their buttons (not the lane behind them).
    for (const char* path : {"Chat/Panel", "Pause/Dim", "Pause/Card"})
        if (SceneObject* o = canvas.Find(path))
            if (ui::Graphic* g = o->GetComponent<ui::Graphic>())
                g->SetRaycastTarget(true);
}
} // namespace zorvo
