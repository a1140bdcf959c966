/*
 * Keeps objects aimed at a target. The two orbiting components hold yaw and pitch in degrees,
 * build a rotation from them and step back from the target along its local z axis, so the target
 * stays on the view axis; the third only turns and never moves. Without a target none of them
 * changes its transform in an update.
 */
#include "game/lane/view/OrbitCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/view/CameraMath.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(OrbitCamera, )
ZORVO_CLASS_INFO(TouchOrbit, )
ZORVO_CLASS_INFO(LookAtCamera, )

float ClampOrbitAngle(float angle, float min, float max)
{
    // Only one turn is taken off: with limits -20 and 80, 370 becomes 10, but 800 becomes 440 and
    // ends at 80.
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return std::clamp(angle, min, max);
}

// ---- OrbitCamera ------------------------------------------------------------------------------------

void OrbitCamera::Start()
{
    _distanceVector = glm::vec3(0.0f, 0.0f, -_distance);
    Rotate(_x, _y);
}

void OrbitCamera::Rotate(float x, float y)
{
    const SceneObject* t = _target.Get();
    if (t == nullptr)
        return;
    _distanceVector = glm::vec3(0.0f, 0.0f, -_distance);
    // Pitch turns about x and yaw about y, hence the swapped order of the arguments.
    const glm::quat rotation = Transform::FromEuler(glm::vec3(y, x, 0.0f));
    Transform& self = GetSceneObject().GetTransform();
    self.SetRotation(rotation);
    self.SetPosition(t->GetTransform().GetPosition() + rotation * _distanceVector);
}

void OrbitCamera::SetZoom(float distance)
{
    // The floor keeps the camera from reaching the target or passing through to its other side.
    _distance = std::max(kMinDistance, distance);
    Rotate(_x, _y);
}

void OrbitCamera::LateUpdate()
{
    if (_target.Get() == nullptr || pauseUpdate)
        return;
    _y = ClampOrbitAngle(_y, yMinLimit, yMaxLimit);
    // Placed even without scrolling, so the camera follows a moving target; a scroll then places
    // it a second time at the new distance.
    Rotate(_x, _y);
    const input::Input* in = input::Input::Current();
    const float scroll = in ? in->GetScrollDelta().y : 0.0f;
    if (scroll < 0.0f)
        SetZoom(_distance + _zoomStep);
    else if (scroll > 0.0f)
        SetZoom(_distance - _zoomStep);
}

// ---- TouchOrbit ---------------------------------------------------------------------------------------

void TouchOrbit::Start()
{
    const glm::vec3 euler = GetSceneObject().GetTransform().GetEulerAngles();
    // Starts from the object's present angles, so the first drag continues from that view.
    x = euler.y;
    y = euler.x;
    // Added to the constraints already set, so physics does not turn the body against the rotation
    // written here.
    if (Rigidbody* body = GetSceneObject().GetComponent<Rigidbody>())
        body->SetConstraints(body->Body().Constraints() | Freeze::Rotation);
}

void TouchOrbit::Update()
{
    const SceneObject* t = target.Get();
    const input::Input* in = input::Input::Current();
    if (t == nullptr || in == nullptr)
        return;
    const float half = render::Camera::GetScreenSize().x * 0.5f;
    const auto orbiting = [half](const input::Touch& touch)
    { return touch.position.x > half && touch.phase == input::TouchPhase::Moved; };
    const input::Touch* finger = nullptr;
    // With three or more touches no finger is chosen and the view stays put.
    if (in->GetTouchCount() == 1 && orbiting(in->GetTouch(0)))
        finger = &in->GetTouch(0);
    else if (in->GetTouchCount() == 2)
        finger = orbiting(in->GetTouch(0))   ? &in->GetTouch(0)
                 : orbiting(in->GetTouch(1)) ? &in->GetTouch(1)
                                             : nullptr;
    if (finger == nullptr)
        return;
    // A 10 pixel drag at speed 120 turns 24 degrees. The delta is already per frame, so no frame
    // time enters.
    x += finger->deltaPosition.x * xSpeed * 0.02f;
    y -= finger->deltaPosition.y * ySpeed * 0.02f;
    y = ClampOrbitAngle(y, yMinLimit, yMaxLimit);
    const glm::quat rotation = Transform::FromEuler(glm::vec3(y, x, 0.0f));
    const glm::vec3 centre = t->GetTransform().GetPosition();
    // Something between the target and the camera: the camera comes in front of it for this frame.
    float placed = distance;
    if (const LanePhysics* physics = LanePhysics::Current())
    {
        // The line is cast from the target outwards, so the hit distance is directly the room the
        // camera has.
        const glm::vec3 camera = centre + rotation * glm::vec3(0.0f, 0.0f, -distance);
        if (const auto hit = physics->World().Linecast(centre, camera))
            placed = std::min(distance, hit->distance);
    }
    // The minimum wins over the obstacle: a hit at 0.3 m with distanceMin 0.5 still places the
    // camera at 0.5.
    m_placed = std::max(distanceMin, placed);
    Transform& self = GetSceneObject().GetTransform();
    self.SetRotation(rotation);
    self.SetPosition(centre + rotation * glm::vec3(0.0f, 0.0f, -m_placed));
}

// ---- LookAtCamera -------------------------------------------------------------------------------------

void LookAtCamera::Update()
{
    const SceneObject* t = target.Get();
    if (t == nullptr)
        return;
    Transform& self = GetSceneObject().GetTransform();
    const glm::vec3 to = t->GetTransform().GetPosition() + offset - self.GetPosition();
    // Standing exactly on the aimed point leaves no direction, so the last rotation is kept.
    if (glm::dot(to, to) > 0.0f)
        self.SetRotation(cameramath::LookRotation(to));
}
} // namespace zorvo
