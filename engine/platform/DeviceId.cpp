#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"
#include "engine/platform/XdgDirs.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace zorvo::platform
{
namespace
{
namespace fs = std::filesystem;

struct State
{
    bool fileChosen = false;
    fs::path file;
    std::string cached;
};

State& GetState()
{
    static State state;
    return state;
}

bool IsValidId(const std::string& id)
{
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string MakeId()
{
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 8; ++i)
    {
        const unsigned v = device();
        for (int n = 0; n < 4; ++n)
            id += hex[(v >> (n * 4)) & 15u];
    }
    return id;
}

std::string ReadId(const fs::path& file)
{
    std::ifstream in(file);
    std::string id;
    std::getline(in, id);
    return id;
}

bool WriteId(const fs::path& file, const std::string& id)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return false;
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string line = id + "\n";
    const bool ok =
        ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (ok)
        fs::rename(temp, file, ec);
    if (!ok || ec)
    {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
} // namespace

std::optional<fs::path> DeviceId::DefaultFile()
{
    const auto base = XdgBaseDir("XDG_STATE_HOME", fs::path(".local") / "state");
    if (!base)
        return std::nullopt;
    return *base / "zorvo-bowling" / "device-id";
}

void DeviceId::SetFile(fs::path file)
{
    State& s = GetState();
    s.fileChosen = true;
    s.file = std::move(file);
    s.cached.clear();
}

std::string DeviceId::Get()
{
    State& s = GetState();
    if (!s.cached.empty())
        return s.cached;
    if (!s.fileChosen)
    {
        s.file = DefaultFile().value_or(fs::path());
        s.fileChosen = true;
    }
    if (!s.file.empty())
    {
        std::string id = ReadId(s.file);
        if (IsValidId(id))
            return s.cached = id;
    }
    s.cached = MakeId();
    if (!s.file.empty() && !WriteId(s.file, s.cached))
        log::Warn("device id: cannot keep it in {}; using one for this run", s.file.string());
    return s.cached;
}
} // namespace zorvo::platform
