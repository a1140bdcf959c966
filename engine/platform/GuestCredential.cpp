#include "engine/platform/GuestCredential.h"

#include "engine/platform/KeptSecret.h"

namespace zorvo::platform
{
namespace
{
KeptSecret& Secret()
{
    static KeptSecret secret("guest-credential", 64);
    return secret;
}
} // namespace

std::string GuestCredential::Get()
{
    return Secret().Get();
}

std::optional<std::filesystem::path> GuestCredential::DefaultFile()
{
    return Secret().DefaultFile();
}

void GuestCredential::SetFile(std::filesystem::path file)
{
    Secret().SetFile(std::move(file));
}
} // namespace zorvo::platform
