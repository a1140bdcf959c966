#pragma once
// The tour map: a popup that shows the player's way through the tours after a match. A winding path
// of map pieces (piece k belongs to tour k + 2; the first tour has none), one gauge per tour, and a
// marker with the player's picture that moves along the current tour's gauge from the stars the
// player had when the match began to the stars now, then shows the stars gained; when the match
// raised the tour, the next piece opens with its effect and a sound.
//
// The map reads what the stage carousel stored when the match began: "FinalOpenTour" (the tour then)
// and "PrevStarCnt" (the stars then); it writes nothing, so opening it again shows the same. A stored
// tour of 0 (no match yet) shows the closed map; a stage that asks for no stars counts as reached.
// The path's direction by tour: 1-2 right to left, 3-5 upwards, 6-7 left to right, 8 on downwards.
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace zorvo
{
class Runtime;
class PopupMgr;
namespace ui
{
class Image;
class Text;
class UIAnimation;
} // namespace ui

class Popup_TourMap : public Component
{
    ZORVO_CLASS(Popup_TourMap, Component)

public:
    static constexpr const char* kTemplate = "010.prefabs/070.Popup/Popup_TourMap";
    static constexpr float kGaugeHalf = 70.0f, kGaugeLength = 140.0f;
    // Registers the popup's template with the popup manager (TOUR_MAP).
    static void Register(Runtime& runtime, PopupMgr& popups);
    // Builds one under parent (the template).
    static SceneObject* Make(SceneObject* parent);

    // The scene's pieces (by k), gauges (by tour - 1) and markers (by path direction).
    std::vector<Handle<SceneObject>> objMapOpen, objMapClose, objEffect;
    std::vector<Handle<SceneObject>> objGaugeAble, objGaugeDisable;
    std::vector<Handle<ui::UIAnimation>> animGaugeAble; // the current tour's gauge animation
    std::vector<Handle<SceneObject>> objUser, objParticle, objGainStarCount;
    std::vector<Handle<ui::Image>> objUserImg;
    std::vector<Handle<ui::Text>> textStarCount, textGainStarCount;
    Handle<SceneObject> objBtnClose;

    glm::vec3 m_vUserGaugePosStart{0.0f}, m_vUserGaugePosEnd{0.0f};
    float m_fCalPosStart = 0.0f, m_fCalPosEnd = 0.0f;
    int m_PrevStarCnt = 0, m_PrevOpenedTour = 0;

    // value x 100 / total rounded to `decimalplaces` (halves to even), / 100, within 0..1; a total of 0
    // (nothing to reach) is reached.
    static float GetNormalized(double value, double total, int decimalplaces);
    static float GetLerpValue(float start, float end, float t);
    // The path direction of a tour (see above).
    static int Direction(int tour);

    void SetInfo();
    void SetPrevInfo();
    void InitInfo();
    void SetObj(int iTour);
    void SetUserPosition(int iSelect, float start, float end, float t);
    bool MapUnlockCheck() const;
    void SetCalPos(int iSelect, int iNomal);
    void OnClickOk();
    bool IsMoving() const { return IsRoutineRunning(m_move); }
    int Marker() const { return m_iMarker; }

protected:
    void Start() override;

private:
    Routine PositionMove(int selectIndex, int prevMyStar, int curMyStar, int nextUnlockStar);
    static void Show(const Handle<SceneObject>& h, bool on);
    void SetStars(int selectIndex, int stars, int needed);
    RoutineHandle m_move;
    int m_iMarker = -1;
};
} // namespace zorvo
