/*
 * Small components that switch an object or raise an event. The delayed switch sets its opening
 * state and rewinds its clock in OnEnable, then Update adds up frame times and acts once; the tap
 * switch keeps its state in bActivate.
 */
#include "game/core/ui/SmallSwitches.h"

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ObjActivator)
ZORVO_CLASS_INFO(OnOffByClick)
ZORVO_CLASS_INFO(ButtonCtrl)

void ObjActivator::OnEnable()
{
    if (SceneObject* target = m_objTarget.Get())
        target->SetActive(!m_bUseAsActivator);
    m_fElapsed = 0.0f;
    m_bDone = false;
}

void ObjActivator::Update()
{
    if (m_bDone)
        return;
    m_fElapsed += Runtime::Current().GetClock().DeltaTime();
    // Strictly more than the delay: a delay of 0 still waits for an Update with a time step above
    // 0.
    if (m_fElapsed <= m_fDelay)
        return;
    m_bDone = true;
    if (SceneObject* target = m_objTarget.Get())
        target->SetActive(m_bUseAsActivator);
}

void OnOffByClick::OnEnable()
{
    bActivate = false;
    if (SceneObject* target = m_obj.Get())
        target->SetActive(false);
}

void OnOffByClick::OnClick()
{
    bActivate = !bActivate;
    if (SceneObject* target = m_obj.Get())
        target->SetActive(bActivate);
}

void ButtonCtrl::OnClick()
{
    if (!strMethodName.empty())
        WyEventListener::Broadcast(strMethodName);
}
} // namespace zorvo
