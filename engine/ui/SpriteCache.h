#pragma once
// Where the UI's sprite paths find their pictures: a cache in front of the assets, plus pictures
// handed in by name (made in code, or decoded from memory such as a downloaded profile picture).
// A sprite path is a resource path without extension ("020.texture/010.Bowl/ball_10001"); it is
// looked up among the added pictures first, then as a PNG or JPEG file through the assets' safe
// resolver. A path that finds nothing is remembered as missing (one log line, no file search each
// frame) until Clear. Hook it into drawing with UiSystem::SetSpriteResolver(cache.Resolver()).
// Main thread only; the cache must outlive the resolver's use.

#include "engine/ui/UiDrawContext.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zorvo::render
{
class Image;
}

namespace zorvo::ui
{
class SpriteCache
{
public:
    // The picture for a sprite path, or null.
    std::shared_ptr<const render::Image> Find(const std::string& path);
    // Serves picture under name until removed (replaces an earlier one of that name).
    void Add(std::string name, std::shared_ptr<const render::Image> picture);
    void Remove(const std::string& name);
    // Forgets the loaded and the missing files (the added pictures stay).
    void Clear();
    size_t LoadedCount() const { return m_loaded.size(); }

    SpriteResolver Resolver();

private:
    std::unordered_map<std::string, std::shared_ptr<const render::Image>> m_added;
    std::unordered_map<std::string, std::shared_ptr<const render::Image>> m_loaded; // null: missing
};
} // namespace zorvo::ui
