#pragma once
// App-wide constants and switches of the game: layer numbers, ids of the special stages and balls,
// currency caps, nickname lengths, the publisher's codes and the phone's locale. Plain static data,
// readable from anywhere; the few writers are named next to each value.
//
// Main thread only.

#include "engine/core/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class MyGlobals
{
public:
    MyGlobals() = delete;

    // Layer numbers (0 to 31).
    static constexpr int LayerBall = 9;
    static constexpr int LayerDot = 15;
    static constexpr int LayerPinSim = 18;
    static constexpr int LayerBallSim = 24;
    static constexpr int LayerOilZone = 25;

    static constexpr int TutorialType = 2;
    static constexpr int TutorialStageID = 10000;
    static constexpr int TutorialBowlID = 10502;
    static constexpr int TutorialBowlLevel = 1;
    static constexpr int DefaultPinID = 30001;
    static constexpr int TrainModeFrame = 10;
    static constexpr int StrikeModeStageID = 10201;
    static constexpr int SpareModeStageID = 10302;
    static constexpr long long MaxCoin = 9999999999LL; // display cap of coins
    static constexpr unsigned int MaxGold = 50000000u; // display cap of gold
    static constexpr unsigned int MaxCard = 5000u;     // cap of ball cards
    static constexpr int AlleyLosAngelesID = 10001;
    static constexpr int ITEM_BOX_ID = 11;

    // Switches.
    static inline bool UseSmoothGuide = true;
    static inline bool UseArrowSpeed = true;
    static inline bool UseArrowScale = true; // not read
    static inline bool UseLaneFriction = false;
    static inline bool UseCompleteQuit = true;
    static inline bool UseSwipe = true;
    static inline bool UseFrameScoreBoard = true;
    static inline bool UseSideMoveNew = true;
    static inline bool IsShopOpen = true;
    static inline bool ForceOpenSpareMode = false;

    // Tutorial progress: from the lobby-enter answer; 1 when a tutorial sequence is applied; 2 when
    // the first bag is opened at once.
    static inline int TutorialStep = 0;
    static inline std::string TutorialAIName = "Pinvale";
    // Time parameters of the spare challenge's schedule (read as integers); replaced by the event data.
    static inline std::vector<Value> ArrTimeParams_Spare{Value(), Value(), Value()};
    static inline int EventBestScore = 0;
    static inline int StrikeBestScore = 0;     // not read
    static inline int SpareBestScore = 0;      // not read
    static inline long long EventModeRank = 0; // the server's zero-based rank plus 1

    static inline int NicNameMinLength = 2;
    static inline int NicNameMaxLength = 12;

    static inline std::string FlagFolder = "080.flag/";
    static inline std::string DefaultCountryCode = "US";
    static inline std::string DefaultLanguageCode = "en";
    static inline std::string CurrentCountryCode = "US";  // set at start-up
    static inline std::string CurrentLanguageCode = "en"; // set by the logo scene

    // Codes of the publisher's services.
    static inline std::string OsTypeiOs = "1";
    static inline std::string OsTypeAndroid = "2";
    static inline std::string SsnCode = "1047";
    static inline std::string MarketCodeGooglePlay = "12";
    static inline std::string MarketCodeAppStore = "11";
    static inline std::string BundleidAos = "com.zorvo.bowling";
    static inline std::string BundleidIos = "com.zorvo.bowling";

    static inline std::string Timezone;     // set at start-up
    static inline std::string TimezoneTime; // set at start-up
    static inline std::string DeviceID;     // override; see GetDeviceID

    // True while the lane's current game mode is TUTORIAL. The lane master installs the query with
    // SetGameModeTutorialQuery; without one (no lane yet) it is false.
    static bool IsQemTutorial();
    static void SetGameModeTutorialQuery(std::function<bool()> query);
    static constexpr bool IsClassicTutorial() { return false; }

    // The id set, or this machine's device id when none (or an empty one) was set.
    static void SetDeviceID(std::string_view id);
    static std::string GetDeviceID();

    // Ends the app: asks the running frame loop to stop after this frame (set by the app with
    // SetQuitHandler); without a handler it does nothing but log.
    static void Quit();
    static void SetQuitHandler(std::function<void()> handler);
};
} // namespace zorvo
