/*
 * Reads the camera tuning from JSON on top of the built-in defaults. LoadShipped fetches the
 * packaged text and passes it to FromJson, which starts from a default config and lets the reader
 * replace one field at a time, each with its own range. A field without a usable value therefore
 * still has its default in the result.
 */
#include "game/core/ZorvoSOCameraConfig.h"

#include "game/core/ZorvoConfigReader.h"

namespace zorvo
{

ZorvoSOCameraConfig ZorvoSOCameraConfig::FromJson(std::string_view text, std::string_view file,
                                                  DataIssueLog* issues)
{
    ZorvoSOCameraConfig c;
    ZorvoConfigReader r(text, file, issues);
    constexpr float kMax = 100000.0f;
    // Durations, lerp speeds and sizes start at 0, while distances and heights below may be
    // negative. kMax is wide and stops only extreme values.
    r.Float("durationCameraZRotate", c.durationCameraZRotate, 0.0f, kMax);
    r.Float("maxCameraZRotateSpinRPM", c.maxCameraZRotateSpinRPM, 0.0f, kMax);
    r.Float("maxCameraZRotateSpinAngle", c.maxCameraZRotateSpinAngle, -360.0f, 360.0f);
    r.Float("controlDistance", c.controlDistance, -kMax, kMax);
    r.Float("followHeightControl", c.followHeightControl, -kMax, kMax);
    r.Float("followLerpSpeedX", c.followLerpSpeedX, 0.0f, kMax);
    r.Float("followLerpSpeedY", c.followLerpSpeedY, 0.0f, kMax);
    r.Float("followLerpSpeedZ", c.followLerpSpeedZ, 0.0f, kMax);
    r.Float("followDistance", c.followDistance, -kMax, kMax);
    r.Float("followHeightShoot", c.followHeightShoot, -kMax, kMax);
    r.Float("followDistanceE", c.followDistanceE, -kMax, kMax);
    r.Float("followHeightShootE", c.followHeightShootE, -kMax, kMax);
    r.Float("followDistanceEP", c.followDistanceEP, -kMax, kMax);
    r.Float("followHeightShootEP", c.followHeightShootEP, -kMax, kMax);
    r.Float("followStartDistanceEP", c.followStartDistanceEP, -kMax, kMax);
    r.Float("followDistanceES", c.followDistanceES, -kMax, kMax);
    r.Float("followHeightShootES", c.followHeightShootES, -kMax, kMax);
    r.Float("followZoomOutDistanceEPS", c.followZoomOutDistanceEPS, -kMax, kMax);
    r.Float("followZoomOutTargetSizeEPS", c.followZoomOutTargetSizeEPS, 0.0f, kMax);
    r.Float("followZoomOutLerpSpeedEPS", c.followZoomOutLerpSpeedEPS, 0.0f, kMax);
    r.Float("followZoomInDistanceEPS", c.followZoomInDistanceEPS, -kMax, kMax);
    r.Float("followZoomInTargetSizeEPS", c.followZoomInTargetSizeEPS, 0.0f, kMax);
    r.Float("followZoomInLerpSpeedEPS", c.followZoomInLerpSpeedEPS, 0.0f, kMax);
    r.Float("zoomTargetSize", c.zoomTargetSize, 0.0f, kMax);
    // Must stay after the last read: a key counts as known once it has been asked for, so a field
    // read below this line would be reported as unknown.
    r.ReportUnknownKeys();
    return c;
}

ZorvoSOCameraConfig ZorvoSOCameraConfig::LoadShipped(DataIssueLog* issues)
{
    const auto shipped = ReadShippedConfig(kResourcePath, issues);
    // Without the text there is nothing to parse, and the caller gets a config made only of
    // defaults.
    if (!shipped)
        return {};
    return FromJson(shipped->text, shipped->file, issues);
}
} // namespace zorvo
