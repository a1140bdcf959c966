// The scene's render components, run headless on the real frame loop with the null renderer:
// what each one contributes to the frame, and when it stops contributing.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace
{
using namespace zorvo;
using namespace zorvo::render;

// The scene is built from the runtime and the renderer, so it must stay declared after both:
// members are constructed in order and destroyed in reverse.
class RenderComponents : public ::testing::Test
{
protected:
    Runtime runtime;
    NullRenderer renderer{glm::ivec2(800, 600)};
    SceneRenderer scene{runtime, renderer};

    // Advances by fixed steps of 20 ms, which lets the tests count time in frames: 10 frames are
    // 0.2 s.
    const RenderFrame& Tick(int frames = 1)
    {
        runtime.RunFrames(frames, 1.0 / 50.0);
        return scene.LastFrame();
    }
    // Gives each object a unit box of its own, held as const, so tests differ only in what they
    // change on the returned component.
    MeshRenderer* AddMesh(const char* name, glm::vec3 position)
    {
        SceneObject* object = SceneObject::Create(name);
        object->GetTransform().SetPosition(position);
        MeshRenderer* mesh = object->AddComponent<MeshRenderer>();
        mesh->SetMesh(std::make_shared<const MeshData>(meshes::Box(glm::vec3(1.0f))));
        return mesh;
    }
};

TEST_F(RenderComponents, EveryFrameGathersEnabledRenderersAtTheirTransforms)
{
    MeshRenderer* a = AddMesh("A", {1, 2, 3});
    MeshRenderer* b = AddMesh("B", {0, 0, 0});
    b->GetSceneObject().SetLayer(5);
    // The checks below index the list by creation order: A is entry 0 and B is entry 1.
    ASSERT_EQ(Tick().meshes.size(), 2u);
    // glm matrices are stored by column, and column 3 holds the translation.
    EXPECT_EQ(glm::vec3(scene.LastFrame().meshes[0].world[3]), glm::vec3(1, 2, 3));
    EXPECT_EQ(scene.LastFrame().meshes[1].layer, 5u);
    EXPECT_EQ(renderer.Stats().frames, 1u) << "drawn at the frame's render point";

    a->SetEnabled(false);
    EXPECT_EQ(Tick().meshes.size(), 1u);
    b->GetSceneObject().SetActive(false);
    EXPECT_EQ(Tick().meshes.size(), 0u);
    // A is switched on again first; otherwise the count would be zero anyway and the destruction
    // would prove nothing.
    a->SetEnabled(true);
    SceneObject::Destroy(&a->GetSceneObject());
    EXPECT_EQ(Tick().meshes.size(), 0u) << "destroyed at the end of the frame, before drawing";
}

TEST_F(RenderComponents, OwnMaterialIsACopyThatLeavesTheSharedOneAlone)
{
    const auto shared = std::make_shared<const Material>(Material{.color = Color(1, 0, 0, 1)});
    MeshRenderer* a = AddMesh("A", {});
    MeshRenderer* b = AddMesh("B", {});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for the material through this call gives A its own copy to write to. B and the local
    // pointer still refer to the shared one, so both must keep alpha 1.
    a->GetMaterial().color.a = 0.25f;
    Tick();
    EXPECT_FLOAT_EQ(scene.LastFrame().meshes[0].material->color.a, 0.25f);
    EXPECT_FLOAT_EQ(scene.LastFrame().meshes[1].material->color.a, 1.0f);
    EXPECT_FLOAT_EQ(shared->color.a, 1.0f);
}

TEST_F(RenderComponents, CamerasFollowTheirObjectsAndMapScreenPointsBothWays)
{
    SceneObject* eye = SceneObject::Create("Eye");
    eye->GetTransform().SetPosition({0.5f, 1.5f, -2.0f});
    eye->GetTransform().LookAt({0.0f, 0.0f, 10.0f});
    Camera* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    SceneObject* late = SceneObject::Create("Overlay camera");
    // The greater depth puts this camera second in the frame, so entry 0 must be the eye. The tag
    // alone then makes it the main camera, whatever its place in the list.
    late->AddComponent<Camera>()->depth = 5;
    late->SetTag("MainCamera");

    const RenderFrame& frame = Tick();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].position, glm::vec3(0.5f, 1.5f, -2.0f));
    EXPECT_EQ(Camera::GetMain(), late->GetComponent<Camera>());
    EXPECT_EQ(Camera::GetScreenSize(), glm::vec2(800, 600));

    const glm::vec3 target(0.3f, 0.2f, 8.0f);
    // A round trip from world point to pixel to ray: a flipped axis or a wrong aspect ratio in
    // just one of the two directions would turn the ray away from the target.
    const glm::vec3 pixel = camera->WorldToScreenPoint(target);
    const Ray ray = camera->ScreenPointToRay(glm::vec2(pixel));
    const glm::vec3 toTarget = glm::normalize(target - ray.origin);
    // A cosine above 0.99999 allows an error of about a quarter of a degree.
    EXPECT_GT(glm::dot(ray.direction, toTarget), 0.99999f);
    // The ray starts on the near plane. Away from the view axis that point is slightly farther
    // from the eye than nearClip, which the tolerance takes up.
    EXPECT_NEAR(glm::distance(ray.origin, eye->GetTransform().GetPosition()), camera->nearClip, 0.05f);
}

TEST_F(RenderComponents, LightShinesAlongItsObjectsForwardAxis)
{
    SceneObject* sun = SceneObject::Create("Sun");
    // The direction passed in has length √2, so the expected one is normalised before comparing.
    // The dot product comes to 1 for a unit vector along it.
    sun->GetTransform().SetRotation(CameraView::LookRotation({0.0f, -1.0f, 1.0f}));
    sun->AddComponent<Light>()->intensity = 0.5f;
    const RenderFrame& frame = Tick();
    EXPECT_NEAR(glm::dot(frame.light.direction, glm::normalize(glm::vec3(0, -1, 1))), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.5f);
}

TEST_F(RenderComponents, LinePointsInLocalSpaceFollowTheObject)
{
    SceneObject* guide = SceneObject::Create("Guide");
    guide->GetTransform().SetPosition({1, 0, 0});
    LineRenderer* line = guide->AddComponent<LineRenderer>();
    line->positions = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    line->useWorldSpace = false;
    line->startWidth = 0.1f;
    line->endWidth = 0.3f;
    // Three points become four, and the closing copy of the first takes the end width 0.3, not the
    // start width 0.1.
    line->loop = true;
    const RenderFrame& frame = Tick();
    ASSERT_EQ(frame.lines.size(), 1u);
    const auto& points = frame.lines[0].points;
    ASSERT_EQ(points.size(), 4u) << "a loop closes back to the first point";
    // Local (0, 0, 1) moved by the object's (1, 0, 0) gives (1, 0, 1).
    EXPECT_EQ(points[1].position, glm::vec3(1, 0, 1));
    EXPECT_EQ(points.back().position, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(points.back().width, 0.3f);
}

TEST_F(RenderComponents, TrailKeepsOnlyRecentPointsAndFadesTowardsTheTail)
{
    SceneObject* ball = SceneObject::Create("Ball");
    TrailRenderer* trail = ball->AddComponent<TrailRenderer>();
    trail->time = 0.1f; // 5 frames of 20 ms
    trail->minVertexDistance = 0.01f;
    // Each step moves 0.1, ten times the minimum distance, so spacing never holds a point back and
    // age alone limits the trail.
    for (int i = 0; i < 20; ++i)
    {
        ball->GetTransform().SetPosition({0.0f, 0.0f, 0.1f * float(i)});
        Tick();
    }
    // Five intervals of 20 ms span six points, but the oldest then sits right at the age limit,
    // where rounding decides whether it stays. Hence five or six.
    EXPECT_LE(trail->PointCount(), 6u);
    EXPECT_GE(trail->PointCount(), 5u);
    const auto& points = scene.LastFrame().lines.at(0).points;
    EXPECT_GT(points.back().color.a, points.front().color.a) << "newest point is the brightest";
    EXPECT_EQ(points.back().position, glm::vec3(0.0f, 0.0f, 1.9f));

    trail->emitting = false;
    // 0.2 s is twice the trail time, so even the newest point has expired.
    Tick(10);
    EXPECT_EQ(trail->PointCount(), 0u) << "old points age out once emission stops";
    EXPECT_TRUE(scene.LastFrame().lines.empty());
}

TEST_F(RenderComponents, ParticlesEmitAtTheirRateLiveTheirLifetimeAndRepeatBySeed)
{
    // Plays one effect from start to finish and returns its particle count and first position. It
    // destroys the object and runs one more frame, so the next run finds no billboards left and
    // entry 0 is its own.
    const auto run = [&](uint32_t seed)
    {
        SceneObject* fx = SceneObject::Create("Fx");
        ParticleSystem* particles = fx->AddComponent<ParticleSystem>();
        particles->settings = ParticleSettings{.loop = false,
                                               .playOnAwake = false,
                                               .emissionRate = 100.0f,
                                               .lifetime = 0.5f,
                                               .startSpeed = 2.0f,
                                               .seed = seed};
        // playOnAwake is off, so play starts here, after the settings and their seed are in place.
        particles->Play();
        // 100 per second for 0.2 s gives 20 particles, and none has reached its 0.5 s lifetime
        // yet. The check below allows one either way for rounding at the frame edges.
        Tick(10); // 0.2 s of emission
        const size_t alive = particles->ParticleCount();
        const glm::vec3 first = scene.LastFrame().billboards.at(0).items.at(0).position;
        // Together with the first 10 frames this makes 1.6 s, just past the 1.5 s at which the
        // last particle dies.
        Tick(70); // emission ends after 1 s, and the last particles live 0.5 s more
        EXPECT_FALSE(particles->IsAlive());
        SceneObject::Destroy(fx);
        Tick();
        return std::make_pair(alive, first);
    };
    const auto [aliveA, firstA] = run(3);
    const auto [aliveB, firstB] = run(3);
    const auto [aliveC, firstC] = run(4);
    EXPECT_NEAR(double(aliveA), 20.0, 1.0);
    EXPECT_EQ(firstA, firstB);
    EXPECT_NE(firstA, firstC);
    EXPECT_TRUE(scene.LastFrame().billboards.empty());
}

TEST_F(RenderComponents, OverlaysDrawInOrderAfterTheScene)
{
    std::vector<int> calls;
    // Registered first but with order 10, while the next one has order -1. The expected 1, 2
    // therefore shows sorting by order, not by registration.
    scene.AddOverlay(
        [&](DrawList2D& ui, glm::vec2 size)
        {
            calls.push_back(2);
            EXPECT_EQ(size, glm::vec2(800, 600));
            ui.FillRect({0, 0, 10, 10}, Color(1));
        },
        10);
    // The returned number is the handle for removing the overlay later.
    const int first = scene.AddOverlay([&](DrawList2D&, glm::vec2) { calls.push_back(1); }, -1);
    Tick();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(scene.LastFrame().overlay.IsEmpty());
    scene.RemoveOverlay(first);
    calls.clear();
    Tick();
    EXPECT_EQ(calls, (std::vector<int>{2}));
}
} // namespace
