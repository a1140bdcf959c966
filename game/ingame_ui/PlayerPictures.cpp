#include "game/ingame_ui/PlayerPictures.h"

#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
void PlayerPictures::SetPlayerPicture(bool bIsMine)
{
    if (setPlayerPicture)
    {
        setPlayerPicture(bIsMine);
        return;
    }
    const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    const bool computerRival =
        MyGlobals::IsQemTutorial() || (lane && lane->modeGame == ZorvoLaneMaster::Mode::SINGLE);
    if (bIsMine)
        WyEventListener::Broadcast(kPlayerEvent, {ZorvoResourceManager::GetDefaultPicture()});
    else
        WyEventListener::Broadcast(kRivalEvent, {computerRival ? ZorvoResourceManager::GetAIPicture()
                                                               : ZorvoResourceManager::GetDefaultPicture()});
}

ZorvoSprite PlayerPictures::GetPlayerFlag(bool bIsMine)
{
    if (getPlayerFlag)
        return getPlayerFlag(bIsMine);
    if (ZorvoNetData::Static == nullptr)
        return ZorvoResourceManager::GetDefaultFlag();
    const std::string& country =
        bIsMine ? ZorvoNetData::PROFILE().country : ZorvoNetData::PROFILE_RIVAL().country;
    return country.empty() ? ZorvoResourceManager::GetDefaultFlag()
                           : ZorvoResourceManager::GetFlagFromResources(country);
}
} // namespace zorvo
