/*
 * Adds one mesh instance to the frame, drawn with a shared material until a private copy is asked
 * for.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderFrame.h"

namespace zorvo::render
{
ZORVO_CLASS_INFO(MeshRenderer, )

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material)
{
    // The private copy must go too: if it stayed, GetMaterial() would return it while Collect()
    // drew the newly shared material.
    m_material = std::move(material);
    m_ownMaterial.reset();
}

Material& MeshRenderer::GetMaterial()
{
    if (!m_ownMaterial)
    {
        m_ownMaterial = std::make_shared<Material>(m_material ? *m_material : Material{});
        m_material = m_ownMaterial;
    }
    return *m_ownMaterial;
}

void MeshRenderer::Collect(RenderFrame& frame) const
{
    if (!m_mesh)
        return;
    frame.meshes.push_back(MeshInstance{m_mesh, m_material, GetTransform().GetLocalToWorldMatrix(), Layer()});
}
} // namespace zorvo::render
