#pragma once
// Everything one frame shows, as plain data: the scene components (MeshRenderer, Camera, Light,
// LineRenderer, TrailRenderer, ParticleSystem) and the UI fill it during the render hook, then a
// Renderer draws it. Keeping the frame as data lets headless tests check what would be drawn and
// lets the null renderer ignore it cheaply. Cleared (capacity kept) at the start of each frame.

#include "engine/render/CameraView.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace zorvo::render
{
// One directional light plus ambient; world direction the light travels (towards the surfaces).
struct DirectionalLight
{
    glm::vec3 direction = glm::vec3(0.3f, -1.0f, 0.4f);
    Color color = Color(1.0f); // rgb used, times intensity
    float intensity = 1.0f;
    Color ambient = Color(0.3f, 0.3f, 0.32f, 1.0f);
};

struct MeshInstance
{
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const Material> material;
    glm::mat4 world = glm::mat4(1.0f); // model to world, game axes
    uint32_t layer = 0;                // 0..31, matched against CameraView::cullingMask
};

// A polyline drawn as a flat ribbon that turns to face each camera (line renderers, trails).
struct LinePoint
{
    glm::vec3 position;  // world metres
    float width = 0.01f; // metres
    Color color = Color(1.0f);
};

struct LineStrip
{
    std::vector<LinePoint> points;            // two or more to show anything
    std::shared_ptr<const Material> material; // texture u runs across, v along; usually unlit, blended
    uint32_t layer = 0;
};

// A camera-facing square (particles, sparkles, markers).
struct Billboard
{
    glm::vec3 position;               // world metres, centre
    glm::vec2 size = glm::vec2(0.1f); // metres
    float rotation = 0.0f;            // radians, about the view axis
    Color color = Color(1.0f);        // times the material colour
};

struct BillboardBatch
{
    std::shared_ptr<const Material> material;
    std::vector<Billboard> items;
    uint32_t layer = 0;
};

// A 2D layer between the cameras (a background canvas behind a 3D model, menus over it): drawn
// after every camera whose depth is at or below its depth and before the cameras above it, over
// the whole drawable like the overlay. A camera drawn after it clears only depth (or colour, when
// it clears colour) and draws its meshes over the layer.
struct ScreenLayer
{
    float depth = 0.0f;
    DrawList2D list;
};

struct RenderFrame
{
    std::vector<CameraView> cameras; // none: nothing 3D is drawn, the overlay still is
    DirectionalLight light;
    std::vector<MeshInstance> meshes;
    std::vector<LineStrip> lines;
    std::vector<BillboardBatch> billboards;
    std::vector<ScreenLayer> layers;                  // by depth, lowest first (ScreenLayer)
    DrawList2D overlay;                               // drawn last, over every camera, in drawable pixels
    Color clearColor = Color(0.0f, 0.0f, 0.0f, 1.0f); // when no camera clears

    void Clear();
    // The layer at exactly that depth, made (in depth order) when missing.
    DrawList2D& LayerAt(float depth);
};
} // namespace zorvo::render
