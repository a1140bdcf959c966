#pragma once
// A camera in the scene: its object's world position and rotation (looking along local +z, up +y)
// plus the lens and viewport settings below make the CameraView the renderer draws. Game code
// also uses it to map between world points and screen points (aiming, touch picking).
//
// Screen points are pixels of the portrait frame with the origin at its bottom left and y up, as
// touches are; the viewport is a fraction of that frame, origin bottom left too.
// Settings are plain members, read every frame. Main thread only.

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/PostEffect.h"

namespace zorvo::render
{
struct Ray
{
    glm::vec3 origin;
    glm::vec3 direction; // unit length
};

class Camera : public Component
{
    ZORVO_CLASS(Camera, Component)

public:
    ~Camera() override;

    float fieldOfView = 60.0f;                      // vertical, degrees
    float nearClip = 0.05f;                         // metres
    float farClip = 200.0f;                         // metres
    RectF viewport = RectF{0.0f, 0.0f, 1.0f, 1.0f}; // fraction of the frame, origin bottom left
    bool clearColor = true;                         // false: draw over the cameras before it
    Color background = Color(0.0f, 0.0f, 0.0f, 1.0f);
    uint32_t cullingMask = 0xFFFFFFFFu; // bit n: draw objects on layer n
    int depth = 0;                      // lower depth draws first
    PostEffect postEffect;              // the colour grade over this camera's picture; off by default

    CameraView GetView() const;
    // Screen point of a world point; z is the distance in front of the camera (negative: behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world ray through a screen point (origin on the near plane).
    Ray ScreenPointToRay(glm::vec2 point) const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none.
    static Camera* GetMain();
    // Size in pixels of the frame the mapping functions use; the host (and SceneRenderer) keep it current.
    static void SetScreenSize(glm::vec2 size);
    static glm::vec2 GetScreenSize();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace zorvo::render
