/*
 * Checks the lookup of icons, flags, pictures and ball models by name or id, using a temporary
 * assets folder and registered templates. Picture widths act as identities, from 2 to 6, so a test
 * can tell which file was loaded. An unusable name must lead to the default flag or ball, or to an
 * empty sprite where there is no default. The asset roots and the log capture are global and are
 * undone in TearDown.
 */
#include "game/core/ZorvoResourceManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/render/Image.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyShareObject.h"
#include "game/data/ZorvoNetData.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zorvo;
namespace fs = std::filesystem;

namespace
{
// An assets root with a few pictures and a secret one beside it; templates for two balls.
class ResourceManagerTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        base = test::FreshTestFolder("zorvo-res");
        root = base / "assets";
        Picture(root / "080.flag" / "US.png", 2);
        Picture(root / "080.flag" / "KR.png", 3);
        Picture(root / "020.texture" / "000.UserInfo" / "DefaultPicture.png", 4);
        Picture(root / "020.texture" / "010.Bowl" / "ball_10001.png", 5);
        // This one lies outside the assets root; if a name led out of the root, width 6 would show
        // up.
        Picture(base / "secret.png", 6);
        platform::Assets::SetRoots({root});
        for (const char* name : {"ball_10001", "ball_10101"})
            runtime->RegisterTemplate(std::string("010.prefabs/030.bowl/") + name, [name](SceneObject* parent)
                                      { return SceneObject::Create(name, parent); });
        zorvo::log::SetCapture([this](zorvo::log::Level, std::string_view t) { lines.emplace_back(t); });
    }
    void TearDown() override
    {
        // The capture lambda holds this, so it is removed before the fixture goes away.
        zorvo::log::SetCapture({});
        platform::Assets::SetRoots({});
        fs::remove_all(base);
        test::RuntimeTest::TearDown();
    }
    static void Picture(const fs::path& file, int size)
    {
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(render::Image(size, size, render::Color(1, 0, 0, 1)).SavePng(file.string()));
    }

    fs::path base, root;
    std::vector<std::string> lines;
};
} // namespace

TEST_F(ResourceManagerTest, RegistersItselfAndBuildsIconMapsSkippingBadNames)
{
    SceneObject* o = SceneObject::Create("Resources");
    o->SetActive(false); // scene data first, then wake
    ZorvoResourceManager* rm = o->AddComponent<ZorvoResourceManager>();
    // Of the seven entries only 10001 and 10002 become keys: a word, an empty name, a trailing
    // letter and a number beyond 32 bits are skipped, and the repeated 10001 adds nothing.
    rm->arrayIconBowl = {{"10001", nullptr},      {"Bowl_Red", nullptr}, {"10001", nullptr},
                         {"10002", nullptr},      {"", nullptr},         {"12x", nullptr},
                         {"99999999999", nullptr}};
    // Only the first 10001 has an image, so a non-empty result further down proves the repeat did
    // not replace it.
    rm->arrayIconBowl[0].image = std::make_shared<render::Image>(1, 1);
    rm->arrayIconEmoticon = {{"3", nullptr}};
    o->SetActive(true);
    EXPECT_EQ(WyShareObject::Get<ZorvoResourceManager>("RES_MANAGER"), rm);
    EXPECT_EQ(rm->dicIconBowl.size(), 2u) << "names that are not numbers are skipped, not fatal";
    EXPECT_TRUE(rm->GetIconBowl(10001)) << "the first sprite of an id is kept";
    EXPECT_FALSE(rm->GetIconBowl(10003));
    EXPECT_EQ(rm->dicIconEmoticon.count(3), 1u);

    SceneObject::Destroy(o);
    Step();
    EXPECT_FALSE(WyShareObject::Has("RES_MANAGER"));
}

TEST_F(ResourceManagerTest, HostileNamesFallBackToTheDefaultResource)
{
    EXPECT_EQ(ZorvoResourceManager::GetFlagFromResources("KR").image->Width(), 3);
    // The explicit length 3 keeps the zero byte inside the string; cut at that byte it would read
    // KR and load width 3 instead of the default. FR is well formed but has no file.
    const std::vector<std::string> hostile = {
        "../../secret", "../secret", "/etc/passwd", "", "KR/../../../secret", std::string("KR\0", 3), "FR"};
    for (const std::string& code : hostile)
    {
        lines.clear();
        const ZorvoSprite flag = ZorvoResourceManager::GetFlagFromResources(code);
        ASSERT_TRUE(flag) << platform::Assets::Printable(code);
        EXPECT_EQ(flag.image->Width(), 2)
            << "the default flag (US) for " << platform::Assets::Printable(code);
        EXPECT_FALSE(lines.empty()) << "a diagnostic for " << platform::Assets::Printable(code);
    }
    // Bowl icons have no default picture, so a refused name gives an empty sprite.
    EXPECT_FALSE(ZorvoResourceManager::GetBowlIconFromResources("../../secret"));
    EXPECT_TRUE(ZorvoResourceManager::GetBowlIconFromResources("ball_10001"));
    EXPECT_EQ(ZorvoResourceManager::GetDefaultPicture().image->Width(), 4);
    EXPECT_FALSE(ZorvoResourceManager::GetAIPicture()) << "missing file: empty sprite, no crash";
}

TEST_F(ResourceManagerTest, BallModelsComeFromTheBallTableOrTheDefault)
{
    auto* data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
    auto* rm = SceneObject::Create("Resources")->AddComponent<ZorvoResourceManager>();
    auto ball = [](int id, const char* name)
    {
        ZorvoSocket::BallInfo row;
        row.bowl_id = id;
        row.level = 1;
        row.name = name;
        return row;
    };
    // One usable row, one whose name is a path and one with no registered template.
    data->ballShopItems.SaveBowlTable(
        {ball(10101, "ball_10101"), ball(10102, "../../../etc/passwd"), ball(10103, "ball_missing")});
    SceneObject* parent = SceneObject::Create("Hand");
    SceneObject* good = rm->InstantiateBall(10101, parent);
    ASSERT_NE(good, nullptr);
    // The template names the object it creates, so the name shows which template was used.
    EXPECT_EQ(good->GetName(), "ball_10101");
    EXPECT_EQ(good->GetParent(), parent);
    // 55555 has no row at all; like the two unusable names it ends at ball_10001.
    for (int id : {10102, 10103, 55555})
    {
        SceneObject* fallback = rm->InstantiateBall(id, nullptr);
        ASSERT_NE(fallback, nullptr) << id;
        EXPECT_EQ(fallback->GetName(), "ball_10001") << id;
    }
}
