#pragma once
// One player card of the heads-up display: picture, flag, name, star count, running points, the
// turn mark, the turn clock (a radial gauge and the seconds, red from the hurry-up threshold on) and
// the two chat bubbles (an emoticon or a phrase, each hiding itself after 2 s). Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ZorvoResourceManager.h"

#include <string>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Image;
class Text;
} // namespace ui

class ZorvoUIPlayUser : public Component
{
    ZORVO_CLASS(ZorvoUIPlayUser, Component)

public:
    static constexpr float kChatSeconds = 2.0f;
    static constexpr int kFirstPhraseId = 10001; // chat ids below are emoticons

    Handle<ui::Image> imageTurn; // optional
    Handle<ui::Image> imageTimer, imageFlag, imagePicture;
    Handle<ui::Text> textName, textTropy, textTime, textPoint;
    Handle<SceneObject> m_objPoint;
    Handle<SceneObject> rootChatEmoticon, rootChatText;
    Handle<ui::Image> imageChatEmoticon;
    Handle<ui::Text> textChatText;

    // Turn mark and timer off, points "0", the default picture.
    void Initiaize();
    void ActivateTurn(bool isActive);
    // Shows or hides the gauge and the seconds; either way the gauge empties, the label clears, white.
    void ActivateTimer(bool isActive);
    void SetPicture(const ZorvoSprite& sprPicture);
    void SetFlag(const ZorvoSprite& sprPicture);
    // Asks for the player's picture (it comes back as a picture event), name, stars, points shown.
    void RefreshText(bool bIsMine, const std::string& inName, const std::string& inTropy);
    // inTime seconds shown, the gauge at 1 - inRatio (0..1), red from the tuning's hurry-up time on.
    void SetRemainTime(int inTime, float inRatio);
    void SetChat(int msgId);
};
} // namespace zorvo
