#include "engine/platform/PreferencesStore.h"

#include "engine/core/Log.h"
#include "engine/platform/XdgDirs.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvo::platform
{
namespace
{
namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kFormat = 1;

// Writes all of `text` to `path` and flushes it to the disk; false on any failure.
bool WriteWholeFile(const fs::path& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0)
    {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

} // namespace

std::optional<fs::path> PreferencesStore::DefaultFile()
{
    const auto base = XdgBaseDir("XDG_CONFIG_HOME", ".config");
    if (!base)
        return std::nullopt;
    return *base / kAppFolder / kFileName;
}

PreferencesStore::PreferencesStore(fs::path file) : file(std::move(file))
{
    Load();
}

PreferencesStore::~PreferencesStore()
{
    if (dirty)
        Save();
}

int PreferencesStore::GetInt(std::string_view key, int fallback) const
{
    const auto it = values.find(key);
    if (it == values.end())
        return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : fallback;
}

float PreferencesStore::GetFloat(std::string_view key, float fallback) const
{
    const auto it = values.find(key);
    if (it == values.end())
        return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : fallback;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view fallback) const
{
    const auto it = values.find(key);
    if (it == values.end())
        return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(fallback);
}

bool PreferencesStore::HasKey(std::string_view key) const
{
    return values.find(key) != values.end();
}

void PreferencesStore::SetInt(std::string_view key, int value)
{
    values.insert_or_assign(std::string(key), Value(value));
    dirty = true;
}

void PreferencesStore::SetFloat(std::string_view key, float value)
{
    if (!std::isfinite(value))
    {
        log::Warn("preferences: refused a non-finite value for \"{}\"", key);
        return;
    }
    values.insert_or_assign(std::string(key), Value(value));
    dirty = true;
}

void PreferencesStore::SetString(std::string_view key, std::string_view value)
{
    values.insert_or_assign(std::string(key), Value(std::string(value)));
    dirty = true;
}

void PreferencesStore::DeleteKey(std::string_view key)
{
    const auto it = values.find(key);
    if (it == values.end())
        return;
    values.erase(it);
    dirty = true;
}

void PreferencesStore::DeleteAll()
{
    if (values.empty())
        return;
    values.clear();
    dirty = true;
}

bool PreferencesStore::Save()
{
    if (!dirty || file.empty())
    {
        dirty = false;
        return true;
    }
    Json ints = Json::object();
    Json floats = Json::object();
    Json strings = Json::object();
    for (const auto& [key, value] : values)
    {
        if (const int* i = std::get_if<int>(&value))
            ints[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            floats[key] = static_cast<double>(*f);
        else
            strings[key] = std::get<std::string>(value);
    }
    const Json doc = {{"format", kFormat}, {"int", ints}, {"float", floats}, {"string", strings}};
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
    {
        log::Error("preferences: cannot create {}: {}", file.parent_path().string(), ec.message());
        return false;
    }
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    if (!WriteWholeFile(temp, text))
    {
        log::Error("preferences: cannot write {}: {}", temp.string(), std::strerror(errno));
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec)
    {
        log::Error("preferences: cannot replace {}: {}", file.string(), ec.message());
        fs::remove(temp, ec);
        return false;
    }
    // Make the rename itself durable, so a power cut cannot bring the old file back.
    if (const int dirFd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    dirty = false;
    return true;
}

void PreferencesStore::Reload()
{
    values.clear();
    dirty = false;
    Load();
}

void PreferencesStore::SetAside(std::string_view reason)
{
    std::error_code ec;
    for (int n = 1; n < 1000; ++n)
    {
        fs::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec))
            continue;
        fs::rename(file, aside, ec);
        if (!ec)
        {
            log::Warn("preferences: {} is damaged ({}); set aside as {}, starting on defaults", file.string(),
                      reason, aside.filename().string());
            return;
        }
        break;
    }
    log::Warn("preferences: {} is damaged ({}) and could not be set aside; starting on defaults",
              file.string(), reason);
}

void PreferencesStore::Load()
{
    if (file.empty())
        return;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::exists(status))
        return; // first run
    if (!fs::is_regular_file(status))
    {
        SetAside("not a regular file");
        return;
    }
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes)
    {
        SetAside("too large");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        log::Warn("preferences: cannot read {}; starting on defaults", file.string());
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const Json doc = Json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        SetAside("not a JSON object");
        return;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || format->get<long long>() != kFormat)
    {
        SetAside("unknown format");
        return;
    }

    int skipped = 0;
    auto section = [&](const char* name, auto accept)
    {
        const auto it = doc.find(name);
        if (it == doc.end())
            return;
        if (!it->is_object())
        {
            ++skipped;
            return;
        }
        for (const auto& [key, value] : it->items())
        {
            std::optional<Value> v = accept(value);
            if (!v)
            {
                ++skipped;
                continue;
            }
            values.insert_or_assign(key, std::move(*v));
        }
    };
    section("int",
            [](const Json& j) -> std::optional<Value>
            {
                if (!j.is_number_integer())
                    return std::nullopt;
                const long long v = j.get<long long>();
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                    return std::nullopt;
                return Value(static_cast<int>(v));
            });
    section("float",
            [](const Json& j) -> std::optional<Value>
            {
                if (!j.is_number())
                    return std::nullopt;
                const double v = j.get<double>();
                if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
                    return std::nullopt;
                return Value(static_cast<float>(v));
            });
    section("string",
            [](const Json& j) -> std::optional<Value>
            {
                if (!j.is_string())
                    return std::nullopt;
                return Value(j.get<std::string>());
            });
    if (skipped > 0)
        log::Warn("preferences: skipped {} malformed entr{} in {}", skipped, skipped == 1 ? "y" : "ies",
                  file.string());
}
} // namespace zorvo::platform
