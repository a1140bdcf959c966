#include "engine/platform/DeviceId.h"

#include "engine/platform/KeptSecret.h"

namespace zorvo::platform
{
namespace
{
KeptSecret& Secret()
{
    static KeptSecret secret("device-id", 32);
    return secret;
}
} // namespace

std::optional<std::filesystem::path> DeviceId::DefaultFile()
{
    return Secret().DefaultFile();
}

void DeviceId::SetFile(std::filesystem::path file)
{
    Secret().SetFile(std::move(file));
}

std::string DeviceId::Get()
{
    return Secret().Get();
}
} // namespace zorvo::platform
