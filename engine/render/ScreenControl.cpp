/*
 * Holds one pointer to the installed control: SetScreen swaps it without taking ownership, and
 * Screen falls back to a recording control while it is null.
 */
#include "engine/render/ScreenControl.h"

namespace zorvo::render
{
namespace
{
RecordingScreenControl& DefaultControl()
{
    // Created on the first call and kept until exit, so values recorded earlier are still there
    // after another control is uninstalled.
    static RecordingScreenControl control;
    return control;
}

ScreenControl* g_installed = nullptr;
} // namespace

ScreenControl& Screen()
{
    return g_installed ? *g_installed : DefaultControl();
}

ScreenControl* SetScreen(ScreenControl* control)
{
    ScreenControl* const previous = g_installed;
    g_installed = control;
    return previous;
}
} // namespace zorvo::render
