/*
 * Steps a renderer through a list of materials from one named routine that Start launches and
 * OnDestroy stops.
 */
#include "game/core/TextureSwitchCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace zorvo
{
ZORVO_CLASS_INFO(TextureSwitchCtrl, ZORVO_ROUTINE(SWITCH_STATE))

void TextureSwitchCtrl::Start()
{
    if (m_renderer.IsEmpty())
        m_renderer = GetSceneObject().GetComponent<render::MeshRenderer>();
    StartRoutine("SWITCH_STATE");
}

void TextureSwitchCtrl::OnDestroy()
{
    StopRoutine("SWITCH_STATE");
}

Routine TextureSwitchCtrl::SWITCH_STATE()
{
    float elapsed = 0.0f;
    while (true)
    {
        co_await NextTick{};
        elapsed += Time::DeltaTime();
        // The delay must be exceeded and the overshoot is dropped: with 0.3 s and ticks of 0.125 s
        // the switch comes on the third tick, at 0.375.
        if (elapsed <= m_fDelaySwitch)
            continue;
        elapsed = 0.0f;
        ++m_iIndex;
        if (!m_bUseAsSwitchMaterial || m_arrMaterial.empty())
            continue;
        // The index also advances while switching is off, so it can be well past the end here.
        if (m_iIndex >= static_cast<int>(m_arrMaterial.size()))
            m_iIndex = 0;
        if (render::MeshRenderer* r = m_renderer.Get())
            r->SetSharedMaterial(m_arrMaterial[static_cast<size_t>(m_iIndex)]);
    }
}
} // namespace zorvo
