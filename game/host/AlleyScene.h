#pragma once
// An alley scene: the game's lane with its rack, a ball waiting at the spawn point, the front board
// over the pins and the lane's sound cues, the house light and the main camera behind the bowler
// framing the lane in the portrait frame. What the host builds for every alley scene name, and what
// the play mode and the picture modes show.
//
// The graphics quality (GraphicQualityMgr on "GraphicQuality") switches two object sets of the alley:
//   "HouseLights" (off at low): the light bars over the lane;
//   "LaneShine"   (off at middle and low): the bars' reflections on the polished lane.
// The main camera's colour grade is on above low (CameraOptionCtrl).

#include <glm/vec3.hpp>

namespace zorvo
{
class GameHost;
class GraphicQualityMgr;
class SceneObject;

class AlleyScene
{
public:
    AlleyScene() = delete;

    // Where the main camera stands and what it looks at (world metres).
    static constexpr glm::vec3 kCameraPosition{0.0f, 1.3f, -1.7f};
    static constexpr glm::vec3 kCameraTarget{0.0f, 0.0f, 10.5f};
    static constexpr float kFieldOfView = 38.0f; // vertical, degrees
    // The front board's centre on the lane root: over the pin deck, on the masking above the pit.
    static constexpr glm::vec3 kFrontDisplayPosition{0.0f, 1.55f, 19.4f};

    // Where the light bars hang over the lane (metres above the lane, and along it).
    static constexpr float kHouseLightHeight = 2.6f;
    static constexpr float kHouseLightZ[] = {2.0f, 6.5f, 11.0f, 15.5f};

    // Builds the alley in the active scene; returns the lane root.
    static SceneObject* Build(GameHost& host);
    // The quality sets and their switch, built in the active scene (their quality applied at once).
    static GraphicQualityMgr* BuildQualitySets();
};
} // namespace zorvo
