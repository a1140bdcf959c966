/*
 * Builds in code the widget trees of the spare challenge, the strike challenge and the training
 * result, and adds the spare timer and reward preview to the play HUD. Each screen builder makes
 * an inactive canvas, puts a dimmed root and its panels under it, adds the controller components
 * and stores the widgets in their fields; the canvas is activated as the last step. The small
 * helpers at the top keep the spare and strike rooms alike, so a change in one of them moves both
 * screens.
 */
#include "game/ingame_ui/EventModeScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/core/ui/ScreenKit.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/HudLook.h"
#include "game/ingame_ui/SpareModeBestScore.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/ingame_ui/SpareModeResultMgr.h"
#include "game/ingame_ui/SpareModeRewardPreviewCtrl.h"
#include "game/ingame_ui/SpareModeRewardSlotCtrl.h"
#include "game/ingame_ui/SpareModeRuleCtrl.h"
#include "game/ingame_ui/SpareModeTimerCtrl.h"
#include "game/ingame_ui/SpareModeWaitingRoomMgr.h"
#include "game/ingame_ui/StrikeModeBestScore.h"
#include "game/ingame_ui/StrikeModeMgr.h"
#include "game/ingame_ui/StrikeModeResultMgr.h"
#include "game/ingame_ui/StrikeModeWaitingRoomMgr.h"
#include "game/ingame_ui/StrikeRuleMgr.h"
#include "game/ingame_ui/TrainModeResultMgr.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/match/ZorvoLaneMaster.h"

#include <array>
#include <string>

namespace zorvo
{
namespace
{
using kit::Place;
using kit::TextRole;
using namespace hudlook;

const render::Color kSpareTint = render::Rgba8(0x5EEAD4FF);
const render::Color kStrikeTint = render::Rgba8(0xFFD24AFF);
const render::Color kRed = render::Rgba8(0xF05252FF);
const char* const kTabNames[3] = {"RULES", "REWARDS", "OIL"};

// C is deduced from both the target and the member pointer, and the two must agree. A handler
// declared in a base class therefore needs its target cast to that base, as the calls for
// EventWaitingRoom and EventRulePanel do.
template <class C> void OnClick(ui::Button* button, C* target, void (C::*fn)())
{
    // The listener keeps a handle instead of the raw pointer, so a click that arrives after the
    // target is gone finds null and does nothing.
    Handle<C> h(target);
    button->onClick.AddListener(
        [h, fn]
        {
            if (C* c = h.Get())
                (c->*fn)();
        });
}

// The canvas is handed back inactive. The caller must activate it once all fields are filled, or
// nothing under it will show.
SceneObject* MakeCanvas(const char* name, SceneObject* parent)
{
    SceneObject* canvas = SceneObject::Create(name, parent);
    canvas->SetActive(false); // wired before its first enable
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(EventModeScreens::kSortingOrder);
    ui::RectOf(*canvas);
    return canvas;
}

// The dimmed root every panel of a mode sits on.
SceneObject* MakeRoot(SceneObject& canvas)
{
    SceneObject* root = kit::Widget(canvas, "Root", Place::Fill());
    root->AddComponent<ui::Image>()->SetColor(kit::Theme().dim);
    return root;
}

// The alignment is set after the label is made, so the anchor replaces whatever alignment came
// with the role; text is centred unless the caller asks otherwise.
ui::Text* Text(SceneObject& parent, const char* name, const std::string& text, TextRole role,
               const Place& place, ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter)
{
    ui::Text* t = kit::Label(parent, name, text, role, place);
    t->SetAlignment(anchor);
    return t;
}

// A panel with a title band and a scale tween that opens (forward) and closes (reverse) it.
SceneObject* MakePanel(SceneObject& parent, const char* name, const Place& place, const std::string& title,
                       render::Color tint, tween::TweenScale** tweenOut)
{
    SceneObject* panel = kit::Panel(parent, name, place, kit::Theme().panel);
    // The anchors span the panel's top edge and the pivot is at the top, so the band takes the
    // full width of a panel of any size and hangs 120 units down from its edge.
    SceneObject* band =
        kit::Panel(*panel, "Header", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}}, kit::Theme().header);
    // The side margins of 120 keep the title clear of the header buttons, which are 96 wide and
    // stand 16 from the edge, so they end at 112.
    Bold(*band, "Title", title, 56, tint, Place::Fill(120.0f, 120.0f, 0.0f, 0.0f));
    auto* tween = panel->AddComponent<tween::TweenScale>();
    tween->from = glm::vec3(0.85f);
    tween->to = glm::vec3(1.0f);
    tween->duration = EventModeScreens::kPanelSeconds;
    tween->method = tween::TweenMethod::EaseOut;
    // Panels still open and close at normal speed while the game time is slowed or stopped.
    tween->ignoreTimeScale = true;
    // Left off so that building a panel plays nothing. The caller gets the tween through tweenOut,
    // to hand to a controller or, as in BuildTrainResult, to enable itself.
    tween->SetEnabled(false);
    *tweenOut = tween;
    return panel;
}

ui::Button* BackButton(SceneObject& panel)
{
    // The panel must come from MakePanel: the "Header" child is used without a null check.
    SceneObject* band = panel.FindChild("Header");
    return kit::MakeButton(*band, "BackButton", "<", kit::ButtonRole::Secondary, Place::Left({96, 88}, 16));
}

// One tier row: the spares needed and two prize places.
SpareModeRewardSlotCtrl* MakeTierRow(SceneObject& parent)
{
    // The child count is read before the row is added, so it is the row's own index: row 0 lies at
    // y 20, row 2 at 20 + 264 = 284, with 16 units between rows. The parent must hold nothing but
    // tier rows, or the extra children would push the rows down.
    const int index = static_cast<int>(parent.GetChildCount());
    SceneObject* row = kit::Panel(
        parent, "Tier" + std::to_string(index),
        Place::TopLeft({20, 20.0f + 132.0f * static_cast<float>(index)}, {800, 116}), kit::Theme().row);
    // The row is returned unfilled, with empty texts and icons without a texture. In the slot's
    // arrays, index k ties together the icon, amount and dash of one prize place.
    auto* slot = row->AddComponent<SpareModeRewardSlotCtrl>();
    slot->m_textCondition = Text(*row, "Condition", "", TextRole::Heading, Place::Left({300, 100}, 24),
                                 ui::TextAnchor::MiddleLeft);
    for (size_t k = 0; k < 2; ++k)
    {
        // The places start at 330 and 560 and are 220 wide, so they follow the condition text,
        // which ends at 324, and finish at 780 inside the 800 wide row.
        const float x = 330.0f + 230.0f * static_cast<float>(k);
        SceneObject* place =
            kit::Widget(*row, "Slot" + std::to_string(k), Place::TopLeft({x, 8}, {220, 100}));
        slot->m_arrObjIconSlot[k] = place;
        kit::Panel(*place, "Back", Place::Fill(), kit::Theme().panelInset);
        ui::Image* icon = kit::Widget(*place, "Icon", Place::Left({84, 84}, 8))->AddComponent<ui::Image>();
        slot->m_arrImgRewardIcon[k] = icon;
        SceneObject* amount = kit::Widget(*place, "Amount", Place::Right({120, 90}, 6));
        slot->m_arrObjAmount[k] = amount;
        slot->m_arrTextAmount[k] =
            Text(*amount, "Text", "", TextRole::Value, Place::Fill(), ui::TextAnchor::MiddleRight);
        slot->m_arrObjNone[k] = &Text(*place, "None", "-", TextRole::Muted, Place::Fill())->GetSceneObject();
    }
    return slot;
}

// The rewards page of a waiting room: the tier rows, or a line saying the event lists none.
void MakeRewardsPage(SceneObject& page, EventWaitingRoom& w, SpareModeRewardSlotCtrl::RowTemplate rows)
{
    // No row is made here. The room gets an empty parent and the row factory, and the rows come
    // into being when the factory is called with that parent.
    w.m_transParent = kit::Widget(page, "Tiers", Place::Fill(20.0f));
    w.rowTemplate = std::move(rows);
    ui::Text* none = Text(page, "NoReward", "No rewards are listed for this challenge yet.", TextRole::Muted,
                          Place::Top({800, 80}, 60));
    none->SetWrap(true);
    none->GetSceneObject().SetActive(false);
    w.m_objNoReward = &none->GetSceneObject();
}

// The tab heads and pages of a waiting room; heads[i] is the highlight of tab i.
struct Tabs
{
    // Entries with the same index belong to one tab, in the order of kTabNames: 0 rules, 1
    // rewards, 2 oil.
    std::array<ui::Button*, 3> buttons{};
    std::array<SceneObject*, 3> plain{}, selected{}, pages{};
};

Tabs MakeTabs(SceneObject& room, render::Color tint)
{
    Tabs tabs;
    for (int i = 0; i < 3; ++i)
    {
        // The heads start at 40, 340 and 640 and are 280 wide, so the last one ends at 920, level
        // with the right edge of the 880 wide pages below.
        const float x = 40.0f + 300.0f * static_cast<float>(i);
        ui::Button* b = kit::MakeButton(room, std::string("Cap") + kTabNames[i], kTabNames[i],
                                        kit::ButtonRole::Secondary, Place::TopLeft({x, 150}, {280, 88}));
        tabs.buttons[static_cast<size_t>(i)] = b;
        // An empty object beside the highlight. The strike room stores these for its unselected
        // heads; the spare room uses just the highlights.
        tabs.plain[static_cast<size_t>(i)] = kit::Widget(b->GetSceneObject(), "Plain", Place::Fill());
        // The highlight covers the whole button including its caption, so the tab name is written
        // again on top of it in the backdrop colour.
        SceneObject* chosen = kit::Panel(b->GetSceneObject(), "Selected", Place::Fill(), tint);
        Bold(*chosen, "Caption", kTabNames[i], 34, kit::Theme().backdrop, Place::Fill());
        chosen->SetActive(i == 0);
        tabs.selected[static_cast<size_t>(i)] = chosen;
        // The three pages lie in the same place, so no more than one may be active. The first page
        // and the first highlight start on together, which keeps head and page in step before any
        // click.
        SceneObject* page = kit::Panel(room, std::string("Page") + kTabNames[i],
                                       Place::TopLeft({40, 260}, {880, 700}), kit::Theme().panelInset);
        page->SetActive(i == 0);
        tabs.pages[static_cast<size_t>(i)] = page;
    }
    return tabs;
}

// The oil page: the stage's oil patterns, one line each.
EventWaitingRoom::OilzoneView MakeOilPage(SceneObject& page)
{
    Text(page, "Head", "OIL PATTERNS ON THIS LANE", TextRole::Heading, Place::Top({800, 70}, 30));
    ui::Text* list = Text(page, "Zones", "", TextRole::Body, Place::Fill(40.0f, 40.0f, 120.0f, 40.0f),
                          ui::TextAnchor::UpperCenter);
    list->SetWrap(true);
    // The refresh function is kept by the waiting room and holds a handle to the text, so a
    // refresh after the text is destroyed returns without touching it.
    Handle<ui::Text> h(list);
    EventWaitingRoom::OilzoneView view;
    view.refresh = [h](const std::vector<int>& zones)
    {
        ui::Text* t = h.Get();
        if (t == nullptr)
            return;
        std::string text;
        int n = 0;
        // A zero entry is skipped and uses up no number: zones 0, 5, 7 give "Zone 1: pattern 5"
        // and "Zone 2: pattern 7". The number shown is thus not the position in the list.
        for (int zone : zones)
            if (zone != 0)
                text += "Zone " + std::to_string(++n) + ": pattern " + std::to_string(zone) + "\n";
        // An empty list and a list of zeros both leave the text empty and show the dry lane line.
        t->SetText(text.empty() ? "A dry lane." : text);
    };
    return view;
}

// What both waiting rooms share below the tabs: best score, fee and entry.
void MakeRoomFooter(SceneObject& room, EventWaitingRoom& w, Handle<ui::Text>* bestOut, ui::Text** freeOut)
{
    // The two cards are 420 wide with 40 between them and end at 920, which leaves the same margin
    // of 40 on both sides of the 960 wide room. The name "Best" is looked up by the builders,
    // which add the best score component to this card.
    SceneObject* best = kit::Panel(room, "Best", Place::TopLeft({40, 990}, {420, 150}), kit::Theme().row);
    Text(*best, "Caption", "YOUR BEST", TextRole::Muted, Place::Top({380, 50}, 12));
    *bestOut = Bold(*best, "Value", "0", 64, kGold, Place::Bottom({380, 80}, 10));

    SceneObject* fee = kit::Panel(room, "Fee", Place::TopLeft({500, 990}, {420, 150}), kit::Theme().row);
    Text(*fee, "Caption", "ENTRY FEE", TextRole::Muted, Place::Top({380, 50}, 12));
    // The fee with its coin before it; both hide for a free entry.
    SceneObject* amount = kit::Widget(*fee, "Amount", Place::Bottom({300, 80}, 10));
    ui::Text* feeText =
        Text(*amount, "Text", "", TextRole::Value, Place::Right({220, 80}, 0), ui::TextAnchor::MiddleLeft);
    feeText->SetFontSize(56);
    // The coin is a child of the fee text, so switching off the text's object hides both. Its
    // right edge is set 12 units left of the text; with its 64 units it needs 76 of the 80 that
    // the 300 wide amount leaves beside the 220 wide text.
    ui::Image* coin = kit::Widget(feeText->GetSceneObject(), "Coin",
                                  Place{{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {-12, 0}, {64, 64}})
                          ->AddComponent<ui::Image>();
    coin->SetTexture(ZorvoResourceManager::GetRewardIconFromResources(eventmode::IconName_Coin).image);
    w.m_textEntryFee = feeText;
    // A null freeOut means a room without a free entry, and no label is made for it, as in the
    // strike room. bestOut, in contrast, must not be null.
    if (freeOut != nullptr)
    {
        // The label lies over the amount at the bottom of the same card, so the two must not show
        // together; the fee is the one that starts visible.
        ui::Text* free =
            Bold(*fee, "Free", "FREE", 64, render::Rgba8(0x86EFACFF), Place::Bottom({380, 80}, 10));
        free->GetSceneObject().SetActive(false);
        *freeOut = free;
    }
    // No listener is added here because each room has its own OnClick_Entry; the builder binds it
    // through m_buttonEntry after this call.
    w.m_buttonEntry =
        kit::MakeButton(room, "Entry", "ENTER", kit::ButtonRole::Primary, Place::Bottom({560, 130}, 40));
}

// Each rules text is shown in two places, on the rules tab and in the rules panel, so a longer
// text has to fit both.
const char* const kSpareRules = "Pick up as many spares as you can before the clock runs out.\n\n"
                                "Each turn you get one ball at a rack the server sets.\n"
                                "The more spares you make, the better the reward.\n\n"
                                "Your first entry is free.";
const char* const kStrikeRules = "Bowl as many strikes as you can in ten frames.\n\n"
                                 "Every strike counts toward your rank.\n"
                                 "Your best run is ranked against every player.";

// Both buttons are anchored to the bottom middle with their pivots on the facing edges. Retry ends
// 20 units left of the middle and Exit starts 20 right of it, so the gap is 40 in a panel of any
// width. Both out pointers are written without a check.
void MakeResultButtons(SceneObject& panel, ui::Button** retry, ui::Button** exit)
{
    *retry = kit::MakeButton(panel, "Retry", "RETRY", kit::ButtonRole::Primary,
                             Place{{0.5f, 0}, {0.5f, 0}, {1, 0}, {-20, 40}, {360, 120}});
    *exit = kit::MakeButton(panel, "Exit", "EXIT", kit::ButtonRole::Secondary,
                            Place{{0.5f, 0}, {0.5f, 0}, {0, 0}, {20, 40}, {360, 120}});
}
} // namespace

// Builds the waiting room, the rules panel and the result panel in that order under one root, and
// leaves all three switched off. EventModeFlow calls Initialize on the returned component to open
// the challenge.
SpareModeMgr* EventModeScreens::BuildSpare(SceneObject* parent)
{
    SceneObject* canvas = MakeCanvas(kSpareCanvas, parent);
    auto* mgr = canvas->AddComponent<SpareModeMgr>();
    SceneObject* root = MakeRoot(*canvas);
    mgr->m_objRoot = root;
    // The waiting room and the rules panel share this factory, so their tier rows look the same.
    // It captures nothing and can therefore be kept after this function has returned.
    const auto rowTemplate = [](SceneObject& p) { return MakeTierRow(p); };

    // The waiting room.
    tween::TweenScale* roomTween = nullptr;
    SceneObject* room = MakePanel(*root, "WaitingRoom", Place::Center({960, 1420}), "SPARE CHALLENGE",
                                  kSpareTint, &roomTween);
    auto* w = room->AddComponent<SpareModeWaitingRoomMgr>();
    w->m_tweenScale = roomTween;
    OnClick(BackButton(*room), static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_BackButton);
    OnClick(kit::MakeButton(*room->FindChild("Header"), "RuleExplanation", "?", kit::ButtonRole::Secondary,
                            Place::Right({96, 88}, 16)),
            static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_RuleExplanation);
    Tabs tabs = MakeTabs(*room, kSpareTint);
    OnClick(tabs.buttons[0], static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_CapRules);
    OnClick(tabs.buttons[1], static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_CapRewards);
    OnClick(tabs.buttons[2], static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_CapOil);
    // Both lists are filled in tab order and must stay parallel, since a tab's highlight and its
    // page are matched by index.
    for (size_t i = 0; i < 3; ++i)
    {
        w->m_arrObjCaps.emplace_back(tabs.selected[i]);
        w->m_arrObjDetails.emplace_back(tabs.pages[i]);
    }
    ui::Text* rules = Text(*tabs.pages[0], "Text", kSpareRules, TextRole::Body, Place::Fill(40.0f),
                           ui::TextAnchor::UpperCenter);
    rules->SetWrap(true);
    MakeRewardsPage(*tabs.pages[1], *w, rowTemplate);
    w->oilzoneDetail = MakeOilPage(*tabs.pages[2]);
    SceneObject* left = kit::Widget(*room, "RemainTime", Place::TopLeft({40, 1160}, {880, 60}));
    Text(*left, "Caption", "ENDS IN", TextRole::Muted, Place::Left({200, 60}, 0), ui::TextAnchor::MiddleLeft);
    w->m_textRemainTime =
        Text(*left, "Text", "", TextRole::Heading, Place::Right({660, 60}, 0), ui::TextAnchor::MiddleRight);
    Handle<ui::Text> best;
    ui::Text* free = nullptr;
    MakeRoomFooter(*room, *w, &best, &free);
    w->m_textFree = free;
    // This has to follow MakeRoomFooter, which makes the "Best" card and fills the handle; the
    // result of FindChild is used unchecked.
    room->FindChild("Best")->AddComponent<SpareModeBestScore>()->m_textCurScore = best;
    OnClick(w->m_buttonEntry.Get(), w, &SpareModeWaitingRoomMgr::OnClick_Entry);
    // The rules panel does not exist yet; the real handle is stored once it has been built below.
    w->m_objRule = nullptr;
    // Switched off while the canvas is still inactive, so activating the canvas at the end does
    // not enable the room's components before the challenge is opened.
    room->SetActive(false);
    mgr->m_objWaitingRoom = room;

    // The rules panel, over the waiting room.
    tween::TweenScale* ruleTween = nullptr;
    SceneObject* rule =
        MakePanel(*root, "Rule", Place::Center({960, 1300}), "HOW TO PLAY", kSpareTint, &ruleTween);
    auto* r = rule->AddComponent<SpareModeRuleCtrl>();
    r->m_tweenScale = ruleTween;
    r->rowTemplate = rowTemplate;
    OnClick(BackButton(*rule), static_cast<EventRulePanel*>(r), &EventRulePanel::OnClick_BackButton);
    // The text takes y 160 to 580 and the tier rows below it 600 to 1220, within the panel's
    // height of 1300.
    ui::Text* ruleText = Text(*rule, "Text", kSpareRules, TextRole::Body,
                              Place::TopLeft({60, 160}, {840, 420}), ui::TextAnchor::UpperCenter);
    ruleText->SetWrap(true);
    r->m_transParent = kit::Widget(*rule, "Tiers", Place::TopLeft({60, 600}, {840, 620}));
    rule->SetActive(false);
    mgr->m_objRule = rule;
    // The room and the canvas hold the same panel, so the first-visit showing and the room's rule
    // button work on one object.
    w->m_objRule = rule;

    // The result panel.
    tween::TweenScale* resultTween = nullptr;
    SceneObject* result =
        MakePanel(*root, "Result", Place::Center({960, 1200}), "CHALLENGE OVER", kSpareTint, &resultTween);
    auto* res = result->AddComponent<SpareModeResultMgr>();
    res->m_textName = Text(*result, "Name", "", TextRole::Heading, Place::Top({800, 70}, 150));
    Text(*result, "PointCaption", "SPARES", TextRole::Muted, Place::Top({800, 50}, 240));
    res->m_textPoint = Bold(*result, "Point", "0", 140, kSpareTint, Place::Top({800, 170}, 290));
    SceneObject* reward = kit::Panel(*result, "Reward", Place::Top({840, 420}, 490), kit::Theme().panelInset);
    res->m_rootReward = reward;
    Text(*reward, "Caption", "YOUR REWARD", TextRole::Muted, Place::Top({800, 50}, 16));
    // The reward area has two layouts over the same space below the caption: this one for a single
    // prize, and Capacity2 with two halves side by side. Both start hidden, as does the no-reward
    // line, because they would cover one another.
    SceneObject* one = kit::Widget(*reward, "Capacity1", Place::Fill(0.0f, 0.0f, 70.0f, 0.0f));
    res->m_rootRewardCapacity1 = one;
    res->m_imgRewardIcon = kit::Widget(*one, "Icon", Place::Top({200, 200}, 20))->AddComponent<ui::Image>();
    res->m_textRewardAmount = Text(*one, "Amount", "", TextRole::Value, Place::Bottom({760, 110}, 10));
    res->m_textRewardAmount.Get()->SetWrap(true);
    SceneObject* two = kit::Widget(*reward, "Capacity2", Place::Fill(0.0f, 0.0f, 70.0f, 0.0f));
    res->m_rootRewardCapacity2 = two;
    for (size_t k = 0; k < 2; ++k)
    {
        // The halves are given as anchors with no extra size: item 0 spans 0 to 0.5 of the width
        // and item 1 spans 0.5 to 1, so they follow the width of the reward panel.
        SceneObject* half = kit::Widget(*two, "Item" + std::to_string(k),
                                        Place{{0.5f * static_cast<float>(k), 0},
                                              {0.5f * static_cast<float>(k + 1), 1},
                                              {0.5f, 0.5f},
                                              {0, 0},
                                              {0, 0}});
        res->m_arrImgRewardIcon_2[k] =
            kit::Widget(*half, "Icon", Place::Top({180, 180}, 20))->AddComponent<ui::Image>();
        ui::Text* amount = Text(*half, "Amount", "", TextRole::Value, Place::Bottom({380, 110}, 10));
        amount->SetWrap(true);
        res->m_arrTextRewardAmount_2[k] = amount;
    }
    one->SetActive(false);
    two->SetActive(false);
    ui::Text* noReward =
        Text(*reward, "NoReward", "", TextRole::Heading, Place::Fill(30.0f, 30.0f, 90.0f, 30.0f));
    noReward->SetWrap(true);
    noReward->GetSceneObject().SetActive(false);
    res->m_textNoReward = noReward;
    ui::Button* retry = nullptr;
    ui::Button* exit = nullptr;
    MakeResultButtons(*result, &retry, &exit);
    OnClick(retry, res, &SpareModeResultMgr::OnClick_Retry);
    OnClick(exit, res, &SpareModeResultMgr::OnClick_Exit);
    result->SetActive(false);
    mgr->m_objResult = result;

    // Must stay last: components on the active objects are enabled here and find their fields
    // already filled.
    canvas->SetActive(true);
    return mgr;
}

// Follows the same course as BuildSpare with the shared helpers, but with a ranking button instead
// of the remaining time, plain text instead of tier rows, and a rank instead of a prize on the
// result panel.
StrikeModeMgr* EventModeScreens::BuildStrike(SceneObject* parent)
{
    SceneObject* canvas = MakeCanvas(kStrikeCanvas, parent);
    auto* mgr = canvas->AddComponent<StrikeModeMgr>();
    SceneObject* root = MakeRoot(*canvas);
    mgr->m_objRoot = root;

    tween::TweenScale* roomTween = nullptr;
    SceneObject* room = MakePanel(*root, "WaitingRoom", Place::Center({960, 1420}), "STRIKE CHALLENGE",
                                  kStrikeTint, &roomTween);
    auto* w = room->AddComponent<StrikeModeWaitingRoomMgr>();
    w->m_tweenScale = roomTween;
    OnClick(BackButton(*room), static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_BackButton);
    OnClick(kit::MakeButton(*room->FindChild("Header"), "RuleExplanation", "?", kit::ButtonRole::Secondary,
                            Place::Right({96, 88}, 16)),
            static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_RuleExplanation);
    Tabs tabs = MakeTabs(*room, kStrikeTint);
    OnClick(tabs.buttons[0], static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_CapRules);
    OnClick(tabs.buttons[1], static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_CapRewards);
    OnClick(tabs.buttons[2], static_cast<EventWaitingRoom*>(w), &EventWaitingRoom::OnClick_CapOil);
    for (size_t i = 0; i < 3; ++i)
    {
        // This room keeps the unselected and the selected heads in separate lists, so three lists
        // share the tab index here instead of two.
        w->m_arrObjCapsDeactivated.emplace_back(tabs.plain[i]);
        w->m_arrObjCapsSelected.emplace_back(tabs.selected[i]);
        w->m_arrObjDetails.emplace_back(tabs.pages[i]);
    }
    ui::Text* rules = Text(*tabs.pages[0], "Text", kStrikeRules, TextRole::Body, Place::Fill(40.0f),
                           ui::TextAnchor::UpperCenter);
    rules->SetWrap(true);
    // The strike challenge pays no tiers: its runs are ranked.
    ui::Text* rewards =
        Text(*tabs.pages[1], "Text",
             "This challenge has no reward tiers.\n\nYour best run of the season sets your place "
             "in the strike ranking.",
             TextRole::Body, Place::Fill(40.0f), ui::TextAnchor::UpperCenter);
    rewards->SetWrap(true);
    w->oilzoneDetail = MakeOilPage(*tabs.pages[2]);
    // The button ends at y 1240, just above the entry button, which is 130 high, stands 40 off the
    // bottom of the 1420 high room and so begins at 1250.
    OnClick(kit::MakeButton(*room, "Ranking", "RANKING", kit::ButtonRole::Secondary,
                            Place::TopLeft({40, 1160}, {300, 80})),
            w, &StrikeModeWaitingRoomMgr::OnClick_Ranking);
    Handle<ui::Text> best;
    MakeRoomFooter(*room, *w, &best, nullptr);
    room->FindChild("Best")->AddComponent<StrikeModeBestScore>()->m_textCurScore = best;
    OnClick(w->m_buttonEntry.Get(), w, &StrikeModeWaitingRoomMgr::OnClick_Entry);
    room->SetActive(false);
    mgr->m_objWaitingRoom = room;

    tween::TweenScale* ruleTween = nullptr;
    // Lower than the spare rules panel because no tier rows follow the text. The text's top margin
    // of 170 keeps it below the 120 high header.
    SceneObject* rule =
        MakePanel(*root, "Rule", Place::Center({960, 900}), "HOW TO PLAY", kStrikeTint, &ruleTween);
    auto* r = rule->AddComponent<StrikeRuleMgr>();
    r->m_tweenScale = ruleTween;
    OnClick(BackButton(*rule), static_cast<EventRulePanel*>(r), &EventRulePanel::OnClick_BackButton);
    ui::Text* ruleText = Text(*rule, "Text", kStrikeRules, TextRole::Body,
                              Place::Fill(60.0f, 60.0f, 170.0f, 60.0f), ui::TextAnchor::UpperCenter);
    ruleText->SetWrap(true);
    rule->SetActive(false);
    mgr->m_objRule = rule;
    w->m_objRule = rule;

    tween::TweenScale* resultTween = nullptr;
    SceneObject* result =
        MakePanel(*root, "Result", Place::Center({960, 1000}), "CHALLENGE OVER", kStrikeTint, &resultTween);
    auto* res = result->AddComponent<StrikeModeResultMgr>();
    res->m_textName = Text(*result, "Name", "", TextRole::Heading, Place::Top({800, 70}, 150));
    Text(*result, "PointCaption", "STRIKES", TextRole::Muted, Place::Top({800, 50}, 240));
    res->m_textPoint = Bold(*result, "Point", "0", 140, kStrikeTint, Place::Top({800, 170}, 290));
    SceneObject* rank = kit::Panel(*result, "Rank", Place::Top({600, 150}, 490), kit::Theme().panelInset);
    Text(*rank, "Caption", "YOUR RANK", TextRole::Muted, Place::Top({560, 50}, 10));
    // The dash stands in the rank's place until a rank is written.
    res->m_textRank = Bold(*rank, "Value", "-", 64, render::Color(1.0f), Place::Bottom({560, 80}, 10));
    ui::Button* retry = nullptr;
    ui::Button* exit = nullptr;
    MakeResultButtons(*result, &retry, &exit);
    OnClick(retry, res, &StrikeModeResultMgr::OnClick_Retry);
    OnClick(exit, res, &StrikeModeResultMgr::OnClick_Exit);
    result->SetActive(false);
    mgr->m_objResult = result;

    canvas->SetActive(true);
    return mgr;
}

// The dialog component sits on the canvas and not on the panel. The canvas ends up active and the
// root inactive, so the dialog is enabled while nothing is visible; EventModeFlow then calls
// Activate to show it.
TrainModeResultMgr* EventModeScreens::BuildTrainResult(SceneObject* parent)
{
    SceneObject* canvas = MakeCanvas(kTrainCanvas, parent);
    auto* dialog = canvas->AddComponent<TrainModeResultMgr>();
    dialog->typeDialog = ZorvoUIDialogBase::Type::TRAIN_RESULT;
    SceneObject* root = MakeRoot(*canvas);
    dialog->root = root;
    tween::TweenScale* tween = nullptr;
    SceneObject* panel =
        MakePanel(*root, "Panel", Place::Center({900, 1180}), "TRAINING COMPLETE", kGold, &tween);
    // Enabled at once, unlike the tweens of the challenge panels. It lies under the root, which is
    // switched off below, so the opening cannot play before the root is shown.
    tween->SetEnabled(true);
    dialog->m_imgPictureMine = RoundPicture(*panel, "Picture", Place::Top({200, 200}, 150));
    ui::Image* flag = kit::Widget(*panel, "Flag", Place::Top({60, 40}, 310))->AddComponent<ui::Image>();
    // Hidden because no flag texture has been set yet.
    flag->GetSceneObject().SetActive(false);
    dialog->m_imgFlagMine = flag;
    dialog->m_textNameLocal = Text(*panel, "Name", "", TextRole::Heading, Place::Top({800, 70}, 360));

    SceneObject* point = kit::Panel(*panel, "Point", Place::Top({760, 220}, 450), kit::Theme().panelInset);
    Text(*point, "Caption", "SCORE", TextRole::Muted, Place::Top({700, 50}, 14));
    dialog->m_textPoint = Bold(*point, "Value", "0", 120, render::Color(1.0f), Place::Bottom({700, 150}, 10));
    dialog->m_objPoint = point;

    SceneObject* best = kit::Panel(*panel, "BestRecord", Place::Top({760, 170}, 690), kit::Theme().row);
    Text(*best, "Caption", "TOUR BEST", TextRole::Muted, Place::Top({700, 50}, 12));
    dialog->m_textBestRecord = Bold(*best, "Value", "0", 80, kGold, Place::Bottom({700, 100}, 8));
    dialog->m_objBestRecord = best;
    // The negative margin pushes the badge 30 units past the card's right edge. The 760 wide card
    // leaves 70 units on each side of the 900 wide panel, so the badge still ends 40 inside it.
    SceneObject* record = kit::Panel(*best, "NewRecord", Place::Right({250, 64}, -30), kRed);
    Bold(*record, "Text", "NEW RECORD!", 26, render::Color(1.0f), Place::Fill(6));
    dialog->m_objNewRecord = record;

    ui::Button* ok =
        kit::MakeButton(*panel, "OK", "OK", kit::ButtonRole::Primary, Place::Bottom({420, 130}, 50));
    OnClick(ok, dialog, &TrainModeResultMgr::OnClick_OK);
    dialog->m_objButton = &ok->GetSceneObject();
    // Each of these is hidden by itself besides the root, so showing the root brings up the title,
    // picture and name first, and the rest can follow separately. The badge is a child of the best
    // card but has its own switch, since the card must be able to show without it.
    for (SceneObject* o : {point, best, record, &ok->GetSceneObject()})
        o->SetActive(false);
    root->SetActive(false);
    canvas->SetActive(true);
    return dialog;
}

// Adds to a HUD that is already built. Call it once for each HUD, as a second call would add a
// second timer and a second preview. The timer and the reward part are independent, and either may
// be missing.
void EventModeScreens::BuildSpareHudWidgets(ZorvoUIPlay& hud)
{
    SceneObject* pill = hud.m_objSpareModeTimer.Get();
    if (pill != nullptr)
    {
        auto* timer = pill->AddComponent<SpareModeTimerCtrl>();
        // The child may be missing, in which case the timer gets null for both its object and its
        // text.
        SceneObject* normal = pill->FindChild("Text");
        timer->m_objNormal = normal;
        timer->m_textNormalTime = normal ? normal->GetComponent<ui::Text>() : nullptr;
        // A second, red text over the same pill. It starts hidden so that it does not overlap the
        // normal time.
        ui::Text* end = Bold(*pill, "TextEnd", "", 38, kRed, Place::Fill(8));
        end->GetSceneObject().SetActive(false);
        timer->m_objNormal_End = &end->GetSceneObject();
        timer->m_textNormalTime_End = end;
        Handle<SpareModeTimerCtrl> h(timer);
        // Gives the HUD a way to start the timer without knowing its class. Without a pill this
        // function is not set here, and after the pill is destroyed the call does nothing.
        hud.parts.spareTimerInitialize = [h]
        {
            if (SpareModeTimerCtrl* t = h.Get())
                t->Initialize();
        };
    }
    SceneObject* reward = hud.m_objSpareModeReward.Get();
    if (reward == nullptr)
        return;
    // Anchored to the bottom middle of the reward widget with its pivot at the top, so the ribbon
    // hangs 8 units below it.
    SceneObject* next = kit::Panel(*reward, "NextReward",
                                   Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -8}, {420, 96}}, kRibbon);
    auto* preview = next->AddComponent<SpareModeRewardPreviewCtrl>();
    preview->m_textCondition =
        Text(*next, "Condition", "", TextRole::Body, Place::Left({200, 80}, 12), ui::TextAnchor::MiddleLeft);
    for (size_t k = 0; k < 2; ++k)
    {
        // The right margin falls as k rises: slot 0 gets 108 and slot 1 gets 12, so slot 0 is on
        // the left and the prizes read in order, 12 units apart. Slot 0 reaches 192 from the right
        // edge, which leaves 16 to the condition text.
        SceneObject* slot = kit::Widget(*next, "Slot" + std::to_string(k),
                                        Place::Right({84, 84}, 12.0f + 96.0f * static_cast<float>(1 - k)));
        preview->m_arrObjIconSlot[k] = slot;
        preview->m_arrImgRewardIcon[k] = kit::Widget(*slot, "Icon", Place::Fill())->AddComponent<ui::Image>();
        // An empty slot stays hidden, so no icon without a texture is drawn before a prize is set.
        slot->SetActive(false);
    }
}
} // namespace zorvo
