#pragma once
// The end-of-game banner: win, lose or draw with both players' pictures, flags and names, and both
// totals counting up from 0 over 1 s (taken from the data model's scoreMine and scoreRival when the
// count starts). It appears for 4 s. A draw of a 1-vs-1 game, once the player is past the tutorial
// ("TutorialStep" 2 or more), shows the loading art of the death match and asks for it
// (EVENT_DEATH_MATCH_SCENE_LOAD_START) as soon as the server has announced the next game (the lane's
// IsDeathMatchMode), from one frame on while the banner stands; a draw with no next game, or of a
// game against the computer, starts none. Listens on the bus from creation. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
class SceneObject;
class UIAppearCtrl;
namespace ui
{
class Image;
class Text;
} // namespace ui

class ZorvoUIPlayTextGameResult : public Component
{
    ZORVO_CLASS(ZorvoUIPlayTextGameResult, Component)

public:
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kCountSeconds = 1.0f;

    Handle<SceneObject> root;
    Handle<SceneObject> imageYou, imageWin, imageLose, imageDraw;
    Handle<ui::Text> m_textNameLocal, m_textPointLocal, m_textNameRival, m_textPointRival;
    Handle<ui::Image> m_imgPictureMine, m_imgPictureRival, m_imgFlagMine, m_imgFlagRival;
    Handle<SceneObject> m_objLoadDraw;
    Handle<UIAppearCtrl> m_scriptAppear; // the banner's own appear control

    void Activate(bool isActive, ZorvoLaneMaster::GameResult inResult);

    void EVENT_UI_PLAY_INIT(ZorvoLaneMaster::Mode inMode);
    void EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite);
    void EVENT_UI_SET_RIVAL_PICTURE(const ZorvoSprite& sprite);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine CountUp();
    Routine StartDeathMatch();
};
} // namespace zorvo
