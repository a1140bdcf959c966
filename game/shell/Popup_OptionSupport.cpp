/*
 * Moves the options popup between tabs by walking three parallel arrays with one index and
 * switching their scene objects on or off; Start opens the first tab.
 */
#include "game/shell/Popup_OptionSupport.h"

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_OptionSupport)

void Popup_OptionSupport::Start()
{
    TabChangeContent(0);
}

void Popup_OptionSupport::TabChangeContent(int selectIdx)
{
    const size_t n = m_arrSelected.size();
    if (m_arrSelectable.size() != n || m_arrDetail.size() != n || selectIdx < 0 ||
        static_cast<size_t>(selectIdx) >= n)
        return;
    for (size_t i = 0; i < n; ++i)
    {
        const bool selected = i == static_cast<size_t>(selectIdx);
        if (SceneObject* o = m_arrSelected[i].Get())
            o->SetActive(selected);
        if (SceneObject* o = m_arrDetail[i].Get())
            o->SetActive(selected);
        // With three tabs and selectIdx 1, the selectable looks of tabs 0 and 2 go on and that of
        // tab 1 goes off.
        if (SceneObject* o = m_arrSelectable[i].Get())
            o->SetActive(!selected);
    }
}
} // namespace zorvo
