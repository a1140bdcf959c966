#pragma once
// The camera tuning asset read by the lane camera states and behaviours. The shipped values live in
// "010.config/CameraConfig.json"; a new asset has the defaults below. Distances in metres, speeds as
// lerp rates per second, angles in degrees, durations in seconds.

#include <string_view>

namespace zorvo
{
class DataIssueLog;

class ZorvoSOCameraConfig
{
public:
    static constexpr std::string_view kResourcePath = "010.config/CameraConfig";

    float durationCameraZRotate = 0.5f;
    float maxCameraZRotateSpinRPM = 500.0f;
    float maxCameraZRotateSpinAngle = 7.5f;
    float controlDistance = 3.0f;
    float followHeightControl = 1.1f;
    float followLerpSpeedX = 10.0f;
    float followLerpSpeedY = 2.0f;
    float followLerpSpeedZ = 10.0f;
    float followDistance = 2.0f;
    float followHeightShoot = 0.5f;
    float followDistanceE = 1.5f;
    float followHeightShootE = 0.25f;
    float followDistanceEP = 1.5f;
    float followHeightShootEP = 0.25f;
    float followStartDistanceEP = 5.0f;
    float followDistanceES = 1.5f;
    float followHeightShootES = 0.25f;
    float followZoomOutDistanceEPS = 5.0f;
    float followZoomOutTargetSizeEPS = 4.0f;
    float followZoomOutLerpSpeedEPS = 3.0f;
    float followZoomInDistanceEPS = 12.0f;
    float followZoomInTargetSizeEPS = 1.85f;
    float followZoomInLerpSpeedEPS = 3.0f;
    float zoomTargetSize = 2.5f; // not read

    // Reads the asset from JSON text; unknown or mistyped fields are reported and keep their defaults.
    static ZorvoSOCameraConfig FromJson(std::string_view text, std::string_view file, DataIssueLog* issues);
    static ZorvoSOCameraConfig LoadShipped(DataIssueLog* issues);
};
} // namespace zorvo
