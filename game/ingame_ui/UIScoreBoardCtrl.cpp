/*
 * Drives one player's row, using the widget set at m_iColorIndex. Initialize must come first,
 * since it picks that index and sets the gauge maximum. Each UpdateTotalScore then advances the
 * frame, reads the scores from the data model and starts Fill, which moves the number and the
 * gauge together from m_iScorePrev to m_iScoreCur.
 */
#include "game/ingame_ui/UIScoreBoardCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudSupport.h"

#include <algorithm>

namespace zorvo
{
namespace
{
// Scene objects are switched directly, components through the object they sit on; an empty handle
// is skipped.
template <class T> void Show(const Handle<T>& h, bool on)
{
    if (T* t = h.Get())
    {
        if constexpr (std::is_same_v<T, SceneObject>)
            t->SetActive(on);
        else
            t->GetSceneObject().SetActive(on);
    }
}

void SetText(const Handle<ui::Text>& h, const std::string& text)
{
    if (ui::Text* t = h.Get())
        t->SetText(text);
}
} // namespace

ZORVO_CLASS_INFO(UIScoreBoardCtrl, )

void UIScoreBoardCtrl::Initialize(bool bIsMine, eSCORE_BOARD_COLOR eColorType, const std::string& name,
                                  const ZorvoSprite& sprPicture)
{
    // Both colours are cleared first, so a row that changes colour between games does not keep its
    // old widgets on screen.
    for (size_t i = 0; i < 2; ++i)
    {
        Show(m_objRootEachColor[i], false);
        Show(m_arrTextUserName[i], false);
        Show(m_arrTextUserSide[i], false);
        Show(m_arrTextTotalScore[i], false);
        Show(m_arrParticleEffect[i], false);
        Show(m_arrImgProfile[i], false);
    }
    m_bIsMine = bIsMine;
    m_iColorIndex = static_cast<int>(eColorType);
    const size_t c = static_cast<size_t>(m_iColorIndex);
    Show(m_objRootEachColor[c], true);
    Show(m_arrTextUserName[c], true);
    SetText(m_arrTextUserName[c], name);
    Show(m_arrTextUserSide[c], true);
    SetText(m_arrTextUserSide[c], bIsMine ? hud::Text(10340, "You") : hud::Text(10341, "Rival"));
    Show(m_arrTextTotalScore[c], true);
    SetText(m_arrTextTotalScore[c], "0");
    Show(m_arrSlider[c], true);
    SetGauge(m_fSliderMinValue);
    Show(m_arrImgProfile[c], true);
    if (ui::Image* picture = m_arrImgProfile[c].Get())
        picture->SetTexture(sprPicture.image);

    // Ten frames give a starting maximum of 300.
    m_iFrameTotal = hud::TotalFrame();
    m_iFrameCur = m_iScorePrev = m_iScoreCur = 0;
    m_iScoreTotalMax = m_iFrameTotal * 30;
}

void UIScoreBoardCtrl::SetGauge(float value)
{
    // The lower bound keeps a sliver of gauge visible: with the default 0.04, a score of 0 still
    // shows 4 percent.
    if (ui::Slider* slider = m_arrSlider[static_cast<size_t>(m_iColorIndex)].Get())
        slider->SetValue(std::clamp(value, m_fSliderMinValue, 1.0f), false);
}

void UIScoreBoardCtrl::UpdateTotalScore()
{
    ++m_iFrameCur;
    const int mine = ZorvoNetData::Static ? ZorvoNetData::Static->scoreMine : 0;
    const int rival = ZorvoNetData::Static ? ZorvoNetData::Static->scoreRival : 0;
    const int best = std::max(mine, rival);
    // Either player's lead raises the maximum, not just this row's. After frame 1 with a best
    // score of 50, the excess over 30 is 20, so a maximum of 300 becomes 320.
    if (m_iFrameCur * 30 < best)
        m_iScoreTotalMax += best - m_iFrameCur * 30;
    m_iScoreCur = m_bIsMine ? mine : rival;
    StopRoutine(m_fill);
    // An inactive row still advances its frame and maximum but starts no fill; m_iScorePrev stays
    // put, so the next fill begins from the last total fully shown.
    if (GetSceneObject().ActiveInHierarchy())
        m_fill = StartRoutine(Fill());
}

Routine UIScoreBoardCtrl::Fill()
{
    const size_t c = static_cast<size_t>(m_iColorIndex);
    if (m_iScorePrev != m_iScoreCur)
        Show(m_arrParticleEffect[c], true);
    // A zero maximum (no lane) shows the gauge full rather than dividing by zero.
    const float max = m_iScoreTotalMax > 0 ? static_cast<float>(m_iScoreTotalMax) : 0.0f;
    // Going from 30 to 60 with a maximum of 300 moves the gauge from 0.1 to 0.2; halfway through,
    // the text reads 45.
    const float start = max > 0.0f ? static_cast<float>(m_iScorePrev) / max : 1.0f;
    const float end = max > 0.0f ? static_cast<float>(m_iScoreCur) / max : 1.0f;
    float elapsed = 0.0f;
    while (elapsed < kFillSeconds)
    {
        elapsed += Runtime::Current().GetClock().DeltaTime();
        const float t = std::min(elapsed / kFillSeconds, 1.0f);
        SetText(m_arrTextTotalScore[c],
                std::to_string(static_cast<int>(m_iScorePrev + (m_iScoreCur - m_iScorePrev) * t)));
        SetGauge(start + (end - start) * t);
        co_await NextTick{};
    }
    SetGauge(end);
    SetText(m_arrTextTotalScore[c], std::to_string(m_iScoreCur));
    // Committed only once the fill has finished. A fill stopped early leaves the old value, and
    // the next one starts from there.
    m_iScorePrev = m_iScoreCur;
    co_await WaitSeconds{kEffectAfterFill};
    Show(m_arrParticleEffect[c], false);
}
} // namespace zorvo
