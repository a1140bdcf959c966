#pragma once
// The app's own version string ("1.0.0"): the title screen, the support page, the version check.

namespace zorvo
{
const char* GameVersionString();
} // namespace zorvo
