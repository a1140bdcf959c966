/*
 * Keeps two players' frame marks and scores in plain models and draws them onto the rows of one
 * chosen layout. Initialize must come first: it picks the layout, empties both models and clears
 * the cells. Callers then write through GetScoreTop and GetScoreBottom, which changes nothing on
 * screen until Activate calls Redraw for each row. Redraw passes the values to the row component,
 * which finds the cell for the frame and sets its texts.
 */
#include "game/ingame_ui/ZorvoUIScoreBoard.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/ingame_ui/HudSupport.h"

#include <algorithm>

namespace zorvo
{
namespace
{
void SetText(const Handle<ui::Text>& text, const std::string& value)
{
    if (ui::Text* t = text.Get())
        t->SetText(value);
}

render::Color White(float alpha)
{
    return render::Color(1.0f, 1.0f, 1.0f, alpha);
}
} // namespace

ZORVO_CLASS_INFO(ZorvoUIPlayScoreBoardFrame, )
ZORVO_CLASS_INFO(ZorvoUIPlayScoreBoardPlayer, )
ZORVO_CLASS_INFO(ZorvoUIScoreBoard, )

void ZorvoUIPlayScoreBoardFrame::Initialize()
{
    for (const Handle<ui::Text>* t : {&textScoreThrow1, &textScoreThrow2, &textScoreThrow3, &textScore})
        SetText(*t, "");
}

void ZorvoUIPlayScoreBoardFrame::WriteScore(int inScore)
{
    SetText(textScore, std::to_string(inScore));
}

void ZorvoUIPlayScoreBoardFrame::WriteThrow1(const std::string& inScore)
{
    SetText(textScoreThrow1, inScore);
}

void ZorvoUIPlayScoreBoardFrame::WriteThrow2(const std::string& inScore)
{
    SetText(textScoreThrow2, inScore);
}

void ZorvoUIPlayScoreBoardFrame::WriteThrow3(const std::string& inScore)
{
    SetText(textScoreThrow3, inScore);
}

void ZorvoUIPlayScoreBoardFrame::SetColor(const render::Color& color)
{
    for (const Handle<ui::Text>* t : {&textScoreThrow1, &textScoreThrow2, &textScoreThrow3, &textScore})
        if (ui::Text* text = t->Get())
            text->SetColor(color);
}

// Maps a 1-based frame number to its cell; 0, a number past the row's end or an empty handle gives
// null, which the Write methods take as nothing to do.
ZorvoUIPlayScoreBoardFrame* ZorvoUIPlayScoreBoardPlayer::Cell(int inFrame) const
{
    if (inFrame < 1 || inFrame > static_cast<int>(arrayFrame.size()))
        return nullptr;
    return arrayFrame[static_cast<size_t>(inFrame - 1)].Get();
}

void ZorvoUIPlayScoreBoardPlayer::Initialize(const std::string& inName)
{
    SetText(textUserName, inName);
    SetText(textTotalScore, "0");
    if (arrayFrame.size() < 2)
        return;
    for (const auto& cell : arrayFrame)
        if (ZorvoUIPlayScoreBoardFrame* c = cell.Get())
            c->Initialize();
}

void ZorvoUIPlayScoreBoardPlayer::SetFrameColor(const render::Color& color)
{
    if (arrayFrame.size() < 2)
        return;
    for (const auto& cell : arrayFrame)
        if (ZorvoUIPlayScoreBoardFrame* c = cell.Get())
            c->SetColor(color);
}

void ZorvoUIPlayScoreBoardPlayer::WriteTotal(int inTotal)
{
    SetText(textTotalScore, std::to_string(inTotal));
}

void ZorvoUIPlayScoreBoardPlayer::WriteThrow1(int inFrame, const std::string& inScore)
{
    if (ZorvoUIPlayScoreBoardFrame* c = Cell(inFrame))
        c->WriteThrow1(inScore);
}

void ZorvoUIPlayScoreBoardPlayer::WriteThrow2(int inFrame, const std::string& inScore)
{
    if (ZorvoUIPlayScoreBoardFrame* c = Cell(inFrame))
        c->WriteThrow2(inScore);
}

void ZorvoUIPlayScoreBoardPlayer::WriteThrow3(int inFrame, const std::string& inScore)
{
    if (ZorvoUIPlayScoreBoardFrame* c = Cell(inFrame))
        c->WriteThrow3(inScore);
}

void ZorvoUIPlayScoreBoardPlayer::WriteScore(int inFrame, int inScore)
{
    if (ZorvoUIPlayScoreBoardFrame* c = Cell(inFrame))
        c->WriteScore(inScore);
}

void ZorvoUIPlayScoreBoardPlayer::ActivateLight(bool bActivate, int iFrame)
{
    // Clearing the whole row first keeps at most one light on, and a call with bActivate false
    // simply leaves the row dark.
    for (const auto& light : m_arrFrameLight)
        if (SceneObject* o = light.Get())
            o->SetActive(false);
    if (bActivate && iFrame >= 1 && iFrame <= static_cast<int>(m_arrFrameLight.size()))
        if (SceneObject* o = m_arrFrameLight[static_cast<size_t>(iFrame - 1)].Get())
            o->SetActive(true);
}

// Finds the frame's entry or appends an empty one, so a call can make dicFrame grow. The returned
// reference points into the vector and can be relied on only until another frame is appended.
ZorvoUIScoreBoard::Score::Frame& ZorvoUIScoreBoard::Score::Entry(int inFrame)
{
    for (auto& [number, frame] : dicFrame)
        if (number == inFrame)
            return frame;
    dicFrame.emplace_back(inFrame, Frame{});
    return dicFrame.back().second;
}

const ZorvoUIScoreBoard::Score::Frame* ZorvoUIScoreBoard::Score::Find(int inFrame) const
{
    for (const auto& [number, frame] : dicFrame)
        if (number == inFrame)
            return &frame;
    return nullptr;
}

void ZorvoUIScoreBoard::Score::WriteMark(int inFrame, int inIndex, const std::string& inMark,
                                         int predictScore)
{
    if (inFrame < 1 || inFrame > frames)
        return; // a server's number outside the game: no row grows for it
    // The entry is made before the index is looked at, so an index outside 0..2 still adds the
    // frame, though without a mark.
    Frame& frame = Entry(inFrame);
    if (inIndex == 0)
        frame.mark0 = inMark;
    else if (inIndex == 1)
        frame.mark1 = inMark;
    else if (inIndex == 2)
        frame.mark2 = inMark;
    m_iPredictScore = predictScore;
}

void ZorvoUIScoreBoard::Score::WriteScore(int inFrame, int inScore)
{
    if (inFrame < 1 || inFrame > frames)
        return;
    Entry(inFrame).scoreFrame = inScore;
    scoreCurrent = inScore;
}

void ZorvoUIScoreBoard::Initialize(const std::string& nameTop, const std::string& nameBottom)
{
    for (const ScoreBoard& layout : m_arrScoreBoard)
        if (SceneObject* o = layout.m_objRoot.Get())
            o->SetActive(false);
    const int frames = hud::TotalFrame();
    // Ten frames take entry 2, five take entry 1, other counts entry 0. A board with too few
    // layouts falls back to entry 0, which keeps m_selected a valid index whenever the list is not
    // empty.
    m_selected = frames == 10 ? 2 : frames == 5 ? 1 : 0;
    if (m_selected >= static_cast<int>(m_arrScoreBoard.size()))
        m_selected = 0;
    // The models are replaced in place, so references from GetScoreTop and GetScoreBottom stay
    // valid but now see empty data.
    scoreTop = Score{};
    scoreBottom = Score{};
    // A frame count of 0 or less leaves the model's default of 10 in force.
    if (frames > 0)
        scoreTop.frames = scoreBottom.frames = frames;
    if (m_arrScoreBoard.empty())
        return;
    const ScoreBoard& layout = m_arrScoreBoard[static_cast<size_t>(m_selected)];
    if (SceneObject* o = layout.m_objRoot.Get())
        o->SetActive(true);
    if (ZorvoUIPlayScoreBoardPlayer* top = layout.boardTop.Get())
        top->Initialize(nameTop);
    if (ZorvoUIPlayScoreBoardPlayer* bottom = layout.boardBottom.Get())
        bottom->Initialize(nameBottom);
    for (const auto& text : layout.arrayTextFrame)
        if (ui::Text* t = text.Get())
            t->SetColor(White(0.25f));
}

void ZorvoUIScoreBoard::Activate(bool inActive, int currentTurn)
{
    if (!MyGlobals::UseFrameScoreBoard)
        if (SceneObject* r = root.Get())
            r->SetActive(inActive);
    if (m_arrScoreBoard.empty())
        return;
    // m_selected was checked against the list's size in Initialize, so the list must not shrink
    // between the two calls.
    const ScoreBoard& layout = m_arrScoreBoard[static_cast<size_t>(m_selected)];
    if (inActive)
    {
        if (SceneObject* top = layout.m_objIndicator_Top.Get())
            top->SetActive(currentTurn == 0);
        if (SceneObject* bottom = layout.m_objIndicator_Bottom.Get())
            bottom->SetActive(currentTurn != 0);
    }
    Redraw(layout.boardTop.Get(), scoreTop, currentTurn == 0);
    Redraw(layout.boardBottom.Get(), scoreBottom, currentTurn == 1);
}

void ZorvoUIScoreBoard::Redraw(ZorvoUIPlayScoreBoardPlayer* row, const Score& model, bool active)
{
    if (row == nullptr)
        return;
    row->WriteTotal(model.m_iPredictScore);
    const ScoreBoard& layout = m_arrScoreBoard[static_cast<size_t>(m_selected)];
    for (const auto& [number, frame] : model.dicFrame)
    {
        // Only values the model holds are written. An unset score or empty mark leaves the cell's
        // text alone, so old text is cleared by Initialize, not here.
        if (frame.scoreFrame >= 0)
            row->WriteScore(number, frame.scoreFrame);
        if (!frame.mark0.empty())
            row->WriteThrow1(number, frame.mark0);
        if (!frame.mark1.empty())
            row->WriteThrow2(number, frame.mark1);
        if (!frame.mark2.empty())
            row->WriteThrow3(number, frame.mark2);
        // Both rows share these frame-number texts: a frame entered by either player brightens its
        // number, which this class dims again only in Initialize.
        if (layout.arrayTextFrame.size() > 1 && number >= 1 &&
            number <= static_cast<int>(layout.arrayTextFrame.size()))
            if (ui::Text* t = layout.arrayTextFrame[static_cast<size_t>(number - 1)].Get())
                t->SetColor(White(1.0f));
    }
    row->SetFrameColor(White(active ? 1.0f : 0.5f));
    // The number of entries stands in for the current frame: with frames 1, 2 and 3 written, light
    // 3 is the one switched. This fits only while frames are first written in order without gaps.
    // With no entries the lights are left as they were.
    const int n = static_cast<int>(model.dicFrame.size());
    if (n >= 1 && n <= static_cast<int>(row->m_arrFrameLight.size()))
        row->ActivateLight(active, n);
}
} // namespace zorvo
