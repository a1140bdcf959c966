// The layouts of the matching and game-result dialogs (GameDialogCanvas.h): built with the screen-builder
// kit on the display's look, each dialog on a holder that stays active with its root below.

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/ingame_ui/GameDialogCanvas.h"
#include "game/ingame_ui/HudLook.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/ingame_ui/ZorvoUIDialogMatching.h"
#include "game/ingame_ui/ZorvoUIGameMatchPlayer.h"
#include "game/ingame_ui/ZorvoUIPlayGameResultPlayer.h"

#include <string>

namespace zorvo
{
namespace
{
using kit::Place;
using namespace hudlook;

const render::Color kCoin = render::Rgba8(0xF5B82EFF);
const render::Color kPanel = render::Color(0.09f, 0.13f, 0.28f, 0.96f);
const char* const kStar = "\xE2\x98\x85";

// Has to be the first child of root: its colour is fully opaque, so it would cover any sibling
// added before it.
SceneObject* Backdrop(SceneObject& root)
{
    SceneObject* back = kit::Widget(root, "Backdrop", Place::Fill());
    back->AddComponent<ui::Image>()->SetColor(render::Color(0.03f, 0.05f, 0.12f, 1.0f));
    return back;
}

// The stage's two name halves in a band at the top.
void StageBand(SceneObject& root, Handle<ui::Text>& front, Handle<ui::Text>& back, float fromTop)
{
    // front and back are the dialog's own handles, filled in here, and both texts start empty.
    // Within the height of 190 the first name takes 18 to 108 and the second 114 to 170, so a
    // taller font box needs a taller band.
    SceneObject* band = kit::Panel(root, "StageBand", Place::Top({1000, 190}, fromTop), kit::Theme().header);
    front = Bold(*band, "ChannelName", "", 64, render::Color(1.0f), Place::Top({940, 90}, 18));
    ui::Text* alley = kit::Label(*band, "AlleyName", "", kit::TextRole::Heading, Place::Top({940, 56}, 114));
    alley->SetAlignment(ui::TextAnchor::MiddleCenter);
    alley->SetColor(kit::Theme().textValue);
    back = alley;
}

// A value row: a coloured symbol, then the figure.
ui::Text* FigureRow(SceneObject& parent, const char* name, const char* symbol, render::Color color,
                    float fromTop, SceneObject** rowOut = nullptr)
{
    // The row is 400 wide: the symbol takes 16 to 76 and the right-aligned value 80 to 380, so
    // long figures grow towards the symbol and have 300 units before they reach it.
    SceneObject* row = kit::Panel(parent, name, Place::Top({400, 76}, fromTop), kit::Theme().row);
    Bold(*row, "Symbol", symbol, 44, color, Place::Left({60, 60}, 16));
    ui::Text* value = Bold(*row, "Value", "0", 44, render::Color(1.0f), Place::Right({300, 64}, 20));
    value->SetAlignment(ui::TextAnchor::MiddleRight);
    // Only callers that need the whole row, for instance to hide it together with its symbol, pass
    // rowOut; the others get just the text.
    if (rowOut)
        *rowOut = row;
    return value;
}

// Both sides share one layout; mine changes only the object's name, its x position and the edge
// colour.
ZorvoUIGameMatchPlayer* MatchCard(SceneObject& root, bool mine)
{
    // Mirrors the cards on a width of 1080 with margins of 50: the left one covers 50 to 490, the
    // right one starts at 1080 - 50 - 440 = 590 and ends at 1030, leaving a gap of 100.
    const float x = mine ? 50.0f : 1080.0f - 50.0f - 440.0f;
    // The glow goes round the card, behind its panel.
    SceneObject* o = kit::Widget(root, mine ? "PlayerL" : "PlayerR", Place::TopLeft({x, 560}, {440, 640}));
    auto* card = o->AddComponent<ZorvoUIGameMatchPlayer>();
    // The negative inset makes the glow 10 units larger than the card on each side. It must be
    // added before the Card panel, which then covers all but that rim.
    SceneObject* glow = kit::Widget(*o, "Glow", Place::Fill(-10.0f));
    kit::RoundedImage(*glow, render::Color(kGold.r, kGold.g, kGold.b, 0.8f));
    card->m_objRivalGrowEffect = glow;
    kit::Panel(*o, "Card", Place::Fill(), kPanel);
    kit::Panel(*o, "Edge", Place::Top({440, 14}, 0), mine ? kMine : kRival);
    card->imagePicture = RoundPicture(*o, "Picture", Place::Top({220, 220}, 50));
    ui::Image* flag =
        kit::Widget(*o, "Flag", Place::TopLeft({300, 220}, {72, 48}))->AddComponent<ui::Image>();
    card->imageFlag = flag;

    // The name and the two figure rows fill 290 to 556 from the card's top, and the search ring
    // below fills 290 to 550. The two looks share that space, so each part has its own handle and
    // can be switched separately. Neither is hidden here.
    SceneObject* player = kit::Widget(*o, "Player", Place::Top({420, 80}, 290));
    ui::Text* name = Bold(*player, "Name", "", 46, render::Color(1.0f), Place::Fill());
    card->textName = name;
    card->rootPlayer = player;
    SceneObject* starRow = nullptr;
    card->textStar = FigureRow(*o, "Star", kStar, kGold, 390, &starRow);
    card->rootStar = starRow;
    SceneObject* coinRow = nullptr;
    card->textCoin = FigureRow(*o, "Coin", "\xE2\x97\x8F", kCoin, 480, &coinRow);
    card->rootCoin = coinRow;

    // The searching look: a ring of dots round a question mark, and its caption.
    SceneObject* search = kit::Widget(*o, "Search", Place::Top({260, 260}, 290));
    Disc(*search, "Ring", Place::Fill(), render::Color(1.0f, 1.0f, 1.0f, 0.10f));
    Bold(*search, "Mark", "?", 140, kit::Theme().textMuted, Place::Fill());
    card->imageSearch = search;
    ui::Text* wait = kit::Label(*o, "Waiting", "SEARCHING FOR A RIVAL...", kit::TextRole::Muted,
                                Place::Bottom({420, 50}, 30));
    wait->SetAlignment(ui::TextAnchor::MiddleCenter);
    // Despite its name this handle holds the caption's scene object, not its text component, so it
    // can switch the caption but not set its words directly.
    card->textWaitPlayer = &wait->GetSceneObject();
    return card;
}

// What differs between the two result cards. The caller works out x, since the card width of 470
// is fixed inside ResultCard and the two must agree.
struct ResultCardLook
{
    bool mine;
    float x;
};

ZorvoUIPlayGameResultPlayer* ResultCard(SceneObject& root, const ResultCardLook& look)
{
    // The winner's glow goes round the card, behind its panel.
    SceneObject* o = kit::Widget(root, look.mine ? "ResultPlayerL" : "ResultPlayerR",
                                 Place::TopLeft({look.x, 520}, {470, 1000}));
    auto* card = o->AddComponent<ZorvoUIPlayGameResultPlayer>();
    SceneObject* effect = kit::Widget(*o, "Effect", Place::Fill(-12.0f));
    kit::RoundedImage(*effect, render::Color(kGold.r, kGold.g, kGold.b, 0.8f));
    card->imageEffect = effect;
    kit::Panel(*o, "Card", Place::Fill(), kPanel);
    kit::Panel(*o, "Edge", Place::Top({470, 14}, 0), look.mine ? kMine : kRival);
    // At -32 with a height of 64 the ribbon straddles the card's top edge, half above and half
    // below. DrawMark takes exactly the same place, so showing both would leave only the later
    // one, DRAW, visible.
    SceneObject* winner = kit::Panel(*o, "Winner", Place::Top({300, 64}, -32), kGold);
    Bold(*winner, "Text", "WINNER", 40, render::Rgba8(0x1C2A57FF), Place::Fill());
    card->imageWinner = winner;
    SceneObject* draw = kit::Panel(*o, "DrawMark", Place::Top({300, 64}, -32), kit::Theme().secondary);
    Bold(*draw, "Text", "DRAW", 40, render::Color(1.0f), Place::Fill());
    card->imageDraw = draw;
    card->imagePicture = RoundPicture(*o, "Picture", Place::Top({200, 200}, 60));
    card->imageFlag =
        kit::Widget(*o, "Flag", Place::TopLeft({310, 210}, {72, 48}))->AddComponent<ui::Image>();
    card->textName = Bold(*o, "Name", "", 44, render::Color(1.0f), Place::Top({440, 64}, 274));
    SceneObject* win = kit::Panel(*o, "Win", Place::TopLeft({24, 70}, {110, 56}), kit::Theme().positive);
    Bold(*win, "Text", "WIN", 34, render::Color(1.0f), Place::Fill());
    card->m_objWin = win;
    // Only the player's own card has this badge. On the rival's card m_objDraw stays empty, so
    // code that uses it must accept null. It shares its corner with the WIN badge and is separate
    // from DrawMark above.
    if (look.mine)
    {
        SceneObject* badge =
            kit::Panel(*o, "Draw", Place::TopLeft({24, 70}, {120, 56}), kit::Theme().secondary);
        Bold(*badge, "Text", "DRAW", 34, render::Color(1.0f), Place::Fill());
        card->m_objDraw = badge;
    }
    kit::Label(*o, "PointCaption", "SCORE", kit::TextRole::Muted, Place::Top({400, 40}, 350))
        ->SetAlignment(ui::TextAnchor::MiddleCenter);
    card->textGamePoint = Bold(*o, "GamePoint", "0", 96, kGold, Place::Top({400, 110}, 388));

    card->textStarCurrent = FigureRow(*o, "Star", kStar, kGold, 520);
    SceneObject* coinRow = nullptr;
    card->textRewardCoin = FigureRow(*o, "Coin", "\xE2\x97\x8F", kCoin, 610, &coinRow);
    // Takes the coin symbol alone, not the row, so the figure is unaffected when this object is
    // switched. The lookup depends on the child name given in FigureRow; renaming it there would
    // leave this handle empty.
    card->m_objGold = coinRow->FindChild("Symbol");

    // The pin set's bonus.
    SceneObject* pin = kit::Panel(*o, "PinEffect", Place::Top({420, 120}, 704), render::Rgba8(0x2FB36ADD));
    ui::Text* caption = kit::Label(*pin, "Caption", "", kit::TextRole::Body, Place::Fill(12));
    caption->SetAlignment(ui::TextAnchor::MiddleCenter);
    card->m_textPinEffect = caption;
    card->m_objPinEffect = pin;
    card->m_pinEffectAppear = Appearing(*pin, 0.25f);
    // A sibling of the bonus panel with the same rectangle, not its child, so the sparks can be
    // switched without the panel. They run along x from 10 to 390 in steps of 76, alternating
    // between the bottom edge (118) and just above the top (-14).
    SceneObject* sparks = kit::Widget(*o, "PinEffectParticle", Place::Top({420, 120}, 704));
    for (int i = 0; i < 6; ++i)
        Disc(*sparks, ("Spark" + std::to_string(i)).c_str(),
             Place::TopLeft({10.0f + 76.0f * static_cast<float>(i), i % 2 ? -14.0f : 118.0f}, {18, 18}),
             kGold);
    card->m_objPinEffectParticle = sparks;

    // The reward bag.
    SceneObject* box = kit::Widget(*o, "Box", Place::Bottom({180, 160}, 20));
    card->m_imgBox = kit::Widget(*box, "Icon", Place::Fill())->AddComponent<ui::Image>();
    card->m_objBox = box;
    return card;
}
} // namespace

ZorvoUIDialogMatching* GameDialogCanvas::BuildMatching(SceneObject& parent)
{
    // From the top, the parts stack without overlap: band 230 to 420, challenge banner 450 to 530,
    // cards 560 to 1200, flying coins 1220 to 1340, pot 1360 to 1560. Moving or growing one means
    // checking its neighbours.
    SceneObject* holder = kit::Widget(parent, "Dialog_Matching", Place::Fill());
    auto* dialog = holder->AddComponent<ZorvoUIDialogMatching>();
    SceneObject* root = kit::Widget(*holder, "Root", Place::Fill());
    dialog->root = root;
    Backdrop(*root);
    Bold(*root, "Title", "MATCH", 90, kGold, Place::Top({900, 120}, 90));
    StageBand(*root, dialog->textChannelName, dialog->textAlleyName, 230);
    SceneObject* great = kit::Panel(*root, "GreatChallenge", Place::Top({620, 80}, 450), kRival);
    Bold(*great, "Text", "GREAT CHALLENGE", 46, render::Color(1.0f), Place::Fill());
    great->SetActive(false);
    dialog->m_objGreatChallenge = great;

    dialog->playerL = MatchCard(*root, true);
    dialog->playerR = MatchCard(*root, false);
    // Added after the cards because it overlaps them: centred and 160 wide, it covers 460 to 620,
    // which is 30 units more than the gap on each side.
    Bold(*root, "Versus", "VS", 110, kGold, Place::Top({160, 130}, 800));

    // The pot and the stakes flying into it.
    SceneObject* fly = kit::Widget(*root, "CoinFly", Place::Top({900, 120}, 1220));
    // Five coins 150 apart, from x 120 to 720, in a zigzag: even ones sit at 60 and odd ones at
    // 20.
    for (int i = 0; i < 5; ++i)
        Disc(*fly, ("Coin" + std::to_string(i)).c_str(),
             Place::TopLeft({120.0f + 150.0f * static_cast<float>(i), i % 2 ? 20.0f : 60.0f}, {48, 48}),
             kCoin);
    // Hidden on its own, as the pot is below, so that showing the root does not bring up either of
    // them; each needs its own activation.
    fly->SetActive(false);
    dialog->rootCoinFly = fly;
    SceneObject* reward = kit::Panel(*root, "Reward", Place::Top({560, 200}, 1360), kPanel);
    kit::Label(*reward, "Caption", "POT", kit::TextRole::Muted, Place::Top({500, 44}, 18))
        ->SetAlignment(ui::TextAnchor::MiddleCenter);
    dialog->textEntryFee = Bold(*reward, "EntryFee", "0", 84, kCoin, Place::Top({520, 110}, 66));
    reward->SetActive(false);
    dialog->rootReward = reward;

    ui::Button* cancel = kit::MakeButton(*root, "Cancel", "CANCEL", kit::ButtonRole::Secondary,
                                         Place::Bottom({420, 120}, 110));
    dialog->buttonCancel = cancel;
    dialog->m_scriptAppearCtrl = Appearing(*root, 0.25f);
    root->SetActive(false);
    return dialog;
}

ZorvoUIDialogGameResult* GameDialogCanvas::BuildGameResult(SceneObject& parent)
{
    SceneObject* holder = kit::Widget(parent, "Dialog_GameResult", Place::Fill());
    auto* dialog = holder->AddComponent<ZorvoUIDialogGameResult>();
    SceneObject* root = kit::Widget(*holder, "Root", Place::Fill());
    dialog->root = root;
    Backdrop(*root);
    Bold(*root, "Title", "RESULT", 90, kGold, Place::Top({900, 120}, 70));
    StageBand(*root, dialog->textCHName, dialog->textAlleyName, 200);

    // With a card width of 470 the left card covers 50 to 520 and the right one 560 to 1030,
    // leaving a gap of 40. A change of width in ResultCard has to be repeated in the 470 here.
    dialog->resultPlayerL = ResultCard(*root, {true, 50});
    dialog->resultPlayerR = ResultCard(*root, {false, 1080 - 50 - 470});

    // The pot, between the band and the cards, with the flow towards the winner.
    SceneObject* reward = kit::Widget(*root, "Reward", Place::Top({520, 120}, 400));
    SceneObject* pot = kit::Panel(*reward, "RootCoinReward", Place::Fill(), kPanel);
    Bold(*pot, "Symbol", "\xE2\x97\x8F", 54, kCoin, Place::Left({70, 70}, 24));
    dialog->textRewardGold = Bold(*pot, "RewardGold", "0", 70, kCoin, Place::Right({380, 100}, 30));
    dialog->m_objRootCoinReward = pot;
    dialog->m_objReward = reward;
    // Builds an arrow text and returns its scene object, since the dialog's handles switch the
    // whole object. The two stand at 50 to 190 and 890 to 1030, on either side of the pot, which
    // covers 280 to 800.
    const auto flow = [&](const char* name, const char* arrows, float x) {
        return &Bold(*root, name, arrows, 64, kCoin, Place::TopLeft({x, 428}, {140, 70}))->GetSceneObject();
    };
    dialog->m_objCoinEffectLeft = flow("CoinEffectLeft", "\xE2\x97\x80\xE2\x97\x80", 50);
    dialog->m_objCoinEffectRight = flow("CoinEffectRight", "\xE2\x96\xB6\xE2\x96\xB6", 1080 - 50 - 140);
    SceneObject* shared = kit::Widget(*root, "CoinEffect", Place::Top({520, 140}, 390));
    kit::RoundedImage(*shared, render::Color(kCoin.r, kCoin.g, kCoin.b, 0.35f));
    // Index 1 places the tint directly after the backdrop. At 0 the opaque backdrop would cover
    // it; left at the end, it would lie over the pot and tint its figure. Being 140 high against
    // the pot's 120, it shows 10 units above and below.
    shared->SetSiblingIndex(1);
    dialog->m_objCoinEffect = shared;

    SceneObject* buttonsWin = kit::Widget(*root, "ButtonRootWin", Place::Bottom({1000, 150}, 90));
    buttonsWin->SetActive(false);
    dialog->m_objButtonRootWin = buttonsWin;
    SceneObject* buttons = kit::Widget(*root, "ButtonRootLose", Place::Bottom({1000, 150}, 90));
    ui::Button* exit =
        kit::MakeButton(*buttons, "Exit", "EXIT", kit::ButtonRole::Primary, Place::Center({480, 130}));
    // The path follows the child names inside the kit's button. If they are not found, textExit
    // stays empty and the button keeps its EXIT caption.
    if (SceneObject* label = exit->GetSceneObject().FindChild("Face/Label"))
        dialog->textExit = label->GetComponent<ui::Text>();
    // The listener captures a handle rather than the raw pointer, so a click after the dialog has
    // been destroyed finds null and does nothing.
    Handle<ZorvoUIDialogGameResult> h(dialog);
    exit->onClick.AddListener(
        [h]
        {
            if (ZorvoUIDialogGameResult* d = h.Get())
                d->OnClick_Exit();
        });
    // The buttons have an appear control of their own, apart from the root's below, because they
    // start hidden and can come in after the rest of the result is on screen.
    dialog->m_buttonRootAppear = Appearing(*buttons, 0.25f);
    buttons->SetActive(false);
    dialog->m_objButtonRootLose = buttons;

    dialog->m_scriptAppearCtrl = Appearing(*root, 0.3f);
    root->SetActive(false);
    return dialog;
}
} // namespace zorvo
