#pragma once
// The lane's guide LEDs: lamps set into the boards that light where the trajectory preview's path
// runs. Each update walks the latest path (EVENT_GUIDE_LED_SIM_POSITION) pair of points by pair of
// points; a lamp of arrayLed2 whose depth lies strictly between the pair's lights when it is within
// 0.075 m of the line through them (across the lane's surface), and goes dark otherwise; lamps
// beside no pair keep their state. EVENT_GUIDE_LED_ACTIVE(true) starts the updates after 0.15 s,
// every other frame; false stops them and puts every lamp out.
//
// A component of the lane master's object; Build() sets the lamps into the lane under the lane root
// when the scene gave none. World metres. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace render
{
class MeshRenderer;
}

class ZorvoGuideLed : public Component
{
    ZORVO_CLASS(ZorvoGuideLed, Component)

public:
    static constexpr float kNearSq = 0.005625f; // (0.075 m)^2
    static constexpr float kStartDelay = 0.15f; // s

    std::vector<Handle<SceneObject>> arrayLed0;
    std::vector<Handle<SceneObject>> arrayLed1;
    std::vector<Handle<SceneObject>> arrayLed2; // the lamps that follow the path
    std::vector<glm::vec3> listPosition;

    // Rows of lamps across the lane under laneRoot, when arrayLed2 is empty.
    void Build(SceneObject* laneRoot);
    // One pass over the path (what the running update does every other frame).
    void UpdateLeds();
    static bool IsLit(const SceneObject& led);

    // looked up by name: keep as written
    void EVENT_GUIDE_LED_SIM_POSITION(const std::vector<glm::vec3>& list) { listPosition = list; }
    void EVENT_GUIDE_LED_ACTIVE(bool inActive);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // A lamp of arrayLed2 and the renderer that shows it, kept between updates.
    struct LampLink
    {
        Handle<SceneObject> lamp;
        Handle<render::MeshRenderer> renderer;
    };

    Routine RoutineUpdate();
    static void SetLit(SceneObject& led, bool on);
    render::MeshRenderer* LampRenderer(size_t index, SceneObject& led);

    std::vector<LampLink> m_renderers; // by index into arrayLed2
};
} // namespace zorvo
