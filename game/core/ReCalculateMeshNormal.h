#pragma once
// Shows a deforming mesh with freshly derived normals: every physics step the source renderer's
// current pose is copied into a mesh, its normals are recalculated and a child copy ("<source>_MR")
// draws it. The source can be moved to a hidden layer so only the copy is seen.
//
// The engine draws meshes through MeshRenderer; the source's current mesh is its pose. One mesh is
// kept and rewritten in place every step (no allocation once its storage has grown).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace zorvo
{
namespace render
{
class MeshData;
class MeshRenderer;
} // namespace render

namespace ZK::ZKLib::Effect
{
class ReCalculateMeshNormal : public Component
{
    ZORVO_CLASS(ReCalculateMeshNormal, Component)
public:
    Handle<render::MeshRenderer> _smr;          // the deforming source; its own object's when unset
    std::string _hiddenLayerName;               // a layer number (0..31) for the source; empty: unchanged
    Handle<render::MeshRenderer> _mf;           // the copy's renderer
    std::shared_ptr<render::MeshData> _newMesh; // the last baked pose, reused every step

protected:
    void Start() override;
    void FixedUpdate() override;
};
} // namespace ZK::ZKLib::Effect
} // namespace zorvo
