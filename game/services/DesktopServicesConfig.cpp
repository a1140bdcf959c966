/*
 * Builds the settings by laying up to two JSON documents over the struct's defaults. Load finds
 * the sources and reads them through ReadText; Apply parses a text and hands its "store" and "ads"
 * sections, wrapped in Fields, to ApplyStore and ApplyAds. Those pick a converter by key, and the
 * converters write their output only once the whole value has passed, so a rejected field keeps
 * what the earlier source gave. The order of the two Apply calls in Load decides which source
 * wins.
 */
#include "game/services/DesktopServicesConfig.h"

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/XdgDirs.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace zorvo
{
namespace
{
using nlohmann::json;
// A file of exactly 262144 bytes is still read; one byte more and it is treated like a missing
// file, without a log line.
constexpr std::size_t kMaxBytes = 256 * 1024;

std::optional<std::string> ReadText(const std::filesystem::path& file)
{
    std::error_code ec;
    // With an error code, file_size reports failure as the largest possible value, so a file whose
    // size cannot be read also fails the limit.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxBytes)
        return std::nullopt;
    // If the open fails, the result is an empty string, not nullopt, and Apply then logs the
    // source as not a JSON object.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Keeps a reference and views, not copies, so an instance must not outlive the document that Apply
// is walking through.
class Fields
{
public:
    Fields(const json& section, std::string_view file, std::string_view name)
        : m_section(section), m_file(file), m_name(name)
    {
    }

    template <class F> void Each(F f) const
    {
        for (const auto& [key, value] : m_section.items())
            f(key, value);
    }
    void Bad(const std::string& key) const
    {
        log::Warn("{}: {}.{} is not understood; kept as it was", m_file, m_name, key);
    }

private:
    const json& m_section;
    std::string_view m_file;
    std::string_view m_name;
};

// Both ends of the range count: with a max of 60, 0 and 60 pass, while -1, 60.5 and the string "5"
// return false and leave `out` untouched.
bool Seconds(const json& v, double max, double& out)
{
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > max)
        return false;
    out = v.get<double>();
    return true;
}

// Collects into a local list first, so ["A", 3] is refused as a whole and does not leave "A"
// behind. An empty array is valid and clears the list.
bool Names(const json& v, std::vector<std::string>& out)
{
    if (!v.is_array())
        return false;
    std::vector<std::string> names;
    for (const json& e : v)
    {
        if (!e.is_string())
            return false;
        names.push_back(e.get<std::string>());
    }
    out = std::move(names);
    return true;
}

// The map is replaced, not merged: {"FreeBox": "x"} followed by {"BoxOpen": "y"} from the later
// source leaves only BoxOpen.
bool Texts(const json& v, std::map<std::string, std::string>& out)
{
    if (!v.is_object())
        return false;
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : v.items())
    {
        if (!value.is_string())
            return false;
        texts[key] = value.get<std::string>();
    }
    out = std::move(texts);
    return true;
}

void ApplyStore(const Fields& fields, platform::SandboxStoreSettings& store)
{
    fields.Each(
        [&](const std::string& key, const json& v)
        {
            bool ok = false;
            if (key == "initDelaySeconds")
                ok = Seconds(v, 60.0, store.initDelaySeconds);
            else if (key == "initFailure" && v.is_string())
            {
                const auto reason = platform::StoreInitFailureNamed(v.get<std::string>());
                // Empty text is accepted even though it names no failure, so a later source can
                // switch off one that an earlier source set.
                ok = reason || v.get<std::string>().empty();
                if (ok)
                    store.initFailure = reason;
            }
            else if (key == "purchaseFailure" && v.is_string())
            {
                const auto reason = platform::StorePurchaseFailureNamed(v.get<std::string>());
                ok = reason || v.get<std::string>().empty();
                if (ok)
                    store.purchaseFailure = reason;
            }
            else if (key == "unavailableProducts")
                ok = Names(v, store.unavailableProducts);
            if (!ok)
                fields.Bad(key);
        });
}

void ApplyAds(const Fields& fields, DesktopServicesConfig& into)
{
    platform::SimulatedAdSettings& ads = into.ads;
    fields.Each(
        [&](const std::string& key, const json& v)
        {
            bool ok = false;
            // These two take the converted value where the setting has another type, so the
            // setting is assigned only after the check has passed.
            double seconds = 0.0;
            std::vector<std::string> names;
            if (key == "appKey" && v.is_string())
            {
                into.adAppKey = v.get<std::string>();
                ok = true;
            }
            else if (key == "availabilityDelaySeconds")
                ok = Seconds(v, 60.0, ads.availabilityDelaySeconds);
            else if (key == "videoSeconds" && Seconds(v, 120.0, seconds))
            {
                ads.videoSeconds = static_cast<float>(seconds);
                ok = true;
            }
            else if (key == "capped" && Names(v, names))
            {
                ads.cappedPlacements = {names.begin(), names.end()};
                ok = true;
            }
            else if (key == "showFailures")
                ok = Texts(v, ads.showFailures);
            else if (key == "rewardNames")
                ok = Texts(v, ads.rewardNames);
            else if (key == "rewardAmount" && v.is_number_integer() && v.get<int64_t>() >= 0 &&
                     v.get<int64_t>() <= 1000000)
            {
                // The range was checked in 64 bits, so narrowing cannot change the value:
                // 3000000000 fails the upper limit instead of wrapping. 1.0 is a JSON float and is
                // refused.
                ads.rewardAmount = v.get<int>();
                ok = true;
            }
            if (!ok)
                fields.Bad(key);
        });
}
} // namespace

void DesktopServicesConfig::Apply(std::string_view text, std::string_view file, DesktopServicesConfig& into)
{
    // The last argument turns parse exceptions off; a syntax error gives a discarded value, tested
    // next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        log::Warn("{}: not a JSON object; its settings are not used", file);
        return;
    }
    for (const auto& [key, section] : doc.items())
    {
        // A known section that is not an object falls through to the warning as well.
        if (key == "store" && section.is_object())
            ApplyStore(Fields(section, file, key), into.store);
        else if (key == "ads" && section.is_object())
            ApplyAds(Fields(section, file, key), into);
        else
            log::Warn("{}: {} is not understood", file, key);
    }
}

DesktopServicesConfig DesktopServicesConfig::Load()
{
    DesktopServicesConfig config;
    if (const auto shipped = platform::Assets::Resolve("010.config/DesktopServices", {".json"}))
        if (const auto text = ReadText(*shipped))
            Apply(*text, "010.config/DesktopServices.json", config);
    // Applied second so that its fields win. Without a base directory or a readable file, the
    // settings stay as they are so far.
    if (const auto base = platform::XdgBaseDir("XDG_CONFIG_HOME", ".config"))
    {
        const std::filesystem::path own = *base / "zorvo-bowling" / "desktop-services.json";
        if (const auto text = ReadText(own))
            Apply(*text, own.string(), config);
    }
    return config;
}
} // namespace zorvo
