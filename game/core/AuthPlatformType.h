#pragma once
// The sign-in platforms, as their numbers are kept in the "AuthType" preference. The preferences
// (here in core) store the value and the sign-in manager (AuthManager::PlatformType) names the same
// type, so both layers share it without the preferences reaching up to the services.

namespace zorvo
{
enum class AuthPlatformType : int
{
    Facebook = 4,
    Guest = 5,
    Gamecenter = 6,
    Google = 7,
};
} // namespace zorvo
