// Writes the interface pictures (kit::UiPictures::All) as PNGs under the build's assets folder, so
// the game and its screens load icons, flags, emoticons, frames and backgrounds by path.
//   zorvo_uipicgen <source assets dir> <build assets dir>
// Reads the tables in the source assets for the names; writes <build>/<path>.png for each picture
// and a list of them (020.texture/ui-pictures.txt, the build's stamp). Exit 0 on success, 1 when a
// file cannot be written.

#include "game/core/ui/UiPictures.h"
#include "game/lane/BallLooks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zorvo_uipicgen <source assets dir> <build assets dir>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out(argv[2]);
    std::string list;
    std::vector<zorvo::kit::UiPicture> pictures = zorvo::kit::UiPictures::All(argv[1]);
    // A ball's icon is rendered from the shell the lane's ball wears, so the card shows that ball.
    const std::string ballFolder = zorvo::kit::UiPictures::BallFolder;
    for (zorvo::kit::UiPicture& picture : pictures)
        if (picture.path.starts_with(ballFolder))
        {
            const std::string name = picture.path.substr(ballFolder.size());
            picture.make = [name] { return zorvo::BallLooks::Icon(name, 192); };
        }
    for (const zorvo::kit::UiPicture& picture : pictures)
    {
        const fs::path file = out / (picture.path + ".png");
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        if (error || !picture.make().SavePng(file.string()))
        {
            std::fprintf(stderr, "zorvo_uipicgen: cannot write %s\n", file.c_str());
            return 1;
        }
        list += picture.path + "\n";
    }
    std::ofstream(out / "020.texture" / "ui-pictures.txt") << list;
    return 0;
}
