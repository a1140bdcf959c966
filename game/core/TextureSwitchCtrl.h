#pragma once
// Cycles its renderer through a list of materials, one every m_fDelaySwitch seconds of game time,
// starting again at the first after the last.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace zorvo
{
namespace render
{
class Image;
class MeshRenderer;
struct Material;
} // namespace render

class TextureSwitchCtrl : public Component
{
    ZORVO_CLASS(TextureSwitchCtrl, Component)
public:
    bool m_bUseAsSwitchTexture = false;                             // not used
    std::vector<std::shared_ptr<const render::Image>> m_arrTexture; // not used
    bool m_bUseAsSwitchMaterial = false;
    std::vector<std::shared_ptr<const render::Material>> m_arrMaterial;
    float m_fDelaySwitch = 0.3f;             // seconds
    Handle<render::MeshRenderer> m_renderer; // its own object's when unset
    int m_iIndex = 0;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine SWITCH_STATE();
};
} // namespace zorvo
