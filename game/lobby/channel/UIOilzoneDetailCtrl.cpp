/*
 * Shows the oil-zone kinds of a stage as numbered boxes and steps a highlight and a picture
 * through them. RefreshOilzoneInfo stores the kinds and sets up boxes, numbers and bar; the Cycle
 * routine then reads the same m_arrTypes and m_iOilzoneCount on every turn, so a refresh takes
 * effect without restarting it. OnEnable starts the cycle when there are at least two kinds, and
 * hiding the object ends it.
 */
#include "game/lobby/channel/UIOilzoneDetailCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(UIOilzoneDetailCtrl)

namespace
{
void Show(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
} // namespace

void UIOilzoneDetailCtrl::RefreshOilzoneInfo(const std::vector<int>* arrTypes)
{
    if (arrTypes == nullptr)
        return;
    if (arrTypes->size() < 2)
    {
        for (const auto* arr : {&m_arrObjStageNum, &m_arrObjStageNum_Normal, &m_arrObjStageNum_Selected})
            for (const Handle<SceneObject>& h : *arr)
                Show(h, false);
        return;
    }
    m_arrTypes = *arrTypes;
    m_iOilzoneCount = static_cast<int>(m_arrTypes.size());
    for (const Handle<SceneObject>& h : m_arrObjStageNum)
        Show(h, false);
    // Normal looks are switched on for every box, even past the count; the loop further down
    // decides which boxes themselves show.
    for (const Handle<SceneObject>& h : m_arrObjStageNum_Normal)
        Show(h, true);
    for (const Handle<SceneObject>& h : m_arrObjStageNum_Selected)
        Show(h, false);
    // The number texts live in the boxes' looks.
    m_arrTextStageNum_Normal.clear();
    m_arrTextStageNum_Selected.clear();
    // A box without a look or text still adds a null entry, so that text i keeps belonging to box
    // i.
    for (const Handle<SceneObject>& h : m_arrObjStageNum_Normal)
        m_arrTextStageNum_Normal.push_back(h.Get() ? h.Get()->GetComponentInChildren<ui::Text>(true)
                                                   : nullptr);
    for (const Handle<SceneObject>& h : m_arrObjStageNum_Selected)
        m_arrTextStageNum_Selected.push_back(h.Get() ? h.Get()->GetComponentInChildren<ui::Text>(true)
                                                     : nullptr);
    // Boxes are filled by position, not by kind: the kinds 2, 5, 1 light up boxes 0, 1 and 2 with
    // those numbers. Kinds beyond the available boxes get none.
    for (size_t i = 0; i < m_arrTypes.size() && i < m_arrObjStageNum.size(); ++i)
    {
        Show(m_arrObjStageNum[i], true);
        const std::string number = std::to_string(m_arrTypes[i]);
        for (const auto* texts : {&m_arrTextStageNum_Normal, &m_arrTextStageNum_Selected})
            if (i < texts->size())
                if (ui::Text* t = (*texts)[i].Get())
                    t->SetText(number);
    }
    ShowPicture(m_arrTypes[0]);
    ActivateBar();
}

void UIOilzoneDetailCtrl::ActivateBar()
{
    // Hiding every bar first keeps two from showing after a refresh: going from 4 kinds to 6 turns
    // bar 1 off and bar 2 on.
    for (const Handle<SceneObject>& h : m_arrObjBar)
        Show(h, false);
    if (m_iOilzoneCount < 2)
        return;
    const size_t bar = m_iOilzoneCount <= 4 ? 1 : m_iOilzoneCount <= 6 ? 2 : 3;
    if (bar < m_arrObjBar.size())
        Show(m_arrObjBar[bar], true);
}

void UIOilzoneDetailCtrl::StartUpdate()
{
    // A hidden widget starts nothing here; OnEnable does it when the widget is shown.
    if (!GetSceneObject().ActiveInHierarchy())
        return;
    // Two cycles at once would both advance iIndexCurActivated and step the highlight too fast, so
    // a running one is stopped first.
    StopUpdate();
    m_cycle = StartRoutine(Cycle(), "Cycle");
}

void UIOilzoneDetailCtrl::StopUpdate()
{
    if (m_cycle.IsValid())
        StopRoutine(m_cycle);
    m_cycle = {};
}

void UIOilzoneDetailCtrl::OnEnable()
{
    if (m_iOilzoneCount < 2)
    {
        if (!m_arrObjStageNum_Selected.empty())
            Show(m_arrObjStageNum_Selected[0], true);
        return;
    }
    StartUpdate();
}

void UIOilzoneDetailCtrl::OnDisable()
{
    m_cycle = {}; // routines stop with the object
}

void UIOilzoneDetailCtrl::ShowPicture(int kind)
{
    ui::Image* image = m_imgOilZone.Get();
    // A kind without an entry in the picture list leaves the current picture in place.
    if (image == nullptr || kind < 0 || static_cast<size_t>(kind) >= m_arrSpriteOilzone.size())
        return;
    image->SetSprite(m_arrSpriteOilzone[static_cast<size_t>(kind)]);
}

Routine UIOilzoneDetailCtrl::Cycle()
{
    for (;;)
    {
        // The wrap is tested at the start of a turn because a refresh during the wait may have
        // lowered the count. With kinds 2 and 5 the index runs 0, 1, then 2, which wraps to 0.
        if (iIndexCurActivated >= m_iOilzoneCount)
            iIndexCurActivated = 0;
        for (int i = 0; i < m_iOilzoneCount && static_cast<size_t>(i) < m_arrObjStageNum_Selected.size(); ++i)
            Show(m_arrObjStageNum_Selected[static_cast<size_t>(i)], i == iIndexCurActivated);
        if (static_cast<size_t>(iIndexCurActivated) < m_arrTypes.size())
            ShowPicture(m_arrTypes[static_cast<size_t>(iIndexCurActivated)]);
        // Advanced before the wait, so a cycle stopped in between resumes with the next kind.
        ++iIndexCurActivated;
        co_await WaitSeconds{m_fDelay_SequenceActivate};
    }
}
} // namespace zorvo
