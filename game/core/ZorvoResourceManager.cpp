/*
 * Turns resource names into scene objects and sprites. Both ways of loading a picture, from a
 * whole resource path or from a folder plus a name, end in one cache keyed by file path and shared
 * by the whole process. Models are made from registered templates, with a default one when the
 * name cannot be used. Icon lookups by id do not touch files: they read maps that Awake fills from
 * the scene's arrays, so a change to those arrays after Awake is not seen by the lookups.
 */
#include "game/core/ZorvoResourceManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/render/Image.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyShareObject.h"

#include <charconv>

namespace zorvo
{
namespace
{
using platform::Assets;

// A function-local static, built on first use, so it does not depend on the order in which other
// statics are set up. Nothing here erases entries: a loaded picture stays in memory until the
// program ends.
std::map<std::string, std::shared_ptr<const render::Image>, std::less<>>& PictureCache()
{
    static std::map<std::string, std::shared_ptr<const render::Image>, std::less<>> cache;
    return cache;
}

// The cache holds images, not sprites: two names that lead to the same file share one image while
// each sprite keeps its own name.
ZorvoSprite FromFile(std::string name, const std::filesystem::path& file)
{
    ZorvoSprite sprite{std::move(name), nullptr};
    auto& cache = PictureCache();
    const std::string key = file.string();
    if (const auto it = cache.find(key); it != cache.end())
    {
        sprite.image = it->second;
        return sprite;
    }
    auto image = render::Image::Load(key);
    // A failed load is not cached, so the next request tries the file again. The sprite goes back
    // with its name and a null image.
    if (!image)
        return sprite; // Image::Load says why
    sprite.image = std::make_shared<const render::Image>(std::move(*image));
    cache.emplace(key, sprite.image);
    return sprite;
}

// "020.texture/000.UserInfo/Pic_Ai" gives "Pic_Ai". A path without a slash is returned whole, and
// one that ends in a slash gives an empty name.
std::string BaseName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<int> ParseId(std::string_view name)
{
    int value = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12a" parses as 12 and only
    // the check of ptr against end rejects it. A number too large for int is reported through ec.
    // Leading zeros pass: "007" is 7.
    if (name.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}
} // namespace

ZORVO_CLASS_INFO(ZorvoResourceManager)

ZorvoResourceManager::~ZorvoResourceManager()
{
    // Repeats the removal in OnDestroy, so that the key does not outlive the object if it is
    // destroyed without that call.
    WyShareObject::Remove(kRegistryKey, this);
}

void ZorvoResourceManager::Awake()
{
    WyShareObject::Set(kRegistryKey, this);
    dicIconBowl = BuildIconMap(arrayIconBowl, "ball icon");
    dicIconEmoticon = BuildIconMap(arrayIconEmoticon, "emoticon");
}

void ZorvoResourceManager::OnDestroy()
{
    // Only our own entry: a newer manager may have taken the key meanwhile.
    WyShareObject::Remove(kRegistryKey, this);
}

std::map<int, ZorvoSprite> ZorvoResourceManager::BuildIconMap(const std::vector<ZorvoSprite>& sprites,
                                                              std::string_view what)
{
    std::map<int, ZorvoSprite> map;
    for (const ZorvoSprite& sprite : sprites)
    {
        const auto id = ParseId(sprite.name);
        if (!id)
        {
            log::Warn("resources: {} \"{}\" is not named with a number; skipped", what,
                      Assets::Printable(sprite.name));
            continue;
        }
        // try_emplace leaves an existing entry alone. Different names can meet in one id: with "7"
        // and "007" in the array, the one that stands earlier is kept, without a message.
        map.try_emplace(*id, sprite);
    }
    return map;
}

SceneObject* ZorvoResourceManager::InstantiateNamed(std::string_view folder, std::string_view name,
                                                    const std::string& fallback, SceneObject* parent,
                                                    std::string_view what)
{
    Runtime& runtime = Runtime::Current();
    // The name is checked before it is joined to the folder, so a rejected name never becomes part
    // of a template path.
    if (Assets::IsPlainResourceName(name))
    {
        const std::string path = std::string(folder) + std::string(name);
        if (runtime.HasTemplate(path))
            return runtime.Instantiate(path, parent);
        log::Warn("resources: no {} model \"{}\"; using the default", what, Assets::Printable(name));
    }
    else
        log::Warn("resources: {} model name \"{}\" is not a plain resource name; using the default", what,
                  Assets::Printable(name));
    // Reached by both failures, a refused name and an unknown template. The fallback itself is not
    // looked up first.
    return runtime.Instantiate(fallback, parent);
}

SceneObject* ZorvoResourceManager::InstantiateDotForGuide()
{
    return Runtime::Current().Instantiate(templateDot);
}

ZorvoSprite ZorvoResourceManager::GetIconBowl(int inId) const
{
    if (const auto it = dicIconBowl.find(inId); it != dicIconBowl.end())
        return it->second;
    log::Warn("resources: no ball icon {}", inId);
    return {};
}

ZorvoSprite ZorvoResourceManager::GetIconEmoticon(int inId) const
{
    if (const auto it = dicIconEmoticon.find(inId); it != dicIconEmoticon.end())
        return it->second;
    log::Warn("resources: no emoticon {}", inId);
    return {};
}

ZorvoSprite ZorvoResourceManager::LoadSprite(std::string_view resourcePath)
{
    const auto file = Assets::Resolve(resourcePath, {".png"});
    if (!file)
    {
        log::Warn("resources: no picture {}", Assets::Printable(resourcePath));
        // Unlike LoadNamed, which returns a nameless sprite here, this keeps the name of the
        // picture asked for. Both test as false.
        return {BaseName(resourcePath), nullptr};
    }
    return FromFile(BaseName(resourcePath), *file);
}

ZorvoSprite ZorvoResourceManager::LoadNamed(std::string_view folder, std::string_view name,
                                            std::string_view what)
{
    const auto file = Assets::ResolveNamed(folder, name, {".png"}, what);
    if (!file)
        return {};
    return FromFile(std::string(name), *file);
}

ZorvoSprite ZorvoResourceManager::GetBowlIconFromResources(std::string_view iconName)
{
    return LoadNamed(spriteBowlIconPath, iconName, "ball icon");
}

ZorvoSprite ZorvoResourceManager::GetPinIconFromResources(std::string_view iconName)
{
    return LoadNamed(spritePinIconPath, iconName, "pin icon");
}

ZorvoSprite ZorvoResourceManager::GetRewardIconFromResources(std::string_view iconName)
{
    return LoadNamed(spriteRewardPath, iconName, "reward icon");
}

ZorvoSprite ZorvoResourceManager::GetLeagueIconFromResources(std::string_view iconName)
{
    return LoadNamed(spriteLeaguePath, iconName, "league icon");
}

ZorvoSprite ZorvoResourceManager::GetStageIconFromResources(std::string_view strStageID)
{
    return LoadNamed(spriteStageIconPath, strStageID, "stage icon");
}

ZorvoSprite ZorvoResourceManager::GetDefaultPicture()
{
    // The folder constant is a string_view, which has no operator+ with a literal, hence the
    // string made first.
    return LoadSprite(std::string(spriteUserInfoPath) + "DefaultPicture");
}

ZorvoSprite ZorvoResourceManager::GetAIPicture()
{
    return LoadSprite(std::string(spriteUserInfoPath) + "Pic_Ai");
}

ZorvoSprite ZorvoResourceManager::GetDefaultFlag()
{
    return LoadSprite(MyGlobals::FlagFolder + MyGlobals::DefaultCountryCode);
}

ZorvoSprite ZorvoResourceManager::GetFlagFromResources(std::string_view countryCode)
{
    ZorvoSprite flag = LoadNamed(MyGlobals::FlagFolder, countryCode, "flag");
    // The test looks at the image, so a flag file that is found but cannot be loaded also leads to
    // the default. The caller then gets the default flag's name, not the code it asked for.
    return flag ? flag : GetDefaultFlag();
}
} // namespace zorvo
