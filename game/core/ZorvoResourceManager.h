#pragma once
// Loads the packaged models and icons by resource path: ball and pin models (object templates), the
// trajectory-preview dot, and the icon sprites of balls, pins, rewards, leagues, stages, flags and
// profile pictures. Registered in the shared-object registry under "RES_MANAGER" while it exists.
//
// Names that come from outside (the server's ball and pin tables, a peer's country code, icon names
// of server records) are used only when they are plain resource names that resolve inside the assets
// root; otherwise the default resource is used and a diagnostic logged. Icon lookups by id use the
// maps built from the scene's sprite arrays; a sprite whose name is not a decimal number is skipped.
//
// Main thread only.

#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
namespace render
{
class Image;
}
class SceneObject;

// A picture by resource name. `image` is null when the picture could not be loaded: show nothing.
struct ZorvoSprite
{
    std::string name;
    std::shared_ptr<const render::Image> image;
    explicit operator bool() const { return image != nullptr; }
};

class ZorvoResourceManager : public Component
{
    ZORVO_CLASS(ZorvoResourceManager, Component)

public:
    static constexpr std::string_view kRegistryKey = "RES_MANAGER";

    static constexpr std::string_view templateBowlPath = "010.prefabs/030.bowl/";
    static constexpr std::string_view spriteBowlIconPath = "020.texture/010.Bowl/";
    static constexpr std::string_view templatePinPath = "010.prefabs/040.pin/";
    static constexpr std::string_view spritePinIconPath = "020.texture/040.Pin/";
    static constexpr std::string_view spriteStageIconPath = "020.texture/050.StageIcons/";
    static constexpr std::string_view spriteRewardPath = "020.texture/100.Reward/";
    static constexpr std::string_view spriteUserInfoPath = "020.texture/000.UserInfo/";
    static constexpr std::string_view spriteLeaguePath = "020.texture/020.League/";

    // Template resource paths (scene data). The ball and pin templates are the defaults used when a
    // table names no usable model.
    std::string templatePin = "010.prefabs/040.pin/pin_30001";
    std::string templateBall = "010.prefabs/030.bowl/ball_10001";
    std::string templateDot = "010.prefabs/050.guide/dot";

    // Icon sprites named with their ids in decimal (scene data), and the maps built from them.
    std::vector<ZorvoSprite> arrayIconBowl;
    std::map<int, ZorvoSprite> dicIconBowl;
    std::vector<ZorvoSprite> arrayIconEmoticon;
    std::map<int, ZorvoSprite> dicIconEmoticon;

    ~ZorvoResourceManager() override;

    // A copy of the ball's model (the ball table's name of the ball at level 1) under transParent,
    // or at the top of the scene when null. The default ball when the name is unusable or unknown;
    // null only when even that template is missing.
    SceneObject* InstantiateBall(int id, SceneObject* transParent);
    // A copy of the pin skin's model (the pin table's icon name) at the top of the scene.
    SceneObject* InstantiatePin(int iPinID);
    // (InstantiateBall and InstantiatePin read the data model's tables and are defined in
    // game/data/ZorvoResourceManagerNetData.cpp.)
    SceneObject* InstantiateDotForGuide();

    // The sprite of that id (an empty sprite, logged, when the map has none).
    ZorvoSprite GetIconBowl(int inId) const;
    ZorvoSprite GetIconEmoticon(int inId) const;

    // The sprite at the folder constant + name; an empty sprite when the name is unusable or missing.
    static ZorvoSprite GetBowlIconFromResources(std::string_view iconName);
    static ZorvoSprite GetPinIconFromResources(std::string_view iconName);
    static ZorvoSprite GetRewardIconFromResources(std::string_view iconName);
    static ZorvoSprite GetLeagueIconFromResources(std::string_view iconName);
    static ZorvoSprite GetStageIconFromResources(std::string_view strStageID);
    static ZorvoSprite GetDefaultPicture();
    static ZorvoSprite GetAIPicture();
    static ZorvoSprite GetDefaultFlag();
    // The flag of a country code (a peer's, from outside); the default flag when unusable or missing.
    static ZorvoSprite GetFlagFromResources(std::string_view countryCode);

    // A sprite from a resource path the game chose itself; empty when missing. Pictures are cached.
    static ZorvoSprite LoadSprite(std::string_view resourcePath);

    // Builds a map from sprites named with decimal ids: the first of an id wins; a sprite whose name
    // is not a number is skipped with a diagnostic.
    static std::map<int, ZorvoSprite> BuildIconMap(const std::vector<ZorvoSprite>& sprites,
                                                   std::string_view what);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static ZorvoSprite LoadNamed(std::string_view folder, std::string_view name, std::string_view what);
    SceneObject* InstantiateNamed(std::string_view folder, std::string_view name, const std::string& fallback,
                                  SceneObject* parent, std::string_view what);
};
} // namespace zorvo
