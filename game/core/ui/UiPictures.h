#pragma once
// The interface pictures the resource manager names, drawn in code at build time by the picture
// tool (tools/uipicgen) into the build's assets: ball and pin icons, stage and league icons,
// currencies, bags and items, the default and computer profile pictures, country flags, chat
// emoticons, the stage cards' banners, the lock and the oil patterns, the kit's frames and the lobby
// backgrounds. Names that come from the game's tables
// (balls, pins, stages, leagues, shop icons) are read from them, so every row has its picture.
// Pure functions of their names (deterministic), CPU only.

#include "engine/render/Image.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zorvo::kit
{
struct UiPicture
{
    std::string path; // resource path without extension, such as "020.texture/010.Bowl/ball_10001"
    std::function<render::Image()> make;
};

class UiPictures
{
public:
    // Folders of the pictures that are ours to place (the others are the resource manager's).
    static constexpr const char* EmoticonFolder = "020.texture/060.Emoticon/";    // named by emoticon id
    static constexpr const char* KitFolder = "020.texture/090.UI/";               // frames and backgrounds
    static constexpr const char* StageCardFolder = "020.texture/051.StageCards/"; // named by stage id
    // Emoticon ids drawn (chat ids below 10001 are emoticons).
    static std::vector<int> EmoticonIds();
    // Country codes that get a flag (the default country's among them).
    static std::vector<std::string> CountryCodes();

    // Every picture; the table-named ones from the tables under assetsRoot (the source tree's
    // assets: the ball table and the server-table fixtures). Unreadable tables are skipped.
    static std::vector<UiPicture> All(const std::filesystem::path& assetsRoot);
    // The balls' picture names (the ball table's name at level 1), in table order.
    static std::vector<std::string> BallNames(const std::filesystem::path& assetsRoot);
    // The resource folder of the ball icons (named by the ball's picture name).
    static constexpr const char* BallFolder = "020.texture/010.Bowl/";

    // The drawings, for tests and for callers that want one picture.
    static render::Image Ball(const std::string& name, int size = 192);
    static render::Image Pin(const std::string& name, int size = 192);
    static render::Image Flag(const std::string& countryCode);
    static render::Image Emoticon(int id, int size = 128);
    static render::Image DefaultPicture(int size = 256);
};
} // namespace zorvo::kit
