#pragma once

namespace zorvo
{
// Sign-in manager of the account services. For now only the sign-in platforms, whose values are kept
// in the "AuthType" preference.

class AuthManager
{
public:
    enum class PlatformType : int
    {
        Facebook = 4,
        Guest = 5,
        Gamecenter = 6,
        Google = 7,
    };
};
} // namespace zorvo
