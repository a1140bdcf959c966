#pragma once
// Sign-in manager of the account services. For now only the sign-in platforms, whose values are kept
// in the "AuthType" preference.

#include "game/core/AuthPlatformType.h"

namespace zorvo
{
class AuthManager
{
public:
    using PlatformType = AuthPlatformType;
};
} // namespace zorvo
