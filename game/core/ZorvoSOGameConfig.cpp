/*
 * Reads the game tuning from JSON and hands out the pin masses of a tour. FromJson fills a default
 * config field by field through the reader, and LoadShipped does the same with the packaged text.
 * The mass tables start empty and are filled whole or not at all, which is what PinWeights relies
 * on when it treats an empty table as absent.
 */
#include "game/core/ZorvoSOGameConfig.h"

#include "game/core/ZorvoConfigReader.h"

namespace zorvo
{

const std::vector<float>* ZorvoSOGameConfig::PinWeights(int tour) const
{
    // The position in this array is the tour number. A further tour needs a larger
    // kPinWeightTours, an entry here and a read in FromJson.
    const std::vector<float>* tables[kPinWeightTours] = {&arrPinWeight,      &arrPinWeightTour1,
                                                         &arrPinWeightTour2, &arrPinWeightTour3,
                                                         &arrPinWeightTour4, &arrPinWeightTour5};
    // The range is tested first, so the array is never indexed out of bounds: tour 6 or -1 gives
    // null before any table is touched.
    if (tour < 0 || tour >= kPinWeightTours || tables[tour]->empty())
        return nullptr;
    // Points into this object: the pointer must not be used after the config is destroyed.
    return tables[tour];
}

ZorvoSOGameConfig ZorvoSOGameConfig::FromJson(std::string_view text, std::string_view file,
                                              DataIssueLog* issues)
{
    ZorvoSOGameConfig c;
    ZorvoConfigReader r(text, file, issues);
    constexpr float kMinPin = 0.5f;
    constexpr float kMaxPin = 10.0f;
    r.Int("hurryupTime", c.hurryupTime, 0, 600);
    // kPinCount is the required length. A list of nine masses leaves the table empty, and
    // PinWeights then returns null for that tour.
    r.FloatList("arrPinWeight", c.arrPinWeight, kPinCount, kMinPin, kMaxPin);
    r.FloatList("arrPinWeightTour1", c.arrPinWeightTour1, kPinCount, kMinPin, kMaxPin);
    r.FloatList("arrPinWeightTour2", c.arrPinWeightTour2, kPinCount, kMinPin, kMaxPin);
    r.FloatList("arrPinWeightTour3", c.arrPinWeightTour3, kPinCount, kMinPin, kMaxPin);
    r.FloatList("arrPinWeightTour4", c.arrPinWeightTour4, kPinCount, kMinPin, kMaxPin);
    r.FloatList("arrPinWeightTour5", c.arrPinWeightTour5, kPinCount, kMinPin, kMaxPin);
    r.Color("colorDragPowerMin", c.colorDragPowerMin);
    r.Color("colorDragPowerMid", c.colorDragPowerMid);
    r.Color("colorDragPowerMax", c.colorDragPowerMax);
    r.Float("fStandardSpeed_Slow", c.fStandardSpeed_Slow, 0.0f, 100.0f);
    r.Float("fStandardSpeed_Middle", c.fStandardSpeed_Middle, 0.0f, 100.0f);
    r.Float("fTimeGatherCollisionInfo_Slow", c.fTimeGatherCollisionInfo_Slow, 0.0f, 10.0f);
    r.Float("fTimeGatherCollisionInfo_Middle", c.fTimeGatherCollisionInfo_Middle, 0.0f, 10.0f);
    r.Float("fTimeGatherCollisionInfo_Fast", c.fTimeGatherCollisionInfo_Fast, 0.0f, 10.0f);
    // At least 1: the sound level divides the gathered count by these.
    r.Int("iCollisionCountForIncreaseLevel_Slow", c.iCollisionCountForIncreaseLevel_Slow, 1, 1000);
    r.Int("iCollisionCountForIncreaseLevel_Middle", c.iCollisionCountForIncreaseLevel_Middle, 1, 1000);
    r.Int("iCollisionCountForIncreaseLevel_Fast", c.iCollisionCountForIncreaseLevel_Fast, 1, 1000);
    // Comes after the last read, so that the keys asked for above are not taken for unknown ones.
    r.ReportUnknownKeys();
    return c;
}

ZorvoSOGameConfig ZorvoSOGameConfig::LoadShipped(DataIssueLog* issues)
{
    const auto shipped = ReadShippedConfig(kResourcePath, issues);
    if (!shipped)
        return {};
    return FromJson(shipped->text, shipped->file, issues);
}
} // namespace zorvo
