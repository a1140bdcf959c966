/*
 * Slides a panel in and out with one position tween, and settles its two buttons by a delayed
 * routine for each direction. Awake keeps the tween's end points and wires the buttons; Open and
 * Close then aim the tween through Slide and start the matching routine. m_bOpen flips as a slide
 * begins, so it tells the direction of travel, not arrival. Starting either direction stops the
 * other's pending routine, so one end state wins.
 */
#include "game/ingame_ui/ZorvoUIPlayChat.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Button.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/core/ui/UiPictures.h"

#include <string>

namespace zorvo
{
namespace
{
void SetShown(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

void SetButtonShown(const Handle<ui::Button>& h, bool on)
{
    if (ui::Button* b = h.Get())
        b->GetSceneObject().SetActive(on);
}

void SetButtonInteractable(const Handle<ui::Button>& h, bool on)
{
    if (ui::Button* b = h.Get())
        b->SetInteractable(on);
}
} // namespace

// Raiser: the lane master when a roll starts, and the chat buttons after sending.
ZORVO_CLASS_INFO(ZorvoUIPlayChat, ZORVO_HANDLER(EVENT_CLOSE_CHAT_BOX))

void ZorvoUIPlayChat::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    if (tween::TweenPosition* t = tweenPosition.Get())
    {
        // Copied before any slide, because Slide overwrites the tween's own from and to;
        // afterwards these members are the only record of the two places.
        positionActive = t->to;
        positionDeactive = t->from;
        t->duration = constTweenDuration;
    }
    // The listeners hold a handle instead of this and test it on each press.
    Handle<ZorvoUIPlayChat> self(this);
    if (ui::Button* open = buttonChatOpen.Get())
        open->onClick.AddListener(
            [self]
            {
                if (ZorvoUIPlayChat* chat = self.Get())
                    chat->Open();
            });
    if (ui::Button* close = buttonChatClose.Get())
        close->onClick.AddListener(
            [self]
            {
                if (ZorvoUIPlayChat* chat = self.Get())
                    chat->Close();
            });
}

void ZorvoUIPlayChat::OnEnable()
{
    auto* resources = WyShareObject::Get<ZorvoResourceManager>(ZorvoResourceManager::kRegistryKey);
    // A map filled earlier ends the work here, which also keeps arrayIconEmoticon from receiving
    // the same pictures twice.
    if (resources == nullptr || !resources->dicIconEmoticon.empty())
        return;
    for (const int id : kit::UiPictures::EmoticonIds())
        if (ZorvoSprite sprite =
                ZorvoResourceManager::LoadSprite(kit::UiPictures::EmoticonFolder + std::to_string(id)))
        {
            sprite.name = std::to_string(id);
            resources->arrayIconEmoticon.push_back(sprite);
        }
    resources->dicIconEmoticon = ZorvoResourceManager::BuildIconMap(resources->arrayIconEmoticon, "emoticon");
}

void ZorvoUIPlayChat::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoUIPlayChat::Slide(const glm::vec3& to)
{
    tween::TweenPosition* t = tweenPosition.Get();
    if (t == nullptr)
        return;
    // From wherever the panel stands now, so a slide reversed half-way does not jump.
    t->from = t->GetSceneObject().GetTransform().GetLocalPosition();
    t->to = to;
    t->duration = constTweenDuration;
    t->style = tween::TweenStyle::Once;
    t->SetEnabled(false);
    t->ResetToBeginning();
    t->PlayForward();
}

void ZorvoUIPlayChat::Open()
{
    m_bOpen = true;
    // A pending EndofDeactivate must not survive: with a Close 0.1 s earlier it would hide the
    // panel 0.175 s into this slide.
    StopAllRoutines();
    SetShown(rootChat, true);
    Slide(positionActive);
    SetButtonShown(buttonChatOpen, false);
    SetButtonInteractable(buttonChatClose, false);
    StartRoutine(EndofActivate(), "EndofActivate");
}

void ZorvoUIPlayChat::Close()
{
    const SceneObject* root = rootChat.Get();
    // Both tests are needed: during a slide out m_bOpen is already false but the panel is still
    // shown, so another Close restarts the slide and its delay.
    if (!m_bOpen && (root == nullptr || !root->ActiveSelf()))
        return; // already closed: the open button stays as it is
    m_bOpen = false;
    StopAllRoutines();
    Slide(positionDeactive);
    SetButtonInteractable(buttonChatClose, false);
    StartRoutine(EndofDeactivate(), "EndofDeactivate");
}

void ZorvoUIPlayChat::EVENT_CLOSE_CHAT_BOX()
{
    Close();
}

Routine ZorvoUIPlayChat::EndofActivate()
{
    // 0.275 s against a slide of 0.25 s leaves 0.025 s for the tween to finish first.
    co_await WaitSeconds{kButtonDelay};
    SetButtonInteractable(buttonChatClose, true);
}

Routine ZorvoUIPlayChat::EndofDeactivate()
{
    co_await WaitSeconds{kButtonDelay};
    // Hidden only after the delay, otherwise the panel would vanish before its slide could be
    // seen.
    SetShown(rootChat, false);
    SetButtonShown(buttonChatOpen, true);
}
} // namespace zorvo
