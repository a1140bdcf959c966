/*
 * Assembles the match display as a tree of scene objects and hands each piece to the component
 * that will drive it. Build makes one inactive canvas, puts the HUD and the running-totals
 * components on it, then runs the piece builders, which hang widgets under the canvas and store
 * pointers to them in the HUD's fields. Two orders matter: the cards must exist before the totals
 * are linked to their counters, and presses are let through everywhere before the panels block
 * them again. The canvas is switched on last, when the links are in place.
 */
#include "game/ingame_ui/HudBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/WyDeactivateObject.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/ingame_ui/BowlSwitcherBuilder.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/HudLook.h"
#include "game/ingame_ui/UICounter.h"
#include "game/ingame_ui/UICurScore.h"
#include "game/ingame_ui/UIEventModeBestScore.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/ingame_ui/ZorvoUIPlayPinState.h"
#include "game/ingame_ui/ZorvoUIPlayTextArrowControl.h"
#include "game/ingame_ui/ZorvoUIPlayTextFrame.h"
#include "game/ingame_ui/ZorvoUIPlayTextTurn.h"
#include "game/ingame_ui/ZorvoUIPlayUser.h"
#include "game/match/items/ItemStateMgr.h"
#include "game/match/items/UIBoxPointCtrl.h"

#include <array>
#include <string>

namespace zorvo
{
namespace
{
using kit::Place;
using namespace hudlook;

// Two cards and their outer insets take 2 * (462 + 20) = 964 of the 1080 width. The 116 left
// between them holds the 100 wide pause button with 8 to spare on each side, so a wider card needs
// a smaller button.
constexpr glm::vec2 kCardSize{462.0f, 196.0f};
constexpr float kCardInset = 20.0f;

// Ties a button to a component without keeping a raw pointer to it. fn is a plain function
// pointer, so a lambda passed here can't capture, and callers must name C themselves because it
// can't be deduced from a lambda.
template <class C> void OnClick(ui::Button* button, C* target, void (*fn)(C&))
{
    Handle<C> h(target);
    button->onClick.AddListener(
        [h, fn]
        {
            // The handle is resolved at each press, so a press after the target has gone does
            // nothing.
            if (C* c = h.Get())
                fn(*c);
        });
}

// A card of one player; mine on the left, the rival's mirrored on the right.
ZorvoUIPlayUser* BuildCard(SceneObject& top, bool mine)
{
    const render::Color side = mine ? kMine : kRival;
    // Both positions are measured from the left edge, so the holder above must span the full 1080
    // width. The rival's card starts at 1080 - 20 - 462 = 598.
    SceneObject* holder =
        kit::Widget(top, mine ? "PlayerL" : "PlayerR",
                    mine ? Place::TopLeft({kCardInset, kCardInset}, kCardSize)
                         : Place::TopLeft({1080.0f - kCardInset - kCardSize.x, kCardInset}, kCardSize));
    auto* card = holder->AddComponent<ZorvoUIPlayUser>();
    // x of a child kCardSize-relative, mirrored for the rival.
    const auto x = [mine](float left, float width) { return mine ? left : kCardSize.x - left - width; };

    // The negative inset makes this 7 larger than the card on each side. It is built before the
    // card panel and so lies behind it, leaving just a gold rim to see.
    ui::Image* turn = kit::RoundedImage(*kit::Widget(*holder, "TurnMark", Place::Fill(-7.0f)), kGold);
    card->imageTurn = turn;
    kit::Panel(*holder, "Card", Place::Fill(), kCard);

    // A radially filled disc that shows as a ring: it is 176 wide at 10, and the 152 wide picture
    // at 22 covers its middle, leaving a band of 12. For the rival x gives 462 - 10 - 176 = 276.
    ui::Image* ring = Disc(*holder, "Timer", Place::TopLeft({x(10, 176), 10}, {176, 176}), side);
    ring->SetType(ui::ImageType::Filled);
    ring->SetFillMethod(render::FillMethod::Radial360);
    card->imageTimer = ring;
    // The badge is a child of the ring, so its place is relative to the ring and not to the card.
    // Mine lands at 10 + 118 = 128 and the rival's at 276 + 0 = 276, which is where x(128, 58)
    // puts the seconds text below. Move one and the other must follow.
    Disc(ring->GetSceneObject(), "Badge", Place::TopLeft({mine ? 118.0f : 0.0f, 118}, {58, 58}),
         render::Color(0.05f, 0.07f, 0.16f, 1.0f));

    card->imagePicture = RoundPicture(*holder, "Picture", Place::TopLeft({x(22, 152), 22}, {152, 152}));

    ui::Text* time =
        Bold(*holder, "Time", "", 34, render::Color(1.0f), Place::TopLeft({x(128, 58), 128}, {58, 58}));
    card->textTime = time;

    ui::Image* flag =
        kit::Widget(*holder, "Flag", Place::TopLeft({x(196, 54), 26}, {54, 36}))->AddComponent<ui::Image>();
    flag->GetSceneObject().SetActive(false); // until a flag picture comes
    card->imageFlag = flag;
    ui::Text* name =
        kit::Label(*holder, "Name", "", kit::TextRole::Heading, Place::TopLeft({x(258, 196), 20}, {196, 48}));
    // Mirroring the box isn't enough: the text must also lean towards the picture. The rival's
    // name box spans 8 to 204 and its flag starts at 212, so right alignment keeps the name beside
    // the flag, as left alignment does on my card.
    name->SetAlignment(mine ? ui::TextAnchor::MiddleLeft : ui::TextAnchor::MiddleRight);
    name->SetWrap(false);
    card->textName = name;

    ui::Text* star = kit::Label(*holder, "Star", "\xE2\x98\x85", kit::TextRole::Value,
                                Place::TopLeft({x(196, 34), 74}, {34, 40}));
    star->SetColor(kGold);
    star->SetAlignment(ui::TextAnchor::MiddleCenter);
    ui::Text* tropy =
        kit::Label(*holder, "Tropy", "0", kit::TextRole::Muted, Place::TopLeft({x(236, 200), 74}, {200, 40}));
    tropy->SetAlignment(mine ? ui::TextAnchor::MiddleLeft : ui::TextAnchor::MiddleRight);
    tropy->SetWrap(false);
    card->textTropy = tropy;

    SceneObject* points = kit::Widget(*holder, "Point", Place::TopLeft({x(196, 250), 116}, {250, 72}));
    // Build fetches the UICounter from this very object, so the counter added below has to stay on
    // it and not on a child.
    card->m_objPoint = points;
    SceneObject* glow =
        kit::Panel(*points, "Effect", Place::Fill(-4.0f), render::Color(1.0f, 0.82f, 0.29f, 0.28f));
    glow->SetActive(false);
    // "PTS" then the total, read left to right on both cards.
    ui::Text* caption =
        kit::Label(*points, "Caption", "PTS", kit::TextRole::Muted, Place::TopLeft({0, 20}, {80, 40}));
    caption->SetAlignment(ui::TextAnchor::MiddleLeft);
    // The box ends at 246 of the 250 wide panel and the text is right aligned, so a growing total
    // spreads left towards the caption.
    ui::Text* value = Bold(*points, "Value", "0", 60, kGold, Place::TopLeft({70, 0}, {176, 72}));
    value->SetAlignment(ui::TextAnchor::MiddleRight);
    card->textPoint = value;
    auto* counter = points->AddComponent<UICounter>();
    counter->m_text = value;
    // The glow starts off and is reached through the counter, the one component here given a
    // pointer to it.
    counter->m_objEffect = glow;

    // Chat bubbles under the card.
    SceneObject* emoticon =
        kit::Widget(*holder, "ChatEmoticon", Place::TopLeft({x(30, 120), 210}, {120, 120}));
    // The bubble starts at 210, 14 below the 196 high card. The emoticon and the phrase share that
    // height and overlap, so each has its own root to be switched separately.
    Disc(*emoticon, "Bubble", Place::Fill(), render::Color(1.0f));
    card->imageChatEmoticon = kit::Widget(*emoticon, "Icon", Place::Fill(12.0f))->AddComponent<ui::Image>();
    emoticon->SetActive(false);
    card->rootChatEmoticon = emoticon;
    SceneObject* phrase = kit::Panel(*holder, "ChatText", Place::TopLeft({x(20, 420), 210}, {420, 110}),
                                     render::Color(1.0f, 1.0f, 1.0f, 0.95f));
    ui::Text* said = kit::Label(*phrase, "Text", "", kit::TextRole::Body, Place::Fill(16.0f));
    said->SetColor(render::Rgba8(0x1C2A57FF));
    said->SetAlignment(ui::TextAnchor::MiddleCenter);
    card->textChatText = said;
    phrase->SetActive(false);
    card->rootChatText = phrase;

    // Called after the fields above are filled, so that it finds the widgets it may need. A new
    // field belongs before this line.
    card->Initiaize();
    return card;
}

// The ten pins as seen from the bowler: 7 8 9 10 at the back, 1 in front.
constexpr std::array<glm::vec2, 10> kPinSpots = {
    glm::vec2{0, 3}, glm::vec2{-0.5f, 2}, glm::vec2{0.5f, 2},  glm::vec2{-1, 1},   glm::vec2{0, 1},
    glm::vec2{1, 1}, glm::vec2{-1.5f, 0}, glm::vec2{-0.5f, 0}, glm::vec2{0.5f, 0}, glm::vec2{1.5f, 0}};

// Draws the rack as three discs per pin and gives the diagram component the two that change. The
// discs go into its arrays in pin order, so index i stands for pin i + 1 in both.
void BuildPinDiagram(SceneObject& canvas)
{
    // The panel's left edge is at 1080 - 24 - 250 = 806, and its top at 232 leaves 16 under the
    // cards, which end at 20 + 196 = 216.
    SceneObject* panel =
        kit::Panel(canvas, "PinDiagram", Place::TopLeft({1080.0f - 24 - 250, 232}, {250, 236}), kCard);
    auto* diagram = panel->AddComponent<ZorvoUIPlayPinState>();
    const glm::vec2 centre{125.0f, 52.0f};
    const float step = 54.0f;
    for (size_t i = 0; i < kPinSpots.size(); ++i)
    {
        const std::string n = std::to_string(i + 1);
        // y grows downwards here, so the back row has the smallest y. Pin 7 at (-1.5, 0) lands at
        // (125 - 81, 52) = (44, 52), and pin 1 at (0, 3) lands at (125, 52 + 162) = (125, 214).
        const glm::vec2 at = centre + glm::vec2(kPinSpots[i].x * step, kPinSpots[i].y * step);
        // Places a disc by its centre, so discs of different sizes on one pin stay concentric.
        const auto place = [&](float size) {
            return Place::TopLeft(at - glm::vec2(size * 0.5f), {size, size});
        };
        // The order of the three is their stacking: socket, hit mark, pin. The 50 wide hit mark
        // shows as a rim of 8 around the 34 wide pin. With both upper discs off, the diagram
        // starts as ten empty sockets.
        Disc(*panel, ("Socket" + n).c_str(), place(34), render::Color(1.0f, 1.0f, 1.0f, 0.16f));
        ui::Image* hit = Disc(*panel, ("Hit" + n).c_str(), place(50), kGold);
        hit->GetSceneObject().SetActive(false);
        ui::Image* pin = Disc(*panel, ("Pin" + n).c_str(), place(34), render::Color(1.0f));
        pin->GetSceneObject().SetActive(false);
        diagram->arrayPinHitSim.emplace_back(&hit->GetSceneObject());
        diagram->arrayPinState.emplace_back(&pin->GetSceneObject());
    }
}

void BuildBottom(ZorvoUIPlay& hud, SceneObject& canvas)
{
    // Stretched across the whole width, so its width of 0 means nothing added to that stretch,
    // while the height is a fixed 220. Children can then anchor to either bottom corner.
    SceneObject* bottom = kit::Widget(canvas, "Bottom", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 220}});
    hud.rootBottom = bottom;
    ui::Button* oil = kit::MakeButton(*bottom, "OilZone", "OIL", kit::ButtonRole::Secondary,
                                      Place{{0, 0}, {0, 0}, {0, 0}, {28, 36}, {150, 110}});
    // This button announces an event and knows no receiver, whereas the ball button calls a hook
    // on the HUD.
    oil->onClick.AddListener([] { WyEventListener::Broadcast("EVENT_ON_CLICK_SHOW_OILZONE"); });
    hud.buttonOilZone = &oil->GetSceneObject();
    ui::Button* change = kit::MakeButton(*bottom, "BowlChange", "BALL", kit::ButtonRole::Secondary,
                                         Place{{1, 0}, {1, 0}, {1, 0}, {-28, 36}, {150, 110}});
    // The hook is looked up at the press and not now, so it may be filled after this button is
    // built. While it is empty a press does nothing.
    OnClick<ZorvoUIPlay>(change, &hud,
                         [](ZorvoUIPlay& h)
                         {
                             if (h.parts.bowlChangeOpen)
                                 h.parts.bowlChangeOpen();
                         });
    hud.buttonBowlChange = &change->GetSceneObject();
    hud.navigation =
        kit::Widget(*bottom, "Navigation", Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {10, 10}});
    // Starts at 160, which is 14 above the top of the oil button at 36 + 110 = 146. It reaches up
    // to 460, well past the 220 of its parent, so the parent must not be relied on to bound it.
    SceneObject* items = kit::Widget(*bottom, "Items", Place{{0, 0}, {0, 0}, {0, 0}, {28, 160}, {150, 300}});
    hud.rootBottomCenter = items;
    hud.rootBottomCenterAppear = Appearing(*items);
}
} // namespace

ZorvoUIPlay* HudBuilder::Build(SceneObject* parent)
{
    SceneObject* canvas = SceneObject::Create(kCanvasName, parent);
    canvas->SetActive(false); // wired before its first enable
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
    ui::RectOf(*canvas);
    // The HUD and the totals are added while the canvas is off, before the fields they use exist.
    auto* hud = canvas->AddComponent<ZorvoUIPlay>();
    auto* totals = canvas->AddComponent<UICurScore>();

    // The call order is also the stacking order, since later siblings lie over earlier ones. The
    // pause panel therefore dims the banners, cards and bottom buttons built before it; moving a
    // call can bring a widget out over that veil.
    BuildBanners(*hud, *canvas);
    BuildPinDiagram(*canvas);
    BuildBoards(*hud, *canvas);
    BuildEventModeWidgets(*hud, *canvas);
    EventModeScreens::BuildSpareHudWidgets(*hud);
    BuildCards(*hud, *canvas);
    BuildBottom(*hud, *canvas);
    BuildAids(*hud, *canvas);
    BuildChatPauseNotices(*hud, *canvas);
    // The glove and shoes panel at the right, and the box's bonus popup over the lane.
    hud->m_scriptItemStateMgr = ItemStateMgr::Make(canvas);
    UIBoxPointCtrl::Make(canvas);
    BowlSwitcherBuilder::Build(*hud, *canvas);
    // Links the totals to the counters on the cards, which is possible only after BuildCards. The
    // inner Get needs no check because BuildCard sets m_objPoint on each card it returns.
    if (ZorvoUIPlayUser* left = hud->playerL.Get())
        totals->m_scriptCountLocal = left->m_objPoint.Get()->GetComponent<UICounter>();
    if (ZorvoUIPlayUser* right = hud->playerR.Get())
        totals->m_scriptCountRival = right->m_objPoint.Get()->GetComponent<UICounter>();
    // This goes over the whole canvas, so it must come after the pieces are built and before the
    // next call, which makes exceptions to it. In the other order the exceptions would be lost.
    PassThrough(*canvas);
    BlockPressesBehindPanels(*canvas);
    // The first enable happens here, with the fields already linked. Parts switched off in their
    // own right stay hidden.
    canvas->SetActive(true);
    return hud;
}

// Puts each side of the top row under its own holder, so that left, right and middle can each
// appear on their own. Nothing here links the totals; Build does that afterwards.
void HudBuilder::BuildCards(ZorvoUIPlay& hud, SceneObject& canvas)
{
    SceneObject* left = kit::Widget(canvas, "TopLeft", Place::Fill());
    SceneObject* right = kit::Widget(canvas, "TopRight", Place::Fill());
    // Centred on 1080 the button spans 490 to 590, between my card's end at 482 and the rival's
    // start at 598.
    SceneObject* middle = kit::Widget(canvas, "TopMiddle", Place::Top({100, 100}, 66));
    hud.playerL = BuildCard(*left, true);
    hud.playerR = BuildCard(*right, false);
    ui::Button* pause = kit::MakeButton(*middle, "Pause", "II", kit::ButtonRole::Secondary, Place::Fill());
    hud.buttonPause = pause;
    // The order is left, right, middle, and code that picks one by index depends on it.
    hud.m_arrScriptAppearCtrl = {Appearing(*left), Appearing(*right), Appearing(*middle)};

    // My best training score, under my card.
    SceneObject* best = kit::Panel(canvas, "BestScore", Place::TopLeft({24, 232}, {250, 112}), kCard);
    // The box mirrors the pin diagram: same top at 232, same margin of 24 and same width of 250.
    // It is built hidden.
    auto* box = best->AddComponent<UIEventModeBestScore>();
    kit::Label(*best, "Caption", "BEST", kit::TextRole::Muted, Place::TopLeft({22, 12}, {200, 36}));
    box->m_textCurScore = Bold(*best, "Value", "0", 52, kGold, Place::TopLeft({22, 44}, {206, 60}));
    box->m_textCurScore.Get()->SetAlignment(ui::TextAnchor::MiddleLeft);
    best->SetActive(false);
    hud.m_objBestScore = best;
}

// Builds the notices that come and go, each hidden at first. They are stacked in bands from the
// top: turn pills at 236 to 292, turn and frame banners within 320 to 510, hurry-up and aim texts
// at 520 to 640. The centre notice line follows at 660, so a taller banner would run into the next
// band.
void HudBuilder::BuildBanners(ZorvoUIPlay& hud, SceneObject& canvas)
{
    // Whose turn it is, under the cards.
    const auto pill = [&](const char* name, const std::string& text, render::Color color)
    {
        // Both pills take this same place, so the two can't be read if shown together.
        SceneObject* p = kit::Panel(canvas, name, Place::Top({300, 56}, 236), kRibbon);
        Bold(*p, "Text", text, 30, color, Place::Fill());
        p->SetActive(false);
        return p;
    };
    hud.rootPlayLocalNoti = pill("LocalTurnNoti", "YOUR TURN", kGold);
    hud.rootPlayRivalNoti = pill("RivalTurnNoti", "RIVAL'S TURN", render::Rgba8(0xFF8A8AFF));

    // The rival bowls: the frame is edged in the rival's colour.
    SceneObject* cam = kit::Widget(canvas, "RivalCam", Place::Fill());
    const render::Color edge(kRival.r, kRival.g, kRival.b, 0.55f);
    // Bottom, top, left and right, in that order. Each bar is stretched along its own edge, where
    // its size is 0, and is 10 thick across it. Sharing one hidden parent lets a single switch
    // show the whole frame.
    for (const Place& bar : {Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10}},
                             Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10}},
                             Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {10, 0}},
                             Place{{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {10, 0}}})
        kit::Widget(*cam, "Edge", bar)->AddComponent<ui::Image>()->SetColor(edge);
    cam->SetActive(false);
    hud.m_objUIRivalTurnCam = cam;

    // Turn banner.
    SceneObject* turnRoot = kit::Panel(canvas, "TurnBanner", Place::Top({760, 170}, 330), kRibbon);
    auto* turn = turnRoot->AddComponent<ZorvoUIPlayTextTurn>();
    turn->root = turnRoot;
    // The two groups fill the same panel, and each has its own name label, so neither text has to
    // be rewritten when the turn passes.
    SceneObject* your = Group(*turnRoot, "Your", Place::Fill());
    Bold(*your, "Title", "YOUR TURN", 80, kGold, Place::Top({740, 100}, 14));
    turn->textNameYour = kit::Label(*your, "Name", "", kit::TextRole::Muted, Place::Bottom({700, 44}, 14));
    turn->textNameYour.Get()->SetAlignment(ui::TextAnchor::MiddleCenter);
    SceneObject* rival = Group(*turnRoot, "Rival", Place::Fill());
    Bold(*rival, "Title", "RIVAL'S TURN", 80, render::Rgba8(0xFF8A8AFF), Place::Top({740, 100}, 14));
    turn->textNameRival = kit::Label(*rival, "Name", "", kit::TextRole::Muted, Place::Bottom({700, 44}, 14));
    turn->textNameRival.Get()->SetAlignment(ui::TextAnchor::MiddleCenter);
    turn->rootTurnYour = your;
    turn->rootTurnRival = rival;
    // The banner is off in its own right, so switching the canvas on doesn't reveal it. The delay
    // below is set before the banner is first enabled.
    turnRoot->SetActive(false);
    auto* turnHide = turnRoot->AddComponent<WyDeactivateObject>();
    turnHide->deactivateDelay = 1.8f;
    // The turn component keeps a pointer to its hiding component; the frame and arrow banners get
    // theirs without one.
    turn->m_scriptDeactivate = turnHide;
    hud.turnDisplay = turn;

    // Frame banner; it hides itself after a moment so it never stands over the aiming.
    SceneObject* frameRoot = kit::Panel(canvas, "FrameBanner", Place::Top({600, 190}, 320), kRibbon);
    auto* frame = frameRoot->AddComponent<ZorvoUIPlayTextFrame>();
    frame->root = frameRoot;
    SceneObject* digits = Group(*frameRoot, "Frame0_9", Place::Fill());
    kit::Label(*digits, "Caption", "FRAME", kit::TextRole::Heading, Place::Top({300, 44}, 12))
        ->SetAlignment(ui::TextAnchor::MiddleCenter);
    // A text label in spite of the field's name, which is why arrayDigit holds strings and not
    // pictures.
    frame->imageDigit0_9 =
        Bold(*digits, "Digit", "1", 110, render::Color(1.0f), Place::Bottom({400, 130}, 6));
    SceneObject* last = Group(*frameRoot, "Frame10", Place::Fill());
    kit::Label(*last, "Caption", "FINAL FRAME", kit::TextRole::Heading, Place::Top({400, 44}, 12))
        ->SetAlignment(ui::TextAnchor::MiddleCenter);
    frame->imageDigit10 = Bold(*last, "Digit", "10", 110, kGold, Place::Bottom({400, 130}, 6));
    frame->root0_9 = digits;
    frame->root10 = last;
    // Index i holds frame i + 1, so frame 7 is arrayDigit[6].
    frame->arrayDigit = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    frame->m_objDrawMatchFrameOne = Group(*frameRoot, "DeathMatch", Place::Fill());
    Bold(*frame->m_objDrawMatchFrameOne.Get(), "Text", "DEATH MATCH", 76, render::Rgba8(0xFF8A8AFF),
         Place::Fill());
    frame->m_objDrawMatchFrameSinceOne = Group(*frameRoot, "SuddenDeath", Place::Fill());
    Bold(*frame->m_objDrawMatchFrameSinceOne.Get(), "Text", "NEXT ROUND", 76, render::Rgba8(0xFF8A8AFF),
         Place::Fill());
    frame->m_objStrikeModeStart = Group(*frameRoot, "ChallengeStart", Place::Fill());
    Bold(*frame->m_objStrikeModeStart.Get(), "Text", "CHALLENGE!", 80, kGold, Place::Fill());
    // The five variants fill the same banner, so they start off and one is chosen when the banner
    // is shown. A new variant left out of this list would show through the others.
    for (const Handle<SceneObject>* part :
         {&frame->root0_9, &frame->root10, &frame->m_objDrawMatchFrameOne,
          &frame->m_objDrawMatchFrameSinceOne, &frame->m_objStrikeModeStart})
        part->Get()->SetActive(false);
    frameRoot->SetActive(false);
    frameRoot->AddComponent<WyDeactivateObject>()->deactivateDelay = 1.8f;
    hud.frameDisplay = frame;

    // The exact release.
    SceneObject* arrowRoot = Group(canvas, "ArrowControl", Place::Top({700, 120}, 520));
    auto* arrow = arrowRoot->AddComponent<ZorvoUIPlayTextArrowControl>();
    arrow->root = arrowRoot;
    Bold(*arrowRoot, "Text", "PERFECT AIM!", 70, render::Rgba8(0x7CF0FFFF), Place::Fill());
    arrow->rootNice = &Bold(*arrowRoot, "Nice", "NICE", 70, kGold, Place::Fill())->GetSceneObject();
    arrow->rootGood = &Bold(*arrowRoot, "Good", "GOOD", 70, kGold, Place::Fill())->GetSceneObject();
    arrow->rootGreat = &Bold(*arrowRoot, "Great", "GREAT", 70, kGold, Place::Fill())->GetSceneObject();
    arrowRoot->SetActive(false);
    arrowRoot->AddComponent<WyDeactivateObject>()->deactivateDelay = 1.5f;
    hud.arrowControlDisplay = arrow;

    // Hurry-up notice, under the turn banner's place.
    SceneObject* hurry =
        kit::Panel(canvas, "HurryUp", Place::Top({560, 120}, 520), render::Color(0.55f, 0.08f, 0.1f, 0.9f));
    // The words span 24 to 384 of the 560 wide panel and the seconds 400 to 540, so the number can
    // change without touching the words.
    Bold(*hurry, "Text", "HURRY UP!", 56, render::Color(1.0f), Place::Left({360, 100}, 24));
    hud.texttimeRemainHurry = Bold(*hurry, "Seconds", "", 84, kGold, Place::Right({140, 110}, 20));
    hud.rootNotiHurryupAppear = Appearing(*hurry, 0.2f);
    hurry->SetActive(false);
    hud.rootNotiHurryup = hurry;

    // Waiting for the rival: the lane is veiled (the centre notice line tells why). A touch in the
    // rival's turn is answered by that line alone.
    SceneObject* wait = kit::Widget(canvas, "WaitRival", Place::Fill());
    // Built before the cards and bottom buttons, the veil lies beneath them. It isn't among the
    // paths that BlockPressesBehindPanels restores, so a touch on it still gets through.
    wait->AddComponent<ui::Image>()->SetColor(render::Color(0.02f, 0.03f, 0.08f, 0.45f));
    wait->SetActive(false);
    hud.rootWaitRival = wait;

    // The spin readout at the right edge, and the clock label the display only hides.
    SceneObject* rpm =
        kit::Panel(canvas, "RPM", Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, -170}, {160, 110}}, kCard);
    kit::Label(*rpm, "Caption", "RPM", kit::TextRole::Muted, Place::Top({140, 36}, 6))
        ->SetAlignment(ui::TextAnchor::MiddleCenter);
    // The panel sits at the same height and with the same size as the chat button on the opposite
    // edge, so the two should be moved together.
    hud.textRPM = Bold(*rpm, "Value", "0", 48, render::Color(1.0f), Place::Bottom({150, 64}, 4));
    hud.rootRPM = rpm;
    ui::Text* clock = kit::Label(canvas, "Clock", "", kit::TextRole::Value, Place::Top({200, 50}, 180));
    clock->GetSceneObject().SetActive(false);
    hud.textTime = clock;
}
} // namespace zorvo
