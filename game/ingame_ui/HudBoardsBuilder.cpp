// The HUD's result art and boards: the throw-result banner and its flying points, the game-result
// banner, the gauge and classic frame boards, and the widgets of the event modes (HudBuilder.h).

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/WyDeactivateObject.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/ingame_ui/HudLook.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/UIEventModeBestScore.h"
#include "game/ingame_ui/UILocalPointMgr.h"
#include "game/ingame_ui/UIScoreBoardCtrl.h"
#include "game/ingame_ui/UIScoreBoardMgr.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/ingame_ui/ZorvoUIPlayTextGameResult.h"
#include "game/ingame_ui/ZorvoUIPlayTextThrowResult.h"
#include "game/ingame_ui/ZorvoUIScoreBoard.h"
#include "game/match/ThrowScoreCtrl.h"

#include <string>

namespace zorvo
{
namespace
{
using kit::Place;
using namespace hudlook;

const render::Color kSpare = render::Rgba8(0x5EEAD4FF);
const render::Color kGrey = render::Rgba8(0xB8C0D6FF);

// Makes one word of banner art: a group filling the parent with a single text in it. It is
// returned inactive, so several can lie in the same place and the banner can switch on the one it
// needs.
SceneObject* Art(SceneObject& parent, const char* name, const std::string& text, int size,
                 render::Color color)
{
    SceneObject* o = Group(parent, name, Place::Fill());
    Bold(*o, "Text", text, size, color, Place::Fill());
    o->SetActive(false);
    return o;
}

// A digit and a caption side by side: "7 PINS", "5 IN A ROW!".
SceneObject* DigitArt(SceneObject& parent, const char* name, Handle<ui::Text>& digit,
                      const std::string& caption, render::Color color)
{
    SceneObject* o = Group(parent, name, Place::Fill());
    // The digit starts empty and its handle goes back through the reference, so the banner can
    // fill it in later. The digit box runs from -370 to -130 and the caption from -130 to 470, so
    // the two meet without overlapping.
    digit = Bold(*o, "Digit", "", 180, color, Place::Center({240, 220}, {-250, 0}));
    Bold(*o, "Caption", caption, 96, render::Color(1.0f), Place::Center({600, 140}, {170, 0}));
    o->SetActive(false);
    return o;
}

// Builds two things that belong together: the banner with one inactive group per outcome, and the
// flying points. They are joined at the end, when the banner receives the ThrowScoreCtrl. The
// banner component sits on the same object that is switched off, so whoever shows a result must
// reach it through hud.resultDisplay.
void BuildThrowResult(ZorvoUIPlay& hud, SceneObject& canvas)
{
    SceneObject* root = Group(canvas, "ThrowResult", Place::Top({1040, 300}, 470));
    auto* banner = root->AddComponent<ZorvoUIPlayTextThrowResult>();
    banner->root = root;
    banner->m_scriptAppear = Appearing(*root, 0.3f);
    kit::Panel(*root, "Ribbon", Place::Center({1040, 230}), render::Color(0.03f, 0.05f, 0.12f, 0.62f));

    SceneObject* open = Group(*root, "Pins", Place::Fill());
    // Digit and word are separate texts, so the count can change without rebuilding the art.
    // "PINS" and "PIN" occupy the same place and both start active inside the inactive group; only
    // one of them should be on when the group is shown.
    banner->imageDigitPin = Bold(*open, "Digit", "0", 190, kGold, Place::Center({240, 220}, {-190, 0}));
    banner->m_objTextPins =
        &Bold(*open, "Plural", "PINS", 110, render::Color(1.0f), Place::Center({420, 150}, {130, 0}))
             ->GetSceneObject();
    banner->m_objTextPin =
        &Bold(*open, "Singular", "PIN", 110, render::Color(1.0f), Place::Center({420, 150}, {130, 0}))
             ->GetSceneObject();
    open->SetActive(false);
    banner->root0_9 = open;
    // The position in the list equals the pin count: entry 0 is "0" and entry 10 is "10", eleven
    // entries in all. Keep the order when editing.
    banner->arrayDigitPin = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

    banner->rootGutter = Art(*root, "Gutter", "GUTTER", 150, kGrey);
    banner->rootSpare = Art(*root, "Spare", "SPARE!", 180, kSpare);
    banner->rootStrike1 = Art(*root, "Strike1", "STRIKE!", 180, kGold);
    banner->rootStrike2 = Art(*root, "Strike2", "DOUBLE!", 180, kGold);
    banner->rootStrike3 = Art(*root, "Strike3", "TURKEY!", 180, kGold);
    // Runs of 4 to 6 share one group and runs of 8 to 11 another, each with a changeable digit:
    // the digit "5" beside the caption reads "5 IN A ROW!". A run of 7 has its number in the fixed
    // text, which is why there is no digit entry for it below.
    banner->rootStrike4_6 = DigitArt(*root, "Strike4_6", banner->imageDigitStrike4_6, "IN A ROW!", kGold);
    banner->rootStrike7 = Art(*root, "Strike7", "7 IN A ROW!", 150, kGold);
    banner->rootStrike8_11 = DigitArt(*root, "Strike8_11", banner->imageDigitStrike8_11, "IN A ROW!", kGold);
    banner->spriteStrikeDigit4 = "4";
    banner->spriteStrikeDigit5 = "5";
    banner->spriteStrikeDigit6 = "6";
    banner->spriteStrikeDigit8 = "8";
    banner->spriteStrikeDigit9 = "9";
    banner->spriteStrikeDigit10 = "10";
    banner->spriteStrikeDigit11 = "11";
    banner->rootStrike12 = Art(*root, "Strike12", "PERFECT GAME!", 130, kGold);
    SceneObject* sparkle = Group(*root, "Sparkle", Place::Fill());
    for (int i = 0; i < 8; ++i)
    {
        // Spreads eight stars over the banner's width: i = 0 gives -460 and i = 7 gives 457,
        // inside the half width of 520. The height alternates between 120 and -120, just beyond
        // the ribbon's half height of 115, so the stars run along its upper and lower edges in
        // turn.
        const float x = -460.0f + 131.0f * static_cast<float>(i);
        const float y = (i % 2 == 0) ? 120.0f : -120.0f;
        Bold(*sparkle, "Star", "\xE2\x98\x85", 64, kGold, Place::Center({80, 80}, {x, y}));
    }
    sparkle->SetActive(false);
    banner->m_objParticlePerfact = sparkle;

    // The negative offset hangs the text below the banner's bottom edge. The strike and spare
    // counts use the same place, so they are meant to be shown one at a time.
    banner->m_textStrikeCount =
        Bold(*root, "StrikeCount", "", 64, render::Color(1.0f), Place::Bottom({300, 80}, -70));
    banner->m_textSpareCount =
        Bold(*root, "SpareCount", "", 64, render::Color(1.0f), Place::Bottom({300, 80}, -70));
    // Bold() returns an active object, unlike Art() and DigitArt(), which switch their groups off
    // themselves. These two therefore need it done here, or they would appear with every result.
    banner->m_textStrikeCount.Get()->GetSceneObject().SetActive(false);
    banner->m_textSpareCount.Get()->GetSceneObject().SetActive(false);
    banner->m_objStrikeFailed = Art(*root, "StrikeFailed", "MISS", 150, kGrey);
    banner->m_objSpareFailed = Art(*root, "SpareFailed", "MISS", 150, kGrey);
    root->SetActive(false);
    hud.resultDisplay = banner;

    // The flying "+N": it rises from the middle of the lane to my or the rival's points.
    SceneObject* flying = Group(canvas, "ThrowScore", Place::Center({0, 0}));
    // The controller's own object stays active; only the two roots below it are switched off. It
    // can therefore be reached and run while no points are on screen.
    auto* score = flying->AddComponent<ThrowScoreCtrl>();
    SceneObject* styles = Group(*flying, "Root", Place::Center({0, 0}));
    // Builds one look of the score and writes its object and text through the references into the
    // controller's fields. Both the look and the common root start inactive, so showing a score
    // takes both: the root and exactly the look that fits the throw.
    const auto style =
        [&](const char* name, render::Color color, Handle<SceneObject>& object, Handle<ui::Text>& text)
    {
        SceneObject* o = Group(*styles, name, Place::Center({0, 0}));
        text = Bold(*o, "Score", "", 120, color, Place::Center({400, 160}));
        o->SetActive(false);
        object = o;
    };
    style("Normal", render::Color(1.0f), score->m_objNormal, score->m_textNormalScore);
    style("Spare", kSpare, score->m_objSpare, score->m_textSpareScore);
    style("Strike", kGold, score->m_objStrike, score->m_textStrikeScore);
    styles->SetActive(false);
    score->m_objRoot = styles;
    SceneObject* bonusRoot = Group(*flying, "BonusRoot", Place::Center({0, 0}));
    SceneObject* bonus = Group(*bonusRoot, "Bonus", Place::Center({0, 0}));
    score->m_textBonusScore =
        Bold(*bonus, "BonusScore", "", 90, render::Rgba8(0x86EFACFF), Place::Center({300, 130}));
    // Here only the root is switched off and the bonus group inside stays active, so the root
    // alone decides whether the bonus is seen at first.
    bonusRoot->SetActive(false);
    score->m_objRootBonusScore = bonusRoot;
    score->m_objBonusScore = bonus;
    // The points value of each card, from the middle of the canvas (HudBuilder's card layout).
    score->m_vTargetPosLocal = glm::vec3(-199.0f, 788.0f, 0.0f);
    score->m_vTargetPosRival = glm::vec3(199.0f, 788.0f, 0.0f);
    // The holder has no size and sits at the canvas centre, so these positions count from there.
    // From (0, 200) to (-199, 788) or (199, 788) the points travel 588 up and 199 to one side.
    score->m_vStartPos = glm::vec3(0.0f, 200.0f, 0.0f);
    banner->m_scriptThrowScore = score;
}

// Builds the final banner: a heading put together from separate words, a column for each player
// and the line announcing a death match. All words are created at once and the finished panel is
// left inactive, with its component stored in hud.gameResultDisplay.
void BuildGameResult(ZorvoUIPlay& hud, SceneObject& canvas)
{
    SceneObject* root =
        kit::Panel(canvas, "GameResult", Place::Center({960, 760}, {0, 140}), kit::Theme().panel);
    auto* banner = root->AddComponent<ZorvoUIPlayTextGameResult>();
    banner->root = root;
    banner->m_scriptAppear = Appearing(*root, 0.3f);
    kit::Panel(*root, "Header", Place::Top({960, 200}, 0), kit::Theme().header);
    banner->imageYou =
        &Bold(*root, "You", "YOU", 110, render::Color(1.0f), Place::Top({320, 160}, 20))->GetSceneObject();
    // Place::Top() takes only a distance from the top, so the sideways shift is set afterwards.
    // The -20 repeats that distance of 20, since the anchored position replaces both coordinates.
    // "YOU" goes to the left, and "WIN!" or "LOSE" share the place to its right.
    ui::RectOf(*banner->imageYou.Get()).SetAnchoredPosition({-190, -20});
    banner->imageWin = &Bold(*root, "Win", "WIN!", 120, kGold, Place::Top({380, 160}, 20))->GetSceneObject();
    ui::RectOf(*banner->imageWin.Get()).SetAnchoredPosition({150, -20});
    banner->imageLose =
        &Bold(*root, "Lose", "LOSE", 120, render::Rgba8(0xFF8A8AFF), Place::Top({380, 160}, 20))
             ->GetSceneObject();
    ui::RectOf(*banner->imageLose.Get()).SetAnchoredPosition({150, -20});
    // Not shifted: "DRAW" stands alone in the centre, across the places of "YOU" and the word
    // beside it. Showing it together with them would overlap.
    banner->imageDraw =
        &Bold(*root, "Draw", "DRAW", 120, render::Color(1.0f), Place::Top({600, 160}, 20))->GetSceneObject();

    // One layout serves both players; the flag picks the side, the ring colour and the banner
    // fields to fill. The columns are 400 wide and centred at -230 and 230, so they span -430 to
    // -30 and 30 to 430 and fit the panel's half width of 480.
    const auto column = [&](bool mine)
    {
        const float cx = mine ? -230.0f : 230.0f;
        SceneObject* col = Group(*root, mine ? "Mine" : "Rival", Place::Center({400, 480}, {cx, -90}));
        // The ring is 200 across and the picture 180, set 10 lower, which leaves a rim of 10 all
        // round. The parts below follow by distance from the top: flag 214 to 258, name 266 to
        // 316, points 320 to 460. Moving one means moving those under it.
        Disc(*col, "Ring", Place::Top({200, 200}, 0), mine ? kMine : kRival);
        (mine ? banner->m_imgPictureMine : banner->m_imgPictureRival) =
            RoundPicture(*col, "Picture", Place::Top({180, 180}, 10));
        ui::Image* flag = kit::Widget(*col, "Flag", Place::Top({66, 44}, 214))->AddComponent<ui::Image>();
        (mine ? banner->m_imgFlagMine : banner->m_imgFlagRival) = flag;
        ui::Text* name = kit::Label(*col, "Name", "", kit::TextRole::Heading, Place::Top({380, 50}, 266));
        name->SetAlignment(ui::TextAnchor::MiddleCenter);
        name->SetWrap(false);
        (mine ? banner->m_textNameLocal : banner->m_textNameRival) = name;
        (mine ? banner->m_textPointLocal : banner->m_textPointRival) =
            Bold(*col, "Point", "0", 120, kGold, Place::Top({380, 140}, 320));
    };
    column(true);
    column(false);
    Bold(*root, "Versus", "VS", 64, kGrey, Place::Center({120, 90}, {0, 60}));
    banner->m_objLoadDraw =
        &Bold(*root, "LoadDraw", "DEATH MATCH COMING UP...", 40, kSpare, Place::Bottom({900, 60}, 24))
             ->GetSceneObject();
    // These five were created active. The loop must come after all of them are assigned, because
    // it uses each handle without a null check. The columns and "VS" stay on and appear with the
    // panel.
    for (const Handle<SceneObject>* part : {&banner->imageYou, &banner->imageWin, &banner->imageLose,
                                            &banner->imageDraw, &banner->m_objLoadDraw})
        part->Get()->SetActive(false);
    root->SetActive(false);
    hud.gameResultDisplay = banner;
}

// Builds a row that can take either colour: two complete panels lie over each other, and every
// array of the controller uses the same index, 0 for blue with the kMine tint and 1 for red with
// the kRival tint. Both panels are still active on return, so choosing one is left to the
// controller's user.
UIScoreBoardCtrl* BuildGaugeRow(SceneObject& parent, const char* name, float fromTop)
{
    SceneObject* row = Group(parent, name, Place::Top({900, 210}, fromTop));
    auto* ctrl = row->AddComponent<UIScoreBoardCtrl>();
    for (size_t c = 0; c < 2; ++c)
    {
        const render::Color tint = c == 0 ? kMine : kRival;
        SceneObject* each = kit::Panel(*row, c == 0 ? "Blue" : "Red", Place::Fill(),
                                       render::Color(tint.r * 0.35f, tint.g * 0.35f, tint.b * 0.45f, 0.95f));
        ctrl->m_objRootEachColor[c] = each;
        Disc(*each, "Ring", Place::Left({170, 170}, 20), tint);
        ctrl->m_arrImgProfile[c] = RoundPicture(*each, "Picture", Place::Left({150, 150}, 30));
        ui::Text* nameText =
            kit::Label(*each, "Name", "", kit::TextRole::Heading, Place::TopLeft({216, 26}, {420, 48}));
        nameText->SetWrap(false);
        ctrl->m_arrTextUserName[c] = nameText;
        ui::Text* sideText =
            kit::Label(*each, "Side", "", kit::TextRole::Muted, Place::TopLeft({216, 74}, {300, 36}));
        ctrl->m_arrTextUserSide[c] = sideText;
        ui::Text* total = Bold(*each, "Total", "0", 84, kGold, Place::Right({200, 110}, 20));
        ctrl->m_arrTextTotalScore[c] = total;
        // The gauge spans 216 to 676 of the row's 900, and the total on the right starts at 680. A
        // wider gauge would run under the number.
        SceneObject* gauge = kit::Panel(*each, "Gauge", Place::TopLeft({216, 134}, {460, 40}),
                                        render::Color(0.0f, 0.0f, 0.0f, 0.45f));
        SceneObject* fill = kit::Panel(*gauge, "Fill", Place::Fill(), tint);
        auto* slider = gauge->AddComponent<ui::Slider>();
        // The slider resizes the fill's rectangle, so the fill has to exist first. Interaction is
        // off because the gauge only displays a value and must not be dragged.
        slider->SetFillRect(&ui::RectOf(*fill));
        slider->SetInteractable(false);
        ctrl->m_arrSlider[c] = slider;
        // The negative margin makes the glow reach 6 units beyond the panel on each side, so it
        // shows as a border too. It starts inactive.
        SceneObject* effect =
            kit::Panel(*each, "Effect", Place::Fill(-6.0f), render::Color(1.0f, 0.85f, 0.3f, 0.25f));
        effect->GetTransform().SetLocalScale(glm::vec3(1.0f));
        effect->SetActive(false);
        ctrl->m_arrParticleEffect[c] = effect;
    }
    return ctrl;
}

// The manager sits on the holder, which stays active, while the panel under it is switched off;
// the manager thus remains usable while the board is hidden. The rows are 210 high and start at
// 120 and 350, which leaves 20 between them and 40 below the second.
void BuildGaugeBoard(ZorvoUIPlay& hud, SceneObject& canvas)
{
    SceneObject* holder = Group(canvas, "FrameScoreBoard", Place::Center({960, 600}, {0, 120}));
    auto* mgr = holder->AddComponent<UIScoreBoardMgr>();
    SceneObject* root = kit::Panel(*holder, "Root", Place::Fill(), kit::Theme().panel);
    mgr->m_objRoot = root;
    mgr->m_scriptAppearCtrl = Appearing(*root, 0.3f);
    kit::Label(*root, "Title", "SCORE", kit::TextRole::Title, Place::Top({600, 80}, 24));
    mgr->m_scriptBoard_Top = BuildGaugeRow(*root, "Top", 120);
    mgr->m_scriptBoard_Bottom = BuildGaugeRow(*root, "Bottom", 350);
    root->SetActive(false);
    // Two HUD fields refer to this one manager. Replace both together, or their users would work
    // on different boards.
    hud.m_scriptScoreBoardMgr = mgr;
    hud.scoreBoardMgr = mgr;
}

// Builds one player's line for a given number of frames. The frames share a fixed width of 720
// starting at 170, so they end at 890, exactly where the 110-wide total begins in the 1000-wide
// row. Three cells get 240 each, five get 144 and ten get 72. The count must not be zero, as it
// divides the width.
ZorvoUIPlayScoreBoardPlayer* BuildClassicRow(SceneObject& parent, const char* name, float fromTop, int cells)
{
    SceneObject* row = Group(parent, name, Place::Top({1000, 90}, fromTop));
    auto* player = row->AddComponent<ZorvoUIPlayScoreBoardPlayer>();
    ui::Text* who = kit::Label(*row, "Name", "", kit::TextRole::Body, Place::TopLeft({0, 0}, {160, 90}));
    who->SetWrap(false);
    who->SetAlignment(ui::TextAnchor::MiddleLeft);
    player->textUserName = who;
    const float width = 720.0f / static_cast<float>(cells);
    for (int f = 0; f < cells; ++f)
    {
        SceneObject* cell =
            kit::Panel(*row, ("Frame" + std::to_string(f + 1)).c_str(),
                       Place::TopLeft({170.0f + width * static_cast<float>(f), 0}, {width - 6, 90}),
                       kit::Theme().panelInset);
        auto* frame = cell->AddComponent<ZorvoUIPlayScoreBoardFrame>();
        // Makes one of the three small throw marks, each a third of the frame's share: 24 units
        // with ten frames, 80 with three. Every frame gets all three, not just the last, so unused
        // ones have to stay empty.
        const auto mark = [&](const char* n, float x)
        {
            ui::Text* t =
                kit::Label(*cell, n, "", kit::TextRole::Muted, Place::TopLeft({x, 2}, {width / 3, 36}));
            t->SetAlignment(ui::TextAnchor::MiddleCenter);
            t->SetWrap(false);
            return t;
        };
        frame->textScoreThrow1 = mark("Throw1", 0);
        frame->textScoreThrow2 = mark("Throw2", width / 3);
        frame->textScoreThrow3 = mark("Throw3", 2 * width / 3);
        ui::Text* score =
            kit::Label(*cell, "Score", "", kit::TextRole::Body, Place::Bottom({width - 10, 46}, 4));
        score->SetAlignment(ui::TextAnchor::MiddleCenter);
        frame->textScore = score;
        // The frame and its light are appended in the same pass, so one index finds both. Skipping
        // either for some cell would shift the lights against the frames.
        player->arrayFrame.emplace_back(frame);
        SceneObject* light =
            kit::Panel(*cell, "Light", Place::Fill(-3.0f), render::Color(1.0f, 0.82f, 0.29f, 0.3f));
        light->SetActive(false);
        player->m_arrFrameLight.emplace_back(light);
    }
    ui::Text* total = Bold(*row, "Total", "0", 48, kGold, Place::Right({110, 90}, 0));
    player->textTotalScore = total;
    return player;
}

// Prepares a separate layout for games of 3, 5 and 10 frames instead of resizing one. They are
// stored in that order, so index 0 is the 3-frame board and index 2 the 10-frame one. All layouts
// start inactive and lie in the same place; showing the board takes both its root and one layout.
void BuildClassicBoard(ZorvoUIPlay& hud, SceneObject& canvas)
{
    SceneObject* holder = Group(canvas, "ScoreBoard", Place::Top({1040, 280}, 480));
    auto* board = holder->AddComponent<ZorvoUIScoreBoard>();
    SceneObject* root = kit::Panel(*holder, "Root", Place::Fill(), kCard);
    board->root = root;
    for (const int cells : {3, 5, 10})
    {
        SceneObject* layout = Group(*root, ("Layout" + std::to_string(cells)).c_str(), Place::Fill(20));
        ScoreBoard entry;
        entry.m_objRoot = layout;
        for (int f = 0; f < cells; ++f)
        {
            // The same division and the same start at 170 as in BuildClassicRow(), so each number
            // stands over its frame. With five cells, number 3 starts at 170 + 2 * 144 = 458 in
            // both. Change the two places together.
            const float width = 720.0f / static_cast<float>(cells);
            ui::Text* n =
                kit::Label(*layout, ("Number" + std::to_string(f + 1)).c_str(), std::to_string(f + 1),
                           kit::TextRole::Muted,
                           Place::TopLeft({170.0f + width * static_cast<float>(f), 0}, {width, 30}));
            n->SetAlignment(ui::TextAnchor::MiddleCenter);
            entry.arrayTextFrame.emplace_back(n);
        }
        entry.boardTop = BuildClassicRow(*layout, "Top", 36, cells);
        entry.boardBottom = BuildClassicRow(*layout, "Bottom", 136, cells);
        // The arrows sit at -22, in the 20-unit margin left of the rows. Each starts 20 below the
        // top of its row: 56 for the row at 36 and 156 for the row at 136.
        entry.m_objIndicator_Top =
            &Bold(*layout, "IndicatorTop", "\xE2\x96\xB6", 30, kGold, Place::TopLeft({-22, 56}, {24, 40}))
                 ->GetSceneObject();
        entry.m_objIndicator_Bottom =
            &Bold(*layout, "IndicatorBottom", "\xE2\x96\xB6", 30, kGold, Place::TopLeft({-22, 156}, {24, 40}))
                 ->GetSceneObject();
        layout->SetActive(false);
        // The entry is copied into the list, so it must be complete by now; later changes to the
        // local one would not reach the board.
        board->m_arrScoreBoard.push_back(entry);
    }
    // The gauge board is the live one while the switch is set: this board's root stays off.
    root->SetActive(false);
    hud.scoreBoard = board;
}
} // namespace

// Each builder reads nothing that another one stores, and each leaves its visible parts switched
// off. After this call the boards are reachable through the HUD's fields but none is on screen.
void HudBuilder::BuildBoards(ZorvoUIPlay& hud, SceneObject& canvas)
{
    BuildClassicBoard(hud, canvas);
    BuildThrowResult(hud, canvas);
    BuildGaugeBoard(hud, canvas);
    BuildGameResult(hud, canvas);
}

// Builds the small widgets of the strike and spare challenges and the reward line, all inactive.
// Strike and spare versions use the same places on the canvas, so only those of the current mode
// should be switched on.
void HudBuilder::BuildEventModeWidgets(ZorvoUIPlay& hud, SceneObject& canvas)
{
    // The caption's object name "Text" is part of the contract: the reward block below finds its
    // text by that name.
    const auto pill = [&](const char* name, const std::string& text, const Place& place, render::Color color)
    {
        SceneObject* p = kit::Panel(canvas, name, place, kRibbon);
        Bold(*p, "Text", text, 34, color, Place::Fill(8));
        p->SetActive(false);
        return p;
    };
    // Both captions lie in the same place and are left active; UIEventModeBestScore holds them
    // separately so that one can be hidden. The box itself starts inactive.
    const auto bestBox = [&](const char* name)
    {
        SceneObject* box = kit::Panel(canvas, name, Place::TopLeft({24, 232}, {250, 112}), kCard);
        auto* best = box->AddComponent<UIEventModeBestScore>();
        best->m_objStringForStrike = &kit::Label(*box, "ForStrike", "BEST STRIKES", kit::TextRole::Muted,
                                                 Place::TopLeft({22, 12}, {220, 36}))
                                          ->GetSceneObject();
        best->m_objStringForSpare = &kit::Label(*box, "ForSpare", "BEST SPARES", kit::TextRole::Muted,
                                                Place::TopLeft({22, 12}, {220, 36}))
                                         ->GetSceneObject();
        best->m_textCurScore = Bold(*box, "Value", "0", 52, kGold, Place::TopLeft({22, 44}, {206, 60}));
        box->SetActive(false);
        return box;
    };
    SceneObject* strikeReward = pill("StrikeReward", "STRIKE CHALLENGE", Place::Top({420, 60}, 300), kGold);
    hud.m_objStrikeModeReward = strikeReward;
    hud.m_objStrikeModeScoreBoard = bestBox("StrikeBest");
    hud.m_objStrikeModeChallengeOver =
        pill("StrikeChallengeOver", "CHALLENGE OVER", Place::Center({700, 160}), kGold);
    hud.m_objSpareModeReward = pill("SpareReward", "SPARE CHALLENGE", Place::Top({420, 60}, 300), kSpare);
    hud.m_objSpareModeScoreBoard = bestBox("SpareBest");
    hud.m_objSpareModeChallengeOver =
        pill("SpareChallengeOver", "CHALLENGE OVER", Place::Center({700, 160}), kSpare);
    hud.m_objSpareModeTimer = pill("SpareTimer", "", Place::Top({240, 60}, 370), render::Color(1.0f));

    // The successes of a strike or spare run, beside the challenge's title.
    SceneObject* points = Group(*strikeReward, "LocalPoint", Place::Right({120, 60}, -130));
    auto* counter = points->AddComponent<UILocalPointMgr>();
    counter->m_objStrikePoint =
        &Bold(*points, "Strike", "X", 30, kGold, Place::Left({40, 60}, 0))->GetSceneObject();
    counter->m_objSparePoint =
        &Bold(*points, "Spare", "/", 30, kSpare, Place::Left({40, 60}, 0))->GetSceneObject();
    counter->m_textCurScore = Bold(*points, "Count", "0", 40, render::Color(1.0f), Place::Right({80, 60}, 0));

    // The reward block (the centre notice line and the bonus-time notice: HudChatBuilder.cpp).
    SceneObject* reward = pill("Reward", "", Place::Top({360, 60}, 300), kGold);
    hud.m_scriptReward = reward;
    // Neither lookup is checked for null, so this relies on pill() having made a child called
    // "Text" with a text component. The callback keeps a handle, so a call after the text is gone
    // has no effect.
    Handle<ui::Text> rewardText(reward->FindChild("Text")->GetComponent<ui::Text>());
    hud.parts.rewardSetReward = [rewardText](const std::string& coins)
    {
        // Passing "500" shows "WIN 500". Only the wording changes here; switching the block on is
        // a separate step through hud.m_scriptReward.
        if (ui::Text* t = rewardText.Get())
            t->SetText("WIN " + coins);
    };
}
} // namespace zorvo
