/*
 * Every call is forwarded to one function-local KeptSecret of 32 hex digits, built on first use,
 * so the three methods share one file choice and one cached value.
 */
#include "engine/platform/DeviceId.h"

#include "engine/platform/KeptSecret.h"

namespace zorvo::platform
{
namespace
{
KeptSecret& DeviceIdSecret()
{
    static KeptSecret secret("device-id", 32);
    return secret;
}
} // namespace

std::optional<std::filesystem::path> DeviceId::DefaultFile()
{
    return DeviceIdSecret().DefaultFile();
}

void DeviceId::SetFile(std::filesystem::path file)
{
    DeviceIdSecret().SetFile(std::move(file));
}

std::string DeviceId::Get()
{
    return DeviceIdSecret().Get();
}
} // namespace zorvo::platform
