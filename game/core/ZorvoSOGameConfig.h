#pragma once
// The game tuning asset: hurry-up time, pin masses per tour, throw-power gauge colours and the speed
// classes of pin impacts. The shipped values live in the data file "010.config/GameConfig.json";
// a new (default-constructed) asset has the defaults below and no pin masses.

#include <glm/vec4.hpp>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace zorvo
{
class DataIssueLog;

class ZorvoSOGameConfig
{
public:
    static constexpr std::string_view kResourcePath = "010.config/GameConfig";
    static constexpr int kPinCount = 10;
    // Tours with a pin-mass table of their own: arrPinWeight is used for tour 0, then tours 1 to 5.
    static constexpr int kPinWeightTours = 6;

    int hurryupTime = 5; // remaining turn seconds from which the display hurries the player
    // Masses in kilograms of pins 1 to 10; empty when the asset has none (all ten or nothing).
    std::vector<float> arrPinWeight;
    std::vector<float> arrPinWeightTour1;
    std::vector<float> arrPinWeightTour2;
    std::vector<float> arrPinWeightTour3;
    std::vector<float> arrPinWeightTour4;
    std::vector<float> arrPinWeightTour5;
    glm::vec4 colorDragPowerMin{0.0f, 1.0f, 0.0f, 1.0f};    // green
    glm::vec4 colorDragPowerMid{1.0f, 0.92f, 0.016f, 1.0f}; // yellow
    glm::vec4 colorDragPowerMax{1.0f, 0.0f, 0.0f, 1.0f};    // red
    float fStandardSpeed_Slow = 0.33f;                      // speed bound between slow and middle impacts
    float fStandardSpeed_Middle = 0.66f;                    // speed bound between middle and fast impacts
    float fTimeGatherCollisionInfo_Slow = 0.2f;             // seconds over which pin collisions are gathered
    float fTimeGatherCollisionInfo_Middle = 0.15f;
    float fTimeGatherCollisionInfo_Fast = 0.15f;
    int iCollisionCountForIncreaseLevel_Slow = 2; // gathered collisions per pin-crash sound level
    int iCollisionCountForIncreaseLevel_Middle = 3;
    int iCollisionCountForIncreaseLevel_Fast = 4;

    // The pin-mass table of a tour (0 = arrPinWeight, 1..5 = arrPinWeightTour1..5); nothing for any
    // other tour or when that table is empty.
    const std::vector<float>* PinWeights(int tour) const;

    // Reads the asset from JSON text. Unknown, mistyped or out-of-range fields are reported to
    // `issues` (when set, else to the log) and keep their defaults; a pin table must have exactly ten
    // masses between 0.5 and 10 kg, or it stays empty.
    static ZorvoSOGameConfig FromJson(std::string_view text, std::string_view file, DataIssueLog* issues);
    // Reads the shipped asset; the defaults when the file is missing (reported).
    static ZorvoSOGameConfig LoadShipped(DataIssueLog* issues);
};
} // namespace zorvo
