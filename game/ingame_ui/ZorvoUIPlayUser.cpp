/*
 * Drives one player card: its methods push values straight into the engine objects behind the
 * handles and store nothing on the card itself. Handles are tested at each use, so a missing part
 * is skipped while the rest still updates. ActivateTimer puts the clock into its starting state
 * and SetRemainTime then moves it. SetChat opens a bubble and leaves its hiding to
 * WyDeactivateObject.
 */
#include "game/ingame_ui/ZorvoUIPlayUser.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/WyDeactivateObject.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoConfig.h"
#include "game/core/ZorvoSOGameConfig.h"
#include "game/data/ZorvoTableManager.h"
#include "game/ingame_ui/PlayerPictures.h"

#include <algorithm>

namespace zorvo
{
namespace
{
const render::Color kTimeWhite(1.0f, 1.0f, 1.0f, 1.0f);
const render::Color kTimeRed(1.0f, 0.23f, 0.2f, 1.0f);

// Turns the two characters "/n" into one line break: "Good/ngame" becomes two lines, while a slash
// at the end or before another character is kept.
std::string LineBreaks(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out += '\n';
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}
} // namespace

ZORVO_CLASS_INFO(ZorvoUIPlayUser, )

void ZorvoUIPlayUser::Initiaize()
{
    ActivateTurn(false);
    ActivateTimer(false);
    if (ui::Text* t = textPoint.Get())
        t->SetText("0");
    SetPicture(ZorvoResourceManager::GetDefaultPicture());
}

void ZorvoUIPlayUser::ActivateTurn(bool isActive)
{
    if (ui::Image* mark = imageTurn.Get())
        mark->GetSceneObject().SetActive(isActive);
}

void ZorvoUIPlayUser::ActivateTimer(bool isActive)
{
    if (ui::Image* gauge = imageTimer.Get())
    {
        gauge->GetSceneObject().SetActive(isActive);
        // The gauge restarts at 0, the value SetRemainTime gives for a ratio of 1.
        gauge->SetFillAmount(0.0f);
    }
    if (ui::Text* t = textTime.Get())
    {
        t->GetSceneObject().SetActive(isActive);
        t->SetText("");
        t->SetColor(kTimeWhite);
    }
}

void ZorvoUIPlayUser::SetPicture(const ZorvoSprite& sprPicture)
{
    if (ui::Image* picture = imagePicture.Get())
        picture->SetTexture(sprPicture.image);
}

void ZorvoUIPlayUser::SetFlag(const ZorvoSprite& sprPicture)
{
    if (ui::Image* flag = imageFlag.Get())
    {
        // A flag that could not be loaded is left out rather than drawn as a blank box.
        flag->GetSceneObject().SetActive(sprPicture.image != nullptr);
        flag->SetTexture(sprPicture.image);
    }
}

void ZorvoUIPlayUser::RefreshText(bool bIsMine, const std::string& inName, const std::string& inTropy)
{
    PlayerPictures::SetPlayerPicture(bIsMine);
    if (ui::Text* t = textName.Get())
        t->SetText(inName);
    if (ui::Text* t = textTropy.Get())
        t->SetText(inTropy);
    if (SceneObject* o = m_objPoint.Get())
        o->SetActive(true);
}

void ZorvoUIPlayUser::SetRemainTime(int inTime, float inRatio)
{
    if (ui::Text* t = textTime.Get())
    {
        t->SetText(std::to_string(inTime));
        // The comparison is strict, so a time equal to the hurry-up value is already red.
        t->SetColor(inTime > ZorvoConfig::GAME().hurryupTime ? kTimeWhite : kTimeRed);
    }
    // The gauge runs opposite to the ratio: 0.25 fills it to 0.75. The clamp holds the result for
    // ratios below 0 or above 1.
    if (ui::Image* gauge = imageTimer.Get())
        gauge->SetFillAmount(std::clamp(1.0f - inRatio, 0.0f, 1.0f));
}

void ZorvoUIPlayUser::SetChat(int msgId)
{
    SceneObject* emoticon = rootChatEmoticon.Get();
    SceneObject* phrase = rootChatText.Get();
    // Both bubbles go off first, so an emoticon does not stay beside a phrase when the kind of
    // message changes.
    if (emoticon)
        emoticon->SetActive(false);
    if (phrase)
        phrase->SetActive(false);
    if (msgId < kFirstPhraseId)
    {
        if (emoticon == nullptr)
            return;
        emoticon->SetActive(true);
        WyDeactivateObject::Begin(emoticon, kChatSeconds, false);
        const auto* resources = WyShareObject::Get<ZorvoResourceManager>(ZorvoResourceManager::kRegistryKey);
        // Without the resource manager the bubble still opens, with the picture it had.
        if (ui::Image* image = imageChatEmoticon.Get(); image && resources)
            image->SetTexture(resources->GetIconEmoticon(msgId).image);
        return;
    }
    if (phrase == nullptr)
        return;
    phrase->SetActive(true);
    WyDeactivateObject::Begin(phrase, kChatSeconds, false);
    const std::string text = ZorvoTableManager::Static ? ZorvoTableManager::Static->GetString(msgId) : "";
    // An empty text leaves the bubble open with its previous wording.
    if (ui::Text* t = textChatText.Get(); t && !text.empty())
        t->SetText(LineBreaks(text));
}
} // namespace zorvo
