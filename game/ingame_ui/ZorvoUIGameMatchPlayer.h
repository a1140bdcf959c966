#pragma once
// One player card of the matching dialog: picture, flag, name, stars and stake, with a searching look
// for a rival not found yet. Optional parts may stay unset. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ZorvoResourceManager.h"

#include <cstdint>
#include <string>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Image;
class Text;
} // namespace ui

class ZorvoUIGameMatchPlayer : public Component
{
    ZORVO_CLASS(ZorvoUIGameMatchPlayer, Component)

public:
    static constexpr const char* kHiddenStars = "???";
    static constexpr const char* kUnnamed = "Guest"; // as the lobby calls a player without a name

    Handle<ui::Image> imageFlag, imagePicture;
    Handle<ui::Text> textName, textStar, textCoin;
    Handle<SceneObject> imageSearch;          // the searching animation
    Handle<SceneObject> textWaitPlayer;       // optional "waiting" label
    Handle<SceneObject> m_objRivalGrowEffect; // optional glow
    Handle<SceneObject> rootPlayer, rootStar, rootCoin;

    void SetPicture(const ZorvoSprite& sprite);
    void SetFlag(const ZorvoSprite& sprite);
    // My card while the match is searched: the blocks shown, the searching look hidden.
    void WaitingMatch();
    // The rival's card while searching: the blocks hidden, the searching look and no flag.
    void WaitingMatchRival();
    // Name, stars ("???" for the rival) and the stake grouped in threes; the rival's picture is asked for.
    void FillPlayerInfo(const std::string& inName, int64_t inStar, int64_t inCoin, bool isRival);
    void SetCoinText(int64_t coin);
    // The match is made: the blocks shown, the searching look hidden, the glow on.
    void CompleteMatch();

protected:
    void OnEnable() override;
};
} // namespace zorvo
