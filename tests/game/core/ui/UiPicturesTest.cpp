// The interface pictures: every name the resource manager is asked for by the tables and the
// screens has a picture in the build's assets, and the drawings are distinct and repeatable.

#include "game/core/ui/UiPictures.h"
#include "engine/platform/Assets.h"
#include "game/core/MyGlobals.h"
#include "game/core/ZorvoResourceManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zorvo::kit
{
namespace
{
// Checks the interface pictures from two sides: as sprites looked up by name through the resource
// manager, and as images drawn directly by UiPictures. The lookups need an asset root, which the
// fixture sets before each test and clears afterwards, as the setting is static and shared. The
// drawing checks compare whole images pixel by pixel, so that one name gives one picture and the
// sampled names differ.
class UiPicturesTest : public ::testing::Test
{
protected:
    // Only the build's own assets are searched, so a picture that exists elsewhere on the machine
    // cannot make a lookup pass.
    void SetUp() override { platform::Assets::SetRoots({ZORVO_BUILD_ASSETS}); }
    void TearDown() override { platform::Assets::SetRoots({}); }
};

TEST_F(UiPicturesTest, EveryNamedPictureIsInTheBuildsAssets)
{
    using R = ZorvoResourceManager;
    struct Case
    {
        // Printed when a case fails, since the sprite itself does not tell which name was asked
        // for.
        const char* what;
        ZorvoSprite sprite;
    };
    // Every sprite is looked up while this array is being filled, which has to happen after SetUp
    // has set the root.
    const Case cases[] = {
        {"ball icon by table name", R::GetBowlIconFromResources("ball_10001")},
        {"last ball of the table", R::GetBowlIconFromResources("ball_10803")},
        {"pin icon", R::GetPinIconFromResources("pin_30008")},
        {"stage icon", R::GetStageIconFromResources("10302")},
        {"league icon", R::GetLeagueIconFromResources("league10")},
        {"coin", R::GetRewardIconFromResources("Inapp_Cash1")},
        {"gold", R::GetRewardIconFromResources("Inapp_Goldbar1")},
        {"shop gold pack", R::GetRewardIconFromResources("Inapp_Goldbar6")},
        {"bag", R::GetRewardIconFromResources("Legend bag")},
        {"glove", R::GetRewardIconFromResources("Glove")},
        {"shoes", R::GetRewardIconFromResources("Shoes")},
        {"default picture", R::GetDefaultPicture()},
        {"computer picture", R::GetAIPicture()},
        {"default flag", R::GetDefaultFlag()},
        {"a country's flag", R::GetFlagFromResources("KR")},
        {"emoticon", R::LoadSprite(std::string(UiPictures::EmoticonFolder) + "1")},
        {"frame", R::LoadSprite(std::string(UiPictures::KitFolder) + "Frame_Panel")},
        {"background", R::LoadSprite(std::string(UiPictures::KitFolder) + "BG_Home")},
    };
    for (const Case& c : cases)
    {
        // Fatal, because the next line goes through the sprite's image. The first missing picture
        // therefore ends the test and later cases are not reported.
        ASSERT_TRUE(c.sprite) << c.what;
        EXPECT_FALSE(c.sprite.image->IsEmpty()) << c.what;
    }
    // An unknown country falls back to the default flag rather than nothing.
    EXPECT_TRUE(R::GetFlagFromResources("ZZ"));
}

TEST_F(UiPicturesTest, DrawingsAreRepeatableAndTellNamesApart)
{
    const auto same = [](const render::Image& a, const render::Image& b)
    {
        // The sizes are compared first, so the loops can use the bounds of one image to read both.
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.PixelRgba8(x, y) != b.PixelRgba8(x, y))
                    return false;
        return true;
    };
    // Calls the drawing function twice for one name. Any random or time-dependent input would show
    // up as a differing pixel.
    EXPECT_TRUE(same(UiPictures::Ball("ball_10001"), UiPictures::Ball("ball_10001")));
    EXPECT_FALSE(same(UiPictures::Ball("ball_10001"), UiPictures::Ball("ball_10002")));
    EXPECT_FALSE(same(UiPictures::Pin("pin_30001"), UiPictures::Pin("pin_30002")));
    std::set<std::string> codes;
    // insert() returns false in second when the code is already in the set, so a duplicate fails
    // and its code is printed.
    for (const std::string& code : UiPictures::CountryCodes())
        EXPECT_TRUE(codes.insert(code).second) << code;
    EXPECT_TRUE(codes.contains(MyGlobals::DefaultCountryCode));
    EXPECT_FALSE(same(UiPictures::Flag("FR"), UiPictures::Flag("IT")));
    EXPECT_FALSE(same(UiPictures::Emoticon(1), UiPictures::Emoticon(2)));
    // The picture's corners are clear: icons sit on any panel.
    const render::Image ball = UiPictures::Ball("ball_10001");
    // Alpha is compared exactly: the corner must be fully clear and the middle fully opaque, with
    // no tolerance for a faint edge.
    EXPECT_EQ(ball.Pixel(0, 0).a, 0.0f);
    EXPECT_EQ(ball.Pixel(ball.Width() / 2, ball.Height() / 2).a, 1.0f);
}
} // namespace
} // namespace zorvo::kit
