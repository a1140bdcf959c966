#pragma once
// The library of recorded frames the practice rival replays, read from the packaged text resource
// "roll_data" (XML: DATA > LIST_FRAME_ROLL1..3 > FRAME[RESULT] > LIST_ROLL > ROLL[attributes]).
//
// Loaded when a lane master is made. Every roll is checked on load: all values finite, DRAG_Z in
// 0..1 and DRAG_X in -2..2, a roll failing any check is dropped and a frame left without rolls
// with it. Nothing adds frames while the game runs (MakeFrame closes only rolls registered through
// RegisterRoll, and Save writes nothing). When a list has no frame, GetFrameRecord hands out a
// straight roll down the middle. Main thread only.

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class ZorvoRollRecord
{
public:
    ZorvoRollRecord() = delete;

    static constexpr int constDefaultInt = -2147483647;
    static constexpr float constDefaultFloat = -std::numeric_limits<float>::max();
    static constexpr std::string_view constDataPath = "Assets/Resources/roll_data.txt";

    struct ROLL
    {
        int BALL_ID = 0;
        float DRAG_Z = constDefaultFloat;
        float DRAG_X = constDefaultFloat;
        float ROLL_VELOCITY_X = constDefaultFloat, ROLL_VELOCITY_Y = constDefaultFloat,
              ROLL_VELOCITY_Z = constDefaultFloat;
        float ROLL_POSITION_X = constDefaultFloat, ROLL_POSITION_Y = constDefaultFloat,
              ROLL_POSITION_Z = constDefaultFloat;
        float ANGULAR_V_X = constDefaultFloat, ANGULAR_V_Y = constDefaultFloat,
              ANGULAR_V_Z = constDefaultFloat;

        static ROLL CreateROLL(int ballId, float dragZ, float dragX, float vx, float vy, float vz, float px,
                               float py, float pz, float ax, float ay, float az);
        // Finite everywhere, DRAG_Z in 0..1, DRAG_X in -2..2.
        bool IsValid() const;
    };
    struct FRAME
    {
        int POINT = 0;
        std::vector<ROLL> LIST_ROLL;
    };
    struct DATA
    {
        std::vector<FRAME> LIST_FRAME_ROLL1, LIST_FRAME_ROLL2, LIST_FRAME_ROLL3;
    };

    // The library in memory: nothing until loaded.
    static inline std::optional<DATA> dataLoaded;
    static inline std::optional<FRAME> frameCurrent;

    // Reads the packaged text; a missing or empty text gives an empty library.
    static void Load();
    // Parses the text into dataLoaded (DTDs and entities are never expanded). False, leaving the
    // library as it was, for a text under 5 characters or one that does not parse (or declares a
    // DOCTYPE); a root other than DATA gives an empty library and returns true.
    static bool StringToData(std::string_view inXml);
    static std::string DataToString(const DATA& data);

    // A frame of the list of that many rolls (1..3), drawn uniformly over the whole list; the
    // straight roll when the list is empty or nothing is loaded; nothing for another count.
    static std::optional<FRAME> GetFrameRecord(int rollPerFrame);
    // The stand-in frame: straight rolls at medium power from the middle of the lane.
    static FRAME DefaultFrame(int rollPerFrame);

    static void RegisterRoll(const ROLL& inRoll);
    static void MakeFrame(int rollPerFrame, int inPoint);
    static void Save();

    // The draw is seeded for repeatable tests.
    static void Seed(unsigned seed) { Random().seed(seed); }
    static std::mt19937& Random();
};
} // namespace zorvo
