/*
 * Keeps typed preferences in a map and moves them to and from one JSON file. Loading splits the
 * document three ways: valid entries go to `values`, malformed ones to `unreadable`, and
 * unfamiliar top-level members to `unknown`; saving merges the three again. Setters and deletes
 * change memory and raise `dirty`, which Save clears when it takes its snapshot and raises again
 * if the write fails. SaveSoon sets a due time for a background thread that calls the same Save.
 * `fileMutex` is taken before `mutex`, and `mutex` is not held during disk writes, so reads and
 * setters need not wait for the disk.
 */
#include "engine/platform/PreferencesStore.h"

#include "engine/core/Log.h"
#include "engine/platform/XdgDirs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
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
constexpr std::string_view kTempMark = ".tmp-";

// Writes all of `text` to `path` and flushes it to the disk; false on any failure.
bool WriteWholeFile(const fs::path& path, const std::string& text)
{
    // The mode gives a newly created file to its owner alone. O_TRUNC empties a leftover of the
    // same name, so no old bytes can trail the new text.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0)
    {
        // A write may take only part of the data: if 6 of 10 bytes go through, `data` moves on by
        // 6 and the loop tries the remaining 4.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0)
        {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The flush has to succeed before the caller renames this file over the real one; otherwise
    // the new name could reach the disk ahead of its contents.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    // Runs after a failed write too, so the descriptor is released on each path; an error reported
    // only at close also fails the save.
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

// In the body the name `file` means the parameter, already moved from, so the work is left to
// methods, which see the member.
PreferencesStore::PreferencesStore(fs::path file, std::chrono::milliseconds saveDelay)
    : file(std::move(file)), saveDelay(saveDelay)
{
    RemoveStaleTemporaryFiles();
    Load();
}

PreferencesStore::~PreferencesStore()
{
    // The writer is joined first. After that no other save is running, and the check below sees
    // the final state, including writes whose delayed save had not come due.
    StopWriter();
    if (HasUnsavedChanges())
        Save();
}

int PreferencesStore::GetInt(std::string_view key, int fallback) const
{
    const std::lock_guard lock(mutex);
    const auto it = values.find(key);
    if (it == values.end())
        return fallback;
    // get_if gives null when the key holds another type. Nothing is converted: a key stored as the
    // float 3.0 yields the fallback here.
    const int* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : fallback;
}

float PreferencesStore::GetFloat(std::string_view key, float fallback) const
{
    const std::lock_guard lock(mutex);
    const auto it = values.find(key);
    if (it == values.end())
        return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : fallback;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view fallback) const
{
    const std::lock_guard lock(mutex);
    const auto it = values.find(key);
    if (it == values.end())
        return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(fallback);
}

bool PreferencesStore::HasKey(std::string_view key) const
{
    const std::lock_guard lock(mutex);
    // True for a value of whichever type, so a getter of another type may still return its
    // fallback. Entries held in `unreadable` do not count.
    return values.find(key) != values.end();
}

bool PreferencesStore::HasUnsavedChanges() const
{
    const std::lock_guard lock(mutex);
    // Both flags are needed: `dirty` is already false while a save is writing its snapshot, and
    // `saving` covers that stretch.
    return dirty || saving;
}

std::size_t PreferencesStore::Count() const
{
    const std::lock_guard lock(mutex);
    return values.size();
}

// The caller must hold `mutex`. The key is removed from each section because its malformed entry
// may sit under another type than the one now written; left there, the next save would write it
// beside the new value.
void PreferencesStore::ForgetUnreadable(std::string_view key)
{
    for (auto& [section, entries] : unreadable.items())
        entries.erase(std::string(key));
}

void PreferencesStore::SetInt(std::string_view key, int value)
{
    const std::lock_guard lock(mutex);
    ForgetUnreadable(key);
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
    const std::lock_guard lock(mutex);
    ForgetUnreadable(key);
    values.insert_or_assign(std::string(key), Value(value));
    dirty = true;
}

void PreferencesStore::SetString(std::string_view key, std::string_view value)
{
    const std::lock_guard lock(mutex);
    ForgetUnreadable(key);
    values.insert_or_assign(std::string(key), Value(std::string(value)));
    dirty = true;
}

void PreferencesStore::DeleteKey(std::string_view key)
{
    const std::lock_guard lock(mutex);
    const auto it = values.find(key);
    // A key may exist only as a malformed entry. It has to count as present, or deleting it would
    // do nothing and the next save would write it back.
    const bool kept = std::any_of(unreadable.begin(), unreadable.end(),
                                  [&](const Json& entries) { return entries.contains(std::string(key)); });
    if (it == values.end() && !kept)
        return;
    if (it != values.end())
        values.erase(it);
    ForgetUnreadable(key);
    dirty = true;
}

void PreferencesStore::DeleteAll()
{
    const std::lock_guard lock(mutex);
    // ForgetUnreadable can leave a section behind with no entries, so the sections are checked for
    // content rather than merely for being there.
    const bool kept = std::any_of(unreadable.begin(), unreadable.end(),
                                  [](const Json& entries) { return !entries.empty(); });
    if (values.empty() && !kept)
        return;
    values.clear();
    unreadable = Json::object();
    dirty = true;
}

bool PreferencesStore::Save()
{
    if (file.empty())
    {
        // With no file there is nothing to write, but the flag is still cleared so that
        // HasUnsavedChanges turns false after a save.
        const std::lock_guard lock(mutex);
        dirty = false;
        return true;
    }
    // Contents are taken and written under one file lock, so saves land in the order of their contents.
    const std::lock_guard fileLock(fileMutex);
    std::string text;
    {
        const std::lock_guard lock(mutex);
        // Checked only once the file lock is held. A caller that waited for another save finds
        // either nothing left to do or, if that save failed, `dirty` raised again and its contents
        // to retry.
        if (!dirty)
            return true;
        // `dirty` stays set, so the changes remain pending and each later Save fails the same way
        // until Reload clears the block.
        if (saveBlocked)
        {
            log::Error("preferences: not saving over {}, which could not be read or set aside",
                       file.string());
            return false;
        }
        // Unfamiliar members go in first. Load never puts "format" or the three section names
        // among them, so the assignments below replace none of them.
        Json doc = unknown;
        doc["format"] = kFormat;
        // Each section starts from its malformed entries, and the current values are added on top.
        for (const char* section : {"int", "float", "string"})
            doc[section] = unreadable.contains(section) ? unreadable[section] : Json::object();
        for (const auto& [key, value] : values)
        {
            if (const int* i = std::get_if<int>(&value))
                doc["int"][key] = *i;
            else if (const float* f = std::get_if<float>(&value))
                doc["float"][key] = static_cast<double>(*f);
            else
                doc["string"][key] = std::get<std::string>(value);
        }
        // Invalid UTF-8 in a string is replaced rather than failing the whole save.
        text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        // Uses the same limit and comparison as Load: 4194304 bytes pass both, one more fails
        // both. `dirty` is still true here, so the save can succeed once entries are shortened or
        // deleted.
        if (text.size() > kMaxFileBytes)
        {
            log::Error(
                "preferences: refused to save {} bytes to {}: the next start would not read more than {}",
                text.size(), file.string(), kMaxFileBytes);
            return false;
        }
        dirty = false; // writes from here on make it dirty again
        saving = true;
    }
    // Clears `saving` on every way out below. It is destroyed before `fileLock`, so the flag is
    // down before the next save can begin.
    struct Done
    {
        PreferencesStore& store;
        ~Done()
        {
            const std::lock_guard lock(store.mutex);
            store.saving = false;
        }
    } done{*this};
    // Raises `dirty` while `saving` is still true, so HasUnsavedChanges never reads false between
    // a failed write and the next attempt.
    auto failed = [this]
    {
        const std::lock_guard lock(mutex);
        dirty = true;
        return false;
    };

    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
    {
        log::Error("preferences: cannot create {}: {}", file.parent_path().string(), ec.message());
        return failed();
    }
    // The temporary file sits in the same folder, as a rename cannot cross file systems. Process
    // 1234 writes "preferences.json.tmp-1234", the form RemoveStaleTemporaryFiles looks for.
    fs::path temp = file;
    temp += std::string(kTempMark) + std::to_string(::getpid());
    if (!WriteWholeFile(temp, text))
    {
        log::Error("preferences: cannot write {}: {}", temp.string(), std::strerror(errno));
        fs::remove(temp, ec);
        return failed();
    }
    fs::rename(temp, file, ec);
    if (ec)
    {
        log::Error("preferences: cannot replace {}: {}", file.string(), ec.message());
        fs::remove(temp, ec);
        return failed();
    }
    // Make the rename itself durable, so a power cut cannot bring the old file back.
    if (const int dirFd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void PreferencesStore::SaveSoon()
{
    if (file.empty())
        return;
    std::unique_lock lock(mutex);
    if (stopping)
        return;
    // Only the first request sets the time; later ones join it. With a delay of 1000 ms, requests
    // at 0 and 900 ms give one save at about 1000 ms. Moving the time on each request would put
    // the save off forever when one comes every frame.
    if (!saveDue)
        saveDue = std::chrono::steady_clock::now() + saveDelay;
    // The thread starts with the first request, so a store that never calls SaveSoon has none.
    if (!writer.joinable())
        writer = std::thread([this] { WriterLoop(); });
    lock.unlock();
    wake.notify_one();
}

void PreferencesStore::WriterLoop()
{
    std::unique_lock lock(mutex);
    // Each wake-up goes back to the top and checks everything again, so a spurious wake-up or an
    // early notification does no harm.
    while (!stopping)
    {
        if (!saveDue)
        {
            wake.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < *saveDue)
        {
            wake.wait_until(lock, *saveDue);
            continue;
        }
        // Cleared before saving, so a request that arrives during the save sets a new time instead
        // of being lost.
        saveDue.reset();
        // Save locks `mutex` itself, and a std::mutex cannot be locked twice by one thread.
        lock.unlock();
        Save(); // a failure is logged and leaves the writes pending for the next save
        lock.lock();
    }
}

void PreferencesStore::StopWriter()
{
    {
        const std::lock_guard lock(mutex);
        // Set under the lock: the writer either sees it in its loop test or is already waiting
        // when the notification comes.
        stopping = true;
    }
    wake.notify_one();
    if (writer.joinable())
        writer.join();
    // The thread is gone by now. Resetting the flag lets a later SaveSoon start a new one; a
    // pending due time is dropped, and unsaved writes stay marked by `dirty`.
    const std::lock_guard lock(mutex);
    stopping = false;
    saveDue.reset();
}

void PreferencesStore::Reload()
{
    {
        // The lock ends with this block because Load takes `mutex` itself.
        const std::lock_guard lock(mutex);
        values.clear();
        unreadable = Json::object();
        unknown = Json::object();
        dirty = false;
        saveBlocked = false;
    }
    Load();
}

bool PreferencesStore::SetAside(std::string_view reason)
{
    std::error_code ec;
    for (int n = 1; n < 1000; ++n)
    {
        fs::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        // A rename would replace an existing file, so the first free number is used: with
        // ".damaged-1" present, this one becomes ".damaged-2".
        if (fs::exists(aside, ec))
            continue;
        fs::rename(file, aside, ec);
        if (!ec)
        {
            log::Warn("preferences: {} is damaged ({}); set aside as {}, starting on defaults", file.string(),
                      reason, aside.filename().string());
            return true;
        }
        // A rename that failed is not tried under further numbers.
        break;
    }
    log::Warn("preferences: {} is damaged ({}) and could not be set aside; starting on defaults",
              file.string(), reason);
    return false;
}

void PreferencesStore::RemoveStaleTemporaryFiles()
{
    if (file.empty())
        return;
    // "<name>.tmp-<pid>": a save of a run that ended before its rename. A live process (this one
    // included) may be saving its own, so only those whose process is gone go; one under our own
    // number is simply overwritten by our next save.
    const std::string prefix = file.filename().string() + std::string(kTempMark);
    std::error_code ec;
    // A missing folder, as on a first run, sets `ec` and ends the loop at once. Removal below has
    // its own error code, so one file that cannot be removed does not stop the scan.
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keep the number, up to 999999999, within a 32-bit pid_t and keep
        // std::stol from throwing.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 delivers nothing and only tests for the process. ESRCH alone means it does not
        // exist; EPERM, for one, means it runs under another user, so its file stays.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            log::Warn("preferences: removed {}, left by a run that did not finish saving", name);
    }
}

void PreferencesStore::Load()
{
    if (file.empty())
        return;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::exists(status))
        return; // first run
    // Reading a directory would fail, and opening a pipe could block the start.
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
    // Plain stdio: it reports a failed open (no descriptor left, no permission) through errno alone.
    std::string text;
    bool readOk = false;
    // Cleared so that the reason logged below cannot come from an earlier call.
    errno = 0;
    if (std::FILE* in = std::fopen(file.c_str(), "rb"))
    {
        text.resize(static_cast<size_t>(size));
        // Cut to the bytes actually read, in case the file shrank after its size was taken.
        text.resize(std::fread(text.data(), 1, text.size(), in));
        readOk = std::ferror(in) == 0;
        std::fclose(in);
    }
    if (!readOk)
    {
        // Never overwrite what we could not read: set it aside, or refuse to save over it.
        if (!SetAside(std::string("cannot be read: ") + std::strerror(errno)))
        {
            const std::lock_guard lock(mutex);
            saveBlocked = true;
        }
        return;
    }
    // The last argument turns exceptions off; broken text gives a discarded value, tested next.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        SetAside("not a JSON object");
        return;
    }
    const auto format = doc.find("format");
    // The type is tested before get is called. The number must be an integer: 1 is accepted, while
    // 1.0, "1" and 2 are not.
    if (format == doc.end() || !format->is_number_integer() || format->get<long long>() != kFormat)
    {
        SetAside("unknown format");
        return;
    }

    const std::lock_guard lock(mutex);
    for (const auto& [name, member] : doc.items())
        if (name != "format" && name != "int" && name != "float" && name != "string")
            unknown[name] = member;
    int skipped = 0;
    // Runs once per type, with `accept` returning nothing for a value that does not fit. A key
    // valid in two sections keeps the later one: "volume" as int 3 and float 0.5 ends as 0.5.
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
                unreadable[name][key] = value; // written back as it was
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
                // Read in a wider type first, so 2147483648 is seen to exceed int and is kept as
                // unreadable instead of being narrowed to a wrong number.
                const long long v = j.get<long long>();
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                    return std::nullopt;
                return Value(static_cast<int>(v));
            });
    section("float",
            [](const Json& j) -> std::optional<Value>
            {
                // Whole numbers are accepted too, so a hand-written 5 loads as 5.0.
                if (!j.is_number())
                    return std::nullopt;
                const double v = j.get<double>();
                // The range is tested as a double, before narrowing: 1e39 does not fit a float and
                // is kept as unreadable.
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
        log::Warn("preferences: skipped {} malformed entr{} in {} (kept as they are for the next save)",
                  skipped, skipped == 1 ? "y" : "ies", file.string());
}
} // namespace zorvo::platform
