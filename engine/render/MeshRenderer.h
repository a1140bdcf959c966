#pragma once
// Draws a mesh at its object's transform with a material. The material is shared (several
// renderers may use one) until GetMaterial() is called: that gives this renderer its own copy
// to change (colour fades, alpha tweens) without touching the others. Main thread only.

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/Renderable.h"

#include <memory>

namespace zorvo::render
{
class MeshRenderer : public Renderable
{
    ZORVO_CLASS(MeshRenderer, Renderable)

public:
    void SetMesh(std::shared_ptr<const MeshData> mesh) { m_mesh = std::move(mesh); }
    const std::shared_ptr<const MeshData>& GetMesh() const { return m_mesh; }
    // Shares material; drops this renderer's own copy if it had one.
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    const std::shared_ptr<const Material>& GetSharedMaterial() const { return m_material; }
    // This renderer's own material, copied from the shared one on first use (a default material
    // when there was none). Changes show from the next frame on.
    Material& GetMaterial();

    void Collect(RenderFrame& frame) const override;

private:
    std::shared_ptr<const MeshData> m_mesh;
    std::shared_ptr<const Material> m_material;
    std::shared_ptr<Material>
        m_ownMaterial; // set once GetMaterial() made the copy; same object as m_material
};
} // namespace zorvo::render
