// Every ball of the table has its own look: the lane's ball wears the shell of the ball whose
// statistics it takes, and the icon is that shell on a lit sphere.

#include "game/lane/BallLooks.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ui/UiPictures.h"
#include "game/data/ZorvoSocketTables.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneBuilder.h"
#include "game/lane/ZorvoLaneLook.h"
#include "tests/support/RuntimeFixture.h"

#include <set>
#include <string>
#include <tuple>

namespace zorvo::test
{
namespace
{
class BallLooksTest : public RuntimeTest
{
};
} // namespace

TEST_F(BallLooksTest, EachBallOfTheTableHasAShellOfItsOwnColours)
{
    const auto names = kit::UiPictures::BallNames(ZORVO_TEST_ASSETS);
    ASSERT_GE(names.size(), 20u);
    std::set<std::tuple<float, float, float>> bases;
    for (const std::string& name : names)
    {
        const BallLooks::Palette p = BallLooks::PaletteOf(name);
        bases.insert({p.base.r, p.base.g, p.base.b});
    }
    EXPECT_EQ(bases.size(), names.size()) << "two balls share a colour";

    // The icon: opaque at the middle, clear in the corner, coloured by the ball's own shell.
    const render::Image icon = BallLooks::Icon("ball_10002", 96);
    EXPECT_EQ(icon.Pixel(0, 0).a, 0.0f);
    EXPECT_EQ(icon.Pixel(48, 60).a, 1.0f);
    const BallLooks::Palette p = BallLooks::PaletteOf("ball_10002");
    const render::Color c = icon.Pixel(30, 50);
    const float toBase = glm::distance(glm::vec3(c) / std::max(c.r + c.g + c.b, 0.01f),
                                       glm::vec3(p.base) / (p.base.r + p.base.g + p.base.b));
    EXPECT_LT(toBase, 0.2f);
}

TEST_F(BallLooksTest, TheLanesBallWearsTheShellOfTheBallItRolls)
{
    const auto one = ZorvoLaneLook::BallMaterial("ball_10101");
    const auto other = ZorvoLaneLook::BallMaterial("ball_10203");
    ASSERT_TRUE(one && other);
    EXPECT_NE(one, other);
    EXPECT_NE(one->texture, nullptr);
    EXPECT_EQ(ZorvoLaneLook::BallMaterial("ball_10101"), one); // made once
    EXPECT_EQ(ZorvoLaneLook::BallMaterial(""), ZorvoLaneLook::GetMaterials().ball);

    ZorvoBall* ball = ZorvoLaneBuilder::MakeBall(SceneObject::Create("Lane"));
    ZorvoSocket::BallInfo row;
    row.bowl_id = 10203;
    row.level = 1;
    row.name = "ball_10203";
    row.lbs = 11.0f;
    ball->ApplyBallInfo(row, row, true);
    const auto* renderer = ball->m_objMesh.Get()->GetComponent<render::MeshRenderer>();
    EXPECT_EQ(renderer->GetSharedMaterial(), other);
}
} // namespace zorvo::test
