/*
 * Runs the tween, shake, sprite sheet, material, mesh and particle effects on real scene objects
 * and compares what they leave on transforms, graphics and materials. A case builds its objects,
 * lets frames pass with Step, whose second argument is the frame length in seconds, and then reads
 * the state back. Several cases switch the object off before adding the component under test,
 * because activation is what starts it and the public fields have to be set by then. Most end
 * values are compared exactly, so the steps must outlast the effect.
 */
#include "engine/render/MeshData.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenComponent.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AnimatedTextureUVs.h"
#include "game/core/ReCalculateMeshNormal.h"
#include "game/core/TextureSwitchCtrl.h"
#include "game/core/WyShakeObject.h"
#include "game/core/WyTweenShake.h"
#include "game/core/WyTweenTrigger.h"
#include "game/core/WyUnscaledParticle.h"
#include "game/core/WyUtilTween.h"
#include "tests/support/RuntimeFixture.h"

#include <vector>

namespace zorvo
{
namespace
{
class EffectsTest : public test::RuntimeTest
{
};

TEST_F(EffectsTest, UtilTweenBuildsTablesAndStopsWholeTrees)
{
    // The helpers nest from the inside out: position starts the table, then time and easetype each
    // add a key, which gives the three entries.
    const WyUtilTween::Hashtable t = WyUtilTween::AddHash_easetype(
        WyUtilTween::AddHash_time(WyUtilTween::AddHash_position(glm::vec3(1, 2, 3)), 0.5f),
        tween::Ease::InQuad);
    EXPECT_EQ(t.size(), 3u);
    EXPECT_FLOAT_EQ(t.at("time").AsFloat(), 0.5f);
    EXPECT_TRUE(ValueFits<glm::vec3>(t.at("position")));
    // Since t is const, the 2 s value exists only in the returned table; the move below still runs
    // for 0.5 s.
    EXPECT_EQ(WyUtilTween::AddHash_time(t, 2.0f).at("time").AsFloat(), 2.0f); // a repeat replaces

    SceneObject* ball = SceneObject::Create("Ball");
    tween::TweenTable::MoveTo(*ball, t);
    Step(30);
    EXPECT_EQ(ball->GetTransform().GetPosition(), glm::vec3(1, 2, 3));

    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root);
    SceneObject* grandchild = SceneObject::Create("Grandchild", child);
    // These shakes last 5 s and no step follows, so they cannot run out by themselves: a count of
    // zero has to come from the recursive removal. The count covers the whole manager, so the
    // ball's move must be over by now too.
    for (SceneObject* o : {root, child, grandchild})
        tween::TweenTable::ShakeRotation(
            *o, WyUtilTween::AddHash_time(WyUtilTween::AddHash_amount(glm::vec3(1.0f)), 5.0f));
    WyUtilTween::RemoveTweenRecursive(root);
    EXPECT_EQ(tween::TweenManager::Get().Count(), 0);
    // A null root must be accepted; there is nothing to check except that the call returns.
    WyUtilTween::RemoveTweenRecursive(nullptr);
}

TEST_F(EffectsTest, TweenTriggerResetsCopiesAndPlaysAfterItsDelay)
{
    // A delay of 0.01 s must already have started the tween when SetActive returns, while 0.3 s
    // must leave it off until the steps below have run.
    struct Case
    {
        float delay;
        bool playsAtOnce;
    };
    for (const Case c : {Case{0.01f, true}, Case{0.3f, false}})
    {
        SceneObject* arrow = SceneObject::Create("Arrow");
        auto* scale = arrow->AddComponent<tween::TweenScale>();
        scale->from = glm::vec3(1.0f);
        scale->to = glm::vec3(2.0f);
        // The tween starts out disabled, so finding it enabled later can only be the trigger's
        // doing.
        scale->SetEnabled(false);
        // While the object is inactive the trigger does not start, which leaves time to fill in
        // its delay, style, method and tween list.
        arrow->SetActive(false);
        auto* trigger = arrow->AddComponent<WyTweenTrigger>();
        trigger->delay = c.delay;
        trigger->style = tween::TweenStyle::PingPong;
        trigger->method = tween::TweenMethod::BounceOut;
        trigger->arrayTweener = {scale};
        // 5 is neither end of the tween, so reading 1 after the activation shows that the scale
        // was put back to `from`.
        arrow->GetTransform().SetLocalScale(glm::vec3(5.0f));
        arrow->SetActive(true);
        EXPECT_EQ(scale->style, tween::TweenStyle::PingPong);
        EXPECT_EQ(scale->method, tween::TweenMethod::BounceOut);
        EXPECT_EQ(arrow->GetTransform().GetLocalScale(), glm::vec3(1.0f)); // reset to the beginning
        EXPECT_EQ(scale->IsEnabled(), c.playsAtOnce) << c.delay;
        // The 20 steps have to cover the longer delay. The tween that started at once is still
        // enabled as well, because PingPong has no end at which it would switch itself off.
        Step(20);
        EXPECT_TRUE(scale->IsEnabled());
    }
}

// An object with a canvas group fades through the group: its graphics keep their own alpha.
TEST_F(EffectsTest, AlphaTweensDriveTheCanvasGroupRatherThanItsGraphics)
{
    SceneObject* o = ui::CreateWidget("Panel", nullptr);
    auto* image = o->AddComponent<ui::Image>();
    auto* group = o->AddComponent<ui::CanvasGroup>();
    tween::TweenAlpha::Begin(*o, 0.5f, 0.25f);
    // 13 frames of 0.05 s make 0.65 s, enough for the 0.5 s fade to finish.
    Step(13, 0.05);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.25f);
    EXPECT_EQ(image->GetColor().a, 1.0f);
    // CurrentAlpha must read from the same place the tween writes to: the group's 0.25, not the
    // image's 1.
    EXPECT_FLOAT_EQ(tween::TweenAlpha::CurrentAlpha(*o), 0.25f);

    // Given a component instead of an object, a tween changes just that component, so group and
    // image can fade to different values at the same time.
    tween::Alpha(*group, 1.0f, 0.5f);
    tween::Alpha(*image, 0.5f, 0.5f);
    Step(13, 0.05);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
}

TEST_F(EffectsTest, TweenComponentStylesAndAlphaBegin)
{
    SceneObject* o = ui::CreateWidget("Icon", nullptr);
    auto* image = o->AddComponent<ui::Image>();
    int finished = 0;
    // With no canvas group on the object, the same call fades the image's own colour. The listener
    // can be added after Begin because the fade needs steps to finish.
    tween::TweenAlpha* alpha = tween::TweenAlpha::Begin(*o, 0.5f, 0.0f);
    alpha->onFinished.AddListener([&] { ++finished; });
    Step(13, 0.05);
    EXPECT_EQ(image->GetColor().a, 0.0f);
    EXPECT_FALSE(alpha->IsEnabled()); // Once ends by switching itself off
    EXPECT_EQ(finished, 1);

    auto* move = o->AddComponent<tween::TweenPosition>();
    move->to = glm::vec3(10, 0, 0);
    move->style = tween::TweenStyle::PingPong;
    // Advance moves the tween by hand, without a frame. 1.5 lengths run past the end at 1 and fold
    // back to 2 - 1.5 = 0.5, so x is half of 10 and the direction is now backwards.
    move->Advance(1.5f);
    EXPECT_NEAR(o->GetTransform().GetLocalPosition().x, 5.0f, 1e-4f); // turned round at the end
    EXPECT_FALSE(move->IsForward());
    move->style = tween::TweenStyle::Loop;
    // The ping-pong left the tween running backwards. PlayForward turns it round but keeps its
    // place at 0.5, from which the next advance counts.
    move->PlayForward();
    move->Advance(0.75f);
    EXPECT_NEAR(o->GetTransform().GetLocalPosition().x, 2.5f, 1e-4f); // 0.5 + 0.75 wraps to 0.25
}

TEST_F(EffectsTest, ShakeObjectSwaysAndReturnsExactly)
{
    SceneObject* arrow = SceneObject::Create("Arrow");
    // Every axis starts away from zero, so a shake that forgot its rest position and returned to
    // the origin would fail.
    arrow->GetTransform().SetLocalPosition(glm::vec3(0.25f, 1.5f, 7.0f));
    auto* shake = arrow->AddComponent<WyShakeObject>();
    shake->SetParam(0.1f, 3.0f);
    Step(7);
    const glm::vec3 p = arrow->GetTransform().GetLocalPosition();
    // The sway is a sine of the game time: the first parameter is its size and the second its
    // speed in radians per second.
    const float offset = std::sin(Time::GetTime() * 3.0f) * 0.1f;
    EXPECT_NEAR(p.x - 0.25f, offset, 1e-5f);
    EXPECT_NEAR(p.y - 1.5f, offset, 1e-5f); // x and y move together
    EXPECT_EQ(p.z, 7.0f);
    // Switching off must restore the stored position itself, hence the exact comparison;
    // subtracting the last offset could leave a rounding error.
    shake->SetEnabled(false);
    EXPECT_EQ(arrow->GetTransform().GetLocalPosition(), glm::vec3(0.25f, 1.5f, 7.0f));
    // A second round, ended through EnableShake this time, must land on the same spot, so nothing
    // drifts from one shake to the next.
    shake->SetEnabled(true);
    Step(3);
    shake->EnableShake(false);
    Step(3);
    EXPECT_EQ(arrow->GetTransform().GetLocalPosition(), glm::vec3(0.25f, 1.5f, 7.0f));
}

TEST_F(EffectsTest, TweenShakeShakesTheRotationOnEnable)
{
    SceneObject* o = SceneObject::Create("Sign");
    o->AddComponent<WyTweenShake>();
    // The object is active, so adding the component enables it at once and the tween exists before
    // the first step.
    EXPECT_EQ(tween::CountTweens(*o), 1);
    Step(3);
    EXPECT_NE(o->GetTransform().GetLocalEulerAngles(), glm::vec3(0.0f));
}

TEST_F(EffectsTest, SpriteSheetShowsEachCellInOrderAndStopsOnce)
{
    SceneObject* o = SceneObject::Create("Sheet");
    auto* renderer = o->AddComponent<render::MeshRenderer>();
    o->SetActive(false);
    auto* sheet = o->AddComponent<AnimatedTextureUVs>();
    sheet->_uvTieX = 4;
    sheet->_uvTieY = 2;
    sheet->_fps = 10;
    sheet->m_bPlayOnce = true;
    o->SetActive(true);
    // A cell is 1/4 of the width and 1/2 of the height on a 4 by 2 sheet.
    EXPECT_EQ(sheet->GetTextureScale(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(renderer->GetMaterial().uvScale, glm::vec2(0.25f, 0.5f));

    // The first cell is already showing after activation, so it is noted here with time 0; the
    // loop adds a cell only when the offset changes.
    std::vector<glm::vec2> cells{sheet->GetTextureOffset()};
    std::vector<double> times{0.0};
    // 120 steps of 0.01 s give 1.2 s, while eight cells at 10 per second take 0.8 s. The rest of
    // the time would reveal an unwanted ninth cell.
    for (int i = 0; i < 120; ++i)
    {
        Step(1, 0.01);
        if (sheet->GetTextureOffset() != cells.back())
        {
            cells.push_back(sheet->GetTextureOffset());
            times.push_back(runtime->GetClock().GetTimeD());
            if (cells.size() == 8)
                EXPECT_FALSE(renderer->IsEnabled()); // off in the step that shows the last cell
            else
                EXPECT_TRUE(renderer->IsEnabled());
        }
    }
    // These offsets count v upwards, so the top row has 0.5 and the bottom row 0. The material
    // counts downwards: 1 - 0.5 (cell height) - 0 = 0.5 for the bottom row.
    const std::vector<glm::vec2> expected{{0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f},
                                          {0, 0},    {0.25f, 0},    {0.5f, 0},    {0.75f, 0}};
    EXPECT_EQ(cells, expected); // top row first (row 0 at the top of the texture)
    // The material draws the last cell: the bottom row's right cell, in the engine's v-down space.
    EXPECT_EQ(renderer->GetMaterial().uvOffset, glm::vec2(0.75f, 0.5f));
    // A change is seen only at the end of a 0.01 s step, so an interval may be off by one step;
    // the tolerance is that plus rounding.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.1, 0.011);

    // Without a renderer the UI image shows the cell through its uv rect (v down).
    SceneObject* icon = ui::CreateWidget("Icon", nullptr);
    auto* image = icon->AddComponent<ui::Image>();
    icon->SetActive(false);
    auto* iconSheet = icon->AddComponent<AnimatedTextureUVs>();
    iconSheet->_uvTieX = 2;
    iconSheet->_uvTieY = 2;
    icon->SetActive(true);
    Step(30, 0.01);
    EXPECT_EQ(image->GetUvRect(), (render::RectF{0.5f, 0.5f, 0.5f, 0.5f})); // the fourth cell
}

TEST_F(EffectsTest, MaterialSwitcherCyclesAndWraps)
{
    SceneObject* o = SceneObject::Create("Sign");
    auto* renderer = o->AddComponent<render::MeshRenderer>();
    auto* sw = o->AddComponent<TextureSwitchCtrl>();
    sw->m_bUseAsSwitchMaterial = true;
    for (int i = 0; i < 3; ++i)
        sw->m_arrMaterial.push_back(std::make_shared<render::Material>());
    // Holds the material indices in the order they appear, with one entry per change however many
    // frames a material stays. The list is expected to open with 1 because the first switch moves
    // on from index 0.
    std::vector<int> seen;
    for (int i = 0; i < 80; ++i)
    {
        Step(1, 0.05);
        for (int m = 0; m < 3; ++m)
            if (renderer->GetSharedMaterial() == sw->m_arrMaterial[static_cast<size_t>(m)] &&
                (seen.empty() || seen.back() != m))
                seen.push_back(m);
    }
    // An assertion that stops the test, since the next line reads five entries and would run past
    // the end of a shorter list.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), (std::vector<int>{1, 2, 0, 1, 2}));
}

TEST_F(EffectsTest, NormalRecalculationReusesOneMesh)
{
    SceneObject* body = SceneObject::Create("Body");
    auto* source = body->AddComponent<render::MeshRenderer>();
    auto pose = std::make_shared<render::MeshData>(render::meshes::Box(glm::vec3(1.0f)));
    // Zero normals have no length, so the unit length checked below can only come from a
    // recalculation.
    for (auto& v : pose->vertices)
        v.normal = glm::vec3(0.0f); // a pose whose normals are stale
    source->SetMesh(pose);
    SceneObject* holder = SceneObject::Create("Holder", body);
    auto* effect = holder->AddComponent<ZK::ZKLib::Effect::ReCalculateMeshNormal>();
    effect->_smr = source;
    // The layer name is a number in text form here and must resolve to layer 31.
    effect->_hiddenLayerName = "31";
    Step(1);
    SceneObject* copy = holder->FindChild("Body_MR");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(body->GetLayer(), 31);
    EXPECT_EQ(copy->GetLayer(), 31); // the layer of the effect's parent object
    const auto* shown = copy->GetComponent<render::MeshRenderer>();
    ASSERT_TRUE(shown->GetMesh());
    const render::MeshData* first = shown->GetMesh().get();
    // The addresses of the mesh and its vertex array are kept to show later that nothing was
    // reallocated. The growing revision shows that the contents were still rewritten in place.
    const auto* storage = first->vertices.data();
    EXPECT_NEAR(glm::length(first->vertices[0].normal), 1.0f, 1e-4f);
    const uint64_t revision = first->Revision();
    Step(5);
    EXPECT_EQ(shown->GetMesh().get(), first);              // the same mesh every step
    EXPECT_EQ(shown->GetMesh()->vertices.data(), storage); // and the same storage
    EXPECT_GT(shown->GetMesh()->Revision(), revision);
}

TEST_F(EffectsTest, UnscaledParticlesPlayWhileThePauseHoldsTheRest)
{
    auto makeSystem = [](const char* name, bool unscaled)
    {
        SceneObject* o = SceneObject::Create(name);
        auto* ps = o->AddComponent<render::ParticleSystem>();
        // Without automatic play, the three particles emitted by hand are the whole population, so
        // the counts below are exact.
        ps->settings.playOnAwake = false;
        ps->settings.lifetime = 0.3f;
        ps->Emit(3);
        if (unscaled)
            o->AddComponent<WyUnscaledParticle>();
        return ps;
    };
    render::ParticleSystem* held = makeSystem("Held", false);
    render::ParticleSystem* playing = makeSystem("Playing", true);
    // At scale 0 game time stands still: the held particles never age and stay at three, while the
    // unscaled ones live out their 0.3 s in real time.
    runtime->GetClock().SetTimeScale(0.0f);
    Step(25);
    EXPECT_EQ(held->ParticleCount(), 3u);
    EXPECT_EQ(playing->ParticleCount(), 0u);
}
} // namespace
} // namespace zorvo
