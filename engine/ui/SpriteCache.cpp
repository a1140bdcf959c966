/*
 * Answers lookups from two maps, one filled by callers and one filled by Find itself from files.
 * The added map is tested first, so an added picture hides a file of the same name until it is
 * removed.
 */
#include "engine/ui/SpriteCache.h"

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/Image.h"

namespace zorvo::ui
{
std::shared_ptr<const render::Image> SpriteCache::Find(const std::string& path)
{
    if (path.empty())
        return nullptr;
    if (const auto it = m_added.find(path); it != m_added.end())
        return it->second;
    if (const auto it = m_loaded.find(path); it != m_loaded.end())
        return it->second;
    std::shared_ptr<const render::Image> picture;
    if (platform::Assets::IsSafeRelativePath(path))
        if (const auto file = platform::Assets::Resolve(path, {".png", ".jpg", ".jpeg"}))
            if (auto image = render::Image::Load(file->string()))
                picture = std::make_shared<const render::Image>(std::move(*image));
    if (!picture)
        log::Warn("ui: no picture for sprite {}", platform::Assets::Printable(path));
    // Null is stored as well: the lookup above tests for the entry, not for a picture. Missing
    // paths therefore count in LoadedCount too.
    m_loaded.emplace(path, picture);
    return picture;
}

void SpriteCache::Add(std::string name, std::shared_ptr<const render::Image> picture)
{
    m_added[std::move(name)] = std::move(picture);
}

void SpriteCache::Remove(const std::string& name)
{
    m_added.erase(name);
}

void SpriteCache::Clear()
{
    m_loaded.clear();
}

SpriteResolver SpriteCache::Resolver()
{
    // Captures this rather than the maps, so a resolver made early still sees pictures added
    // later.
    return [this](const std::string& path) { return Find(path); };
}
} // namespace zorvo::ui
