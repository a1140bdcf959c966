#pragma once
// The oil-zone widget of a stage card (the event waiting rooms use the same widget): one numbered box
// per oil-zone kind the stage cycles through, a bar under them sized for their number, and the
// picture of the kind whose turn it is.
//
// RefreshOilzoneInfo(types) with two kinds or more shows one box per kind with the kind's number,
// shows the bar for their count (bar 1 for 2 to 4, bar 2 for 5 or 6, bar 3 for 7; bar 0 never) and the
// first kind's picture; while the widget is shown a highlight steps through the kinds, one every
// m_fDelay_SequenceActivate seconds, lighting that kind's box and showing its picture. With fewer
// than two kinds the boxes are hidden and nothing else changes; a null list changes nothing.
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace zorvo
{
namespace ui
{
class Image;
class Text;
} // namespace ui

class UIOilzoneDetailCtrl : public Component
{
    ZORVO_CLASS(UIOilzoneDetailCtrl, Component)

public:
    static constexpr int kMaxKinds = 7;

    // One box per possible kind (seven each): the box, its normal and its selected look.
    std::vector<Handle<SceneObject>> m_arrObjStageNum, m_arrObjStageNum_Normal, m_arrObjStageNum_Selected;
    std::vector<Handle<SceneObject>> m_arrObjBar; // four bar variants
    std::vector<Handle<ui::Text>> m_arrTextStageNum_Normal, m_arrTextStageNum_Selected;
    int m_iOilzoneCount = 0;
    Handle<ui::Image> m_imgOilZone;
    float m_fDelay_SequenceActivate = 1.0f;
    std::vector<int> m_arrTypes;
    std::vector<std::string> m_arrSpriteOilzone; // picture paths by kind value (index 0 unused)
    int iIndexCurActivated = 0;

    void RefreshOilzoneInfo(const std::vector<int>* arrTypes);
    void ActivateBar();
    void StartUpdate();
    void StopUpdate();
    bool IsCycling() const { return IsRoutineRunning(m_cycle); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPicture(int kind);
    Routine Cycle();
    RoutineHandle m_cycle;
};
} // namespace zorvo
