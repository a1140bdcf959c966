#pragma once
// The classic two-row frame board: per player a row of frame cells with the marks of each throw and
// the running frame score, a total, the frame-number texts above the cells and a turn marker per row.
// The lane's scores and marks are written into two row models (Score) and the rows are redrawn from
// them when the board is activated. While MyGlobals::UseFrameScoreBoard is set (always) the gauge
// board is the live one: this board's root is never switched and no marks reach its models (scores
// still do). Three layouts are built into the scene: entry 0 the default, 1 for 5 frames, 2 for 10.
//
// Frame numbers are 1-based; a frame outside 1 .. the number of cells, or a throw index other than
// 0..2, changes nothing. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"

#include <string>
#include <utility>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Text;
}

// One frame cell: three throw marks (each optional) and the cumulative score.
class ZorvoUIPlayScoreBoardFrame : public Component
{
    ZORVO_CLASS(ZorvoUIPlayScoreBoardFrame, Component)

public:
    Handle<ui::Text> textScoreThrow1, textScoreThrow2, textScoreThrow3, textScore;

    void Initialize(); // all four texts empty
    void WriteScore(int inScore);
    void WriteThrow1(const std::string& inScore);
    void WriteThrow2(const std::string& inScore);
    void WriteThrow3(const std::string& inScore);
    void SetColor(const render::Color& color);
};

// One player's row.
class ZorvoUIPlayScoreBoardPlayer : public Component
{
    ZORVO_CLASS(ZorvoUIPlayScoreBoardPlayer, Component)

public:
    Handle<ui::Text> textUserName, textTotalScore;
    std::vector<Handle<ZorvoUIPlayScoreBoardFrame>> arrayFrame; // frame n at n - 1
    std::vector<Handle<SceneObject>> m_arrFrameLight;           // frame n at n - 1

    // Name, total "0", every cell cleared (a row of fewer than two cells keeps its cells).
    void Initialize(const std::string& inName);
    void SetFrameColor(const render::Color& color);
    void WriteTotal(int inTotal);
    void WriteThrow1(int inFrame, const std::string& inScore);
    void WriteThrow2(int inFrame, const std::string& inScore);
    void WriteThrow3(int inFrame, const std::string& inScore);
    void WriteScore(int inFrame, int inScore);
    // All lights off, then light iFrame on when bActivate (1 <= iFrame <= lights).
    void ActivateLight(bool bActivate, int iFrame);

private:
    ZorvoUIPlayScoreBoardFrame* Cell(int inFrame) const;
};

// A layout of the board, built into the scene.
struct ScoreBoard
{
    Handle<SceneObject> m_objRoot;
    Handle<ZorvoUIPlayScoreBoardPlayer> boardTop, boardBottom;
    std::vector<Handle<ui::Text>> arrayTextFrame;                  // frame n at n - 1
    Handle<SceneObject> m_objIndicator_Top, m_objIndicator_Bottom; // optional
};

class ZorvoUIScoreBoard : public Component
{
    ZORVO_CLASS(ZorvoUIScoreBoard, Component)

public:
    // One player's row model.
    class Score
    {
    public:
        struct Frame
        {
            int scoreFrame = -1; // -1: none
            std::string mark0, mark1, mark2;
        };
        int m_iPredictScore = 0; // the total the row shows
        int scoreCurrent = -1;   // the last frame score written
        // Frame number to frame, in the order the frames were first written.
        std::vector<std::pair<int, Frame>> dicFrame;
        int frames = 10; // the game's frames: a frame number outside 1..frames is ignored

        // Stores the mark at index 0..2 (another index stores nothing); always takes predictScore.
        void WriteMark(int inFrame, int inIndex, const std::string& inMark, int predictScore);
        void WriteScore(int inFrame, int inScore);
        const Frame* Find(int inFrame) const;

    private:
        Frame& Entry(int inFrame);
    };

    Handle<SceneObject> root;
    std::vector<ScoreBoard> m_arrScoreBoard; // 0 default, 1 five frames, 2 ten frames

    // Picks the layout by the lane's frame count, initialises both rows, new empty models, the frame
    // numbers dimmed (white at 0.25).
    void Initialize(const std::string& nameTop, const std::string& nameBottom);
    // Root follows inActive only without the switch; indicators by currentTurn when inActive; both
    // rows redrawn (top active for turn 0, bottom for turn 1).
    void Activate(bool inActive, int currentTurn);
    Score& GetScoreTop() { return scoreTop; }
    Score& GetScoreBottom() { return scoreBottom; }
    // The layout taken by the last Initialize (entry 0 before any).
    int SelectedLayout() const { return m_selected; }

private:
    void Redraw(ZorvoUIPlayScoreBoardPlayer* row, const Score& model, bool active);

    Score scoreTop, scoreBottom;
    int m_selected = 0;
};
} // namespace zorvo
