// Writes the lane's generated pictures (LanePictures::LookPictures) as raw pictures (Image::SaveRaw:
// nothing to decode at launch) under an assets folder, at build time, so the game loads them by
// path instead of making them at every launch.
//   zorvo_picturegen <assets dir> [<source assets dir>]
// Writes <dir>/<folder>/<name>.rgba for each picture, and with the source assets a shell for every
// ball of the ball table (BallLooks.h), and a list of them (pictures.txt, the build's stamp). Exit 0
// on success, 1 when a file cannot be written.

#include "game/core/ui/UiPictures.h"
#include "game/lane/BallLooks.h"
#include "game/lane/LanePictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    using namespace zorvo;
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: zorvo_picturegen <assets dir> [<source assets dir>]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(argv[1]) / std::string(zorvo::LanePictures::Folder);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "zorvo_picturegen: cannot make %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    std::string list;
    const auto write = [&](const std::string& name, render::Image image)
    {
        const fs::path file = folder / (name + ".rgba");
        if (image.sampling.mipmaps)
            image.GenerateMipLevels();
        if (!image.SaveRaw(file.string()))
        {
            std::fprintf(stderr, "zorvo_picturegen: cannot write %s\n", file.c_str());
            return false;
        }
        list += name + "\n";
        return true;
    };
    for (const auto& picture : zorvo::LanePictures::LookPictures())
    {
        render::Image image = picture.make();
        image.sampling = picture.sampling;
        if (!write(std::string(picture.name), std::move(image)))
            return 1;
    }
    if (argc == 3)
        for (const std::string& ball : kit::UiPictures::BallNames(argv[2]))
            if (!write(BallLooks::ShellName(ball), BallLooks::Shell(ball)))
                return 1;
    std::ofstream(folder / "pictures.txt") << list;
    return 0;
}
