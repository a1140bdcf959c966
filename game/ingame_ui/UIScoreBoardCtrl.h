#pragma once
// One row of the gauge board: a player's name, side label ("You" / "Rival"), picture, total and a
// gauge of the total against the game's growing maximum (30 per frame, raised whenever the leader is
// ahead of that). Mine is blue, the rival red; each colour has its own set of widgets. At each
// frame-end showing the row advances its frame count, takes the total from the data model and fills
// the gauge and counts the total up over 1 s, with a particle effect while it moves. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ZorvoResourceManager.h"

#include <array>
#include <string>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Image;
class Slider;
class Text;
} // namespace ui

enum class eSCORE_BOARD_COLOR
{
    BLUE = 0,
    RED = 1,
};

class UIScoreBoardCtrl : public Component
{
    ZORVO_CLASS(UIScoreBoardCtrl, Component)

public:
    static constexpr float kFillSeconds = 1.0f;
    static constexpr float kEffectAfterFill = 0.5f; // s the effect stays after the fill

    std::array<Handle<SceneObject>, 2> m_objRootEachColor;
    std::array<Handle<ui::Text>, 2> m_arrTextUserName, m_arrTextUserSide, m_arrTextTotalScore;
    std::array<Handle<ui::Slider>, 2> m_arrSlider;
    std::array<Handle<SceneObject>, 2> m_arrParticleEffect;
    std::array<Handle<ui::Image>, 2> m_arrImgProfile;
    float m_fSliderMinValue = 0.04f; // the smallest value a gauge shows

    bool m_bIsMine = false;
    int m_iColorIndex = 0;
    int m_iFrameTotal = 0, m_iFrameCur = 0, m_iScorePrev = 0, m_iScoreCur = 0, m_iScoreTotalMax = 0;

    void Initialize(bool bIsMine, eSCORE_BOARD_COLOR eColorType, const std::string& name,
                    const ZorvoSprite& sprPicture);
    // One more frame: the maximum grows when the leader is ahead of 30 per frame, the total is taken
    // from the data model and the fill restarts.
    void UpdateTotalScore();

private:
    Routine Fill();
    void SetGauge(float value);
    RoutineHandle m_fill;
};
} // namespace zorvo
