/*
 * Keeps a second mesh whose normals fit the current shape of a deforming one. Start finds the
 * source, builds a child object with its own renderer and creates the empty mesh; FixedUpdate
 * refills that mesh. If Start finds no source, the other handles stay unset and every step returns
 * early.
 */
#include "game/core/ReCalculateMeshNormal.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/LogMgr.h"

#include <charconv>

namespace zorvo::ZK::ZKLib::Effect
{
ZORVO_CLASS_INFO(ReCalculateMeshNormal)

void ReCalculateMeshNormal::Start()
{
    if (_smr.IsEmpty())
        _smr = GetSceneObject().GetComponent<render::MeshRenderer>();
    render::MeshRenderer* source = _smr.Get();
    if (!source)
        return;
    SceneObject& sourceObject = source->GetSceneObject();
    if (!_hiddenLayerName.empty())
    {
        int layer = -1;
        const auto [end, ec] = std::from_chars(_hiddenLayerName.data(),
                                               _hiddenLayerName.data() + _hiddenLayerName.size(), layer);
        // The whole text must be one number: "8" gives layer 8, while "8a" ends the parse early
        // and "40" is out of range, so both leave the layer alone.
        if (ec == std::errc() && end == _hiddenLayerName.data() + _hiddenLayerName.size() && layer >= 0 &&
            layer < 32)
            sourceObject.SetLayer(layer);
        else
            LogMgr::Instance().LogWarningFormat("ReCalculateMeshNormal: unknown layer '{}'",
                                                _hiddenLayerName);
    }
    SceneObject& self = GetSceneObject();
    SceneObject* copy = SceneObject::Create(sourceObject.GetName() + "_MR", &self);
    const SceneObject* parent = self.GetParent();
    // When the source sits on this very object, its layer may just have become the hidden one, so
    // the parent's layer is preferred.
    copy->SetLayer(parent ? parent->GetLayer() : self.GetLayer());
    Transform& t = copy->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    render::MeshRenderer* renderer = copy->AddComponent<render::MeshRenderer>();
    renderer->SetSharedMaterial(source->GetSharedMaterial());
    _mf = renderer;
    _newMesh = std::make_shared<render::MeshData>();
}

void ReCalculateMeshNormal::FixedUpdate()
{
    const render::MeshRenderer* source = _smr.Get();
    render::MeshRenderer* copy = _mf.Get();
    if (!source || !copy || !source->GetMesh() || !_newMesh)
        return;
    // assign() keeps the vectors' storage, so a pose of the same size costs no allocation.
    const render::MeshData& pose = *source->GetMesh();
    _newMesh->vertices.assign(pose.vertices.begin(), pose.vertices.end());
    _newMesh->indices.assign(pose.indices.begin(), pose.indices.end());
    _newMesh->RecalculateNormals();
    // The mesh is rewritten behind an unchanged pointer, so the change must be flagged; SetMesh
    // below runs only while the copy holds another mesh or none.
    _newMesh->MarkChanged();
    if (copy->GetMesh() != _newMesh)
        copy->SetMesh(_newMesh);
}
} // namespace zorvo::ZK::ZKLib::Effect
