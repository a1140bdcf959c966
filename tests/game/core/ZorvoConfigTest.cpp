/*
 * Checks how the two config types are filled from JSON: a field that is absent or bad keeps its
 * default, and each problem becomes an entry in a DataIssueLog with its field name and line.
 * Parsing does not stop at a bad field, so one pass reports them all. The shipped files are loaded
 * through Assets, whose roots must be set first, while the other cases pass text straight to
 * FromJson.
 */
#include "engine/platform/Assets.h"
#include "game/core/CoreDataCheck.h"
#include "game/core/DataIssues.h"
#include "game/core/ZorvoSOCameraConfig.h"
#include "game/core/ZorvoSOGameConfig.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

using namespace zorvo;

TEST(ZorvoConfig, NewAssetsHaveTheirDefaults)
{
    const ZorvoSOGameConfig g;
    EXPECT_EQ(g.hurryupTime, 5);
    EXPECT_TRUE(g.arrPinWeight.empty());
    EXPECT_EQ(g.PinWeights(0), nullptr);
    EXPECT_FLOAT_EQ(g.fStandardSpeed_Slow, 0.33f);
    EXPECT_FLOAT_EQ(g.fStandardSpeed_Middle, 0.66f);
    EXPECT_FLOAT_EQ(g.fTimeGatherCollisionInfo_Slow, 0.2f);
    EXPECT_EQ(g.iCollisionCountForIncreaseLevel_Fast, 4);
    EXPECT_EQ(g.colorDragPowerMin, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(g.colorDragPowerMax, glm::vec4(1, 0, 0, 1));

    const ZorvoSOCameraConfig c;
    EXPECT_FLOAT_EQ(c.durationCameraZRotate, 0.5f);
    EXPECT_FLOAT_EQ(c.maxCameraZRotateSpinRPM, 500.0f);
    EXPECT_FLOAT_EQ(c.followZoomInTargetSizeEPS, 1.85f);
    EXPECT_FLOAT_EQ(c.zoomTargetSize, 2.5f);
}

TEST(ZorvoConfig, ShippedAssetsLoadCleanWithSixPinTables)
{
    zorvo::platform::Assets::SetRoots({ZORVO_TEST_ASSETS});
    zorvo::DataIssueLog issues;
    const ZorvoSOGameConfig g = ZorvoSOGameConfig::LoadShipped(&issues);
    const ZorvoSOCameraConfig c = ZorvoSOCameraConfig::LoadShipped(&issues);
    for (const auto& issue : issues.Issues())
        ADD_FAILURE() << zorvo::FormatDataIssue(issue);
    for (int tour = 0; tour < ZorvoSOGameConfig::kPinWeightTours; ++tour)
    {
        const std::vector<float>* weights = g.PinWeights(tour);
        ASSERT_NE(weights, nullptr) << tour;
        ASSERT_EQ(weights->size(), 10u);
        for (float w : *weights)
        {
            EXPECT_GE(w, 1.45f - 1e-6f) << tour;
            EXPECT_LE(w, 1.65f + 1e-6f) << tour;
        }
    }
    // Tours run from 0 to 5; an index on either side gives null rather than reading past the
    // tables.
    EXPECT_EQ(g.PinWeights(6), nullptr);
    EXPECT_EQ(g.PinWeights(-1), nullptr);
    EXPECT_FLOAT_EQ(c.followDistance, 2.0f);
}

TEST(ZorvoConfig, BadFieldsAreReportedWithLineAndKeepDefaults)
{
    const std::string text = "{\n"
                             "  \"hurryupTime\": \"soon\",\n"
                             "  \"arrPinWeight\": [1.5, 1.5, 1.5],\n"
                             "  \"arrPinWeightTour1\": [1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, -1],\n"
                             "  \"arrPinWeightTour2\": [1.6, 1.6, 1.6, 1.6, 1.6, 1.6, 1.6, 1.6, 1.6, 1.6],\n"
                             "  \"colorDragPowerMid\": [1, 2, 0, 1],\n"
                             "  \"iCollisionCountForIncreaseLevel_Slow\": 0,\n"
                             "  \"fStandardSpeedSlow\": 0.4\n"
                             "}\n";
    zorvo::DataIssueLog issues;
    const ZorvoSOGameConfig g = ZorvoSOGameConfig::FromJson(text, "GameConfig.json", &issues);
    EXPECT_EQ(g.hurryupTime, 5);
    EXPECT_TRUE(g.arrPinWeight.empty()) << "three masses are not a rack";
    EXPECT_TRUE(g.arrPinWeightTour1.empty()) << "a negative mass is refused";
    ASSERT_NE(g.PinWeights(2), nullptr);
    EXPECT_FLOAT_EQ(g.PinWeights(2)->at(9), 1.6f);
    // One component above 1 rejects the whole colour; it is not clamped.
    EXPECT_EQ(g.colorDragPowerMid, ZorvoSOGameConfig().colorDragPowerMid);
    EXPECT_EQ(g.iCollisionCountForIncreaseLevel_Slow, 2) << "zero would divide by zero later";
    ASSERT_EQ(issues.Count(), 6u);
    EXPECT_EQ(issues.Issues()[0].field, "hurryupTime");
    EXPECT_EQ(issues.Issues()[0].line, 2);
    EXPECT_EQ(issues.Issues()[5].field, "fStandardSpeedSlow") << "a misspelt field is not silently ignored";
    EXPECT_EQ(issues.Issues()[5].line, 8);

    zorvo::DataIssueLog broken;
    // The closing brace is missing, so the text fails as a whole and even the readable
    // followDistance of 3 is dropped.
    const ZorvoSOCameraConfig c =
        ZorvoSOCameraConfig::FromJson("{\"followDistance\": 3", "CameraConfig.json", &broken);
    EXPECT_FLOAT_EQ(c.followDistance, 2.0f);
    EXPECT_FALSE(broken.Empty());
    zorvo::DataIssueLog notObject;
    // This is valid JSON, but an array at the top level gives a single issue.
    ZorvoSOCameraConfig::FromJson("[1]", "CameraConfig.json", &notObject);
    EXPECT_EQ(notObject.Count(), 1u);
}

TEST(ZorvoConfig, EveryUnknownKeyOfALargeAssetIsReportedAtItsOwnLine)
{
    // Many unknown keys (a hostile or badly merged asset), one whose name also appears earlier as a
    // value: each report names the key's own line.
    constexpr int kKeys = 20000;
    std::string text = "{\n  \"aNote\": \"fStandardSpeedSlow\",\n";
    // The zero-padded numbers make sorting by name equal to numeric order, which the loop at the
    // end relies on.
    for (int i = 0; i < kKeys; ++i)
        text += fmt::format("  \"k{:05}\": {{\"nested\": 1}},\n", i);
    text += "  \"fStandardSpeedSlow\": 0.4\n}\n";
    zorvo::DataIssueLog issues;
    ZorvoSOGameConfig::FromJson(text, "GameConfig.json", &issues);
    ASSERT_EQ(issues.Count(), static_cast<size_t>(kKeys) + 2);
    const auto& kept = issues.Issues();
    EXPECT_EQ(kept[0].field, "aNote");
    EXPECT_EQ(kept[0].line, 2);
    EXPECT_EQ(kept[1].field, "fStandardSpeedSlow");
    EXPECT_EQ(kept[1].line, kKeys + 3) << "the key, not the earlier value of the same text";
    for (size_t i = 2; i < kept.size(); ++i)
        ASSERT_EQ(kept[i].line, static_cast<int>(i) + 1) << kept[i].field;
}

TEST(ZorvoConfig, CoreDataCheckFindsTheShippedFilesClean)
{
    zorvo::platform::Assets::SetRoots({ZORVO_TEST_ASSETS});
    zorvo::DataIssueLog issues;
    // The result is not the number of issues: it is 5 while the log must stay empty.
    EXPECT_EQ(zorvo::CheckCoreServicesData(issues), 5);
    for (const auto& issue : issues.Issues())
        ADD_FAILURE() << zorvo::FormatDataIssue(issue);
}
