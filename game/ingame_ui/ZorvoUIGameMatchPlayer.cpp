/*
 * Puts a player card into one of its looks by switching scene objects on and off and writing its
 * texts. OnEnable sets a neutral base, then WaitingMatch or WaitingMatchRival picks the look
 * during the search, and CompleteMatch ends it. FillPlayerInfo, SetPicture and SetFlag write
 * content and leave the blocks' visibility alone, so a found rival needs both the filling and
 * CompleteMatch. Nothing is remembered between calls except what the widgets themselves hold.
 */
#include "game/ingame_ui/ZorvoUIGameMatchPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ZorvoGlobal.h"
#include "game/ingame_ui/PlayerPictures.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIGameMatchPlayer, )

namespace
{
// An unset or dead handle is skipped, so callers need no check for optional parts.
void SetOn(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
} // namespace

void ZorvoUIGameMatchPlayer::OnEnable()
{
    // Runs at each enable, so a card shown again loses the earlier glow, picture and flag; these
    // have to be set after enabling.
    SetOn(m_objRivalGrowEffect, false);
    SetPicture(ZorvoResourceManager::GetDefaultPicture());
    if (ui::Image* flag = imageFlag.Get())
        flag->GetSceneObject().SetActive(false);
}

void ZorvoUIGameMatchPlayer::SetPicture(const ZorvoSprite& sprite)
{
    if (ui::Image* picture = imagePicture.Get())
        picture->SetTexture(sprite.image);
}

void ZorvoUIGameMatchPlayer::SetFlag(const ZorvoSprite& sprite)
{
    if (ui::Image* flag = imageFlag.Get())
    {
        // A flag that could not be loaded is left out rather than drawn as a blank box.
        flag->GetSceneObject().SetActive(sprite.image != nullptr);
        flag->SetTexture(sprite.image);
    }
}

void ZorvoUIGameMatchPlayer::WaitingMatch()
{
    SetOn(rootPlayer, true);
    SetOn(rootStar, true);
    SetOn(rootCoin, true);
    SetOn(imageSearch, false);
    SetOn(textWaitPlayer, false);
}

void ZorvoUIGameMatchPlayer::WaitingMatchRival()
{
    SetOn(rootPlayer, false);
    SetOn(rootStar, false);
    SetOn(rootCoin, false);
    SetOn(imageSearch, true);
    SetOn(textWaitPlayer, true);
    if (ui::Image* flag = imageFlag.Get())
        flag->GetSceneObject().SetActive(false);
}

void ZorvoUIGameMatchPlayer::FillPlayerInfo(const std::string& inName, int64_t inStar, int64_t inCoin,
                                            bool isRival)
{
    if (ui::Text* t = textName.Get())
        t->SetText(inName.empty() ? std::string(kUnnamed) : inName); // a new account has no name yet
    // For the rival inStar goes unused, while the stake below is written for both sides.
    if (ui::Text* t = textStar.Get())
        t->SetText(isRival ? std::string(kHiddenStars) : ZorvoGlobal::SeperateText3UnitByComma(inStar));
    SetCoinText(inCoin);
    if (isRival)
        PlayerPictures::SetPlayerPicture(false);
}

void ZorvoUIGameMatchPlayer::SetCoinText(int64_t coin)
{
    if (ui::Text* t = textCoin.Get())
        t->SetText(ZorvoGlobal::SeperateText3UnitByComma(coin));
}

void ZorvoUIGameMatchPlayer::CompleteMatch()
{
    SetOn(rootPlayer, true);
    SetOn(rootStar, true);
    SetOn(rootCoin, true);
    SetOn(imageSearch, false);
    SetOn(textWaitPlayer, false);
    SetOn(m_objRivalGrowEffect, true);
}
} // namespace zorvo
