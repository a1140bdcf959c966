/*
 * Each showing first hides all the art and then switches on the piece that fits the mode and
 * frame, so nothing remains from the frame before. Only the normal mode reaches the choice between
 * digit and final art.
 */
#include "game/ingame_ui/ZorvoUIPlayTextFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ingame_ui/HudSupport.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIPlayTextFrame, )

void ZorvoUIPlayTextFrame::Activate(bool isActive, int inFrame, eFRAME_MODE eGameMode)
{
    if (SceneObject* r = root.Get())
        r->SetActive(isActive);
    if (!isActive)
        return;
    for (const Handle<SceneObject>* part :
         {&root0_9, &root10, &m_objDrawMatchFrameOne, &m_objDrawMatchFrameSinceOne, &m_objStrikeModeStart})
        if (SceneObject* o = part->Get())
            o->SetActive(false);
    const auto show = [](const Handle<SceneObject>& h)
    {
        if (SceneObject* o = h.Get())
            o->SetActive(true);
    };
    switch (eGameMode)
    {
    case eFRAME_MODE::STRIKE:
    case eFRAME_MODE::SPARE:
        // Later frames of these modes show the root without any art.
        if (inFrame == 1)
            show(m_objStrikeModeStart);
        return;
    case eFRAME_MODE::DEATH_MATCH:
        show(inFrame == 1 ? m_objDrawMatchFrameOne : m_objDrawMatchFrameSinceOne);
        return;
    case eFRAME_MODE::NORMAL:
        break;
    }
    // The digit list must not be empty below, where back() is taken.
    if (inFrame < 1 || arrayDigit.empty())
        return;
    // The final-frame art belongs to the game's last frame: a longer game (the practice game runs
    // 1000 frames) shows its 10th, 11th.. frame as a number. No lane known: frames above 9 are final.
    const int total = hud::TotalFrame();
    // With 10 frames in all, frame 10 is final; with 1000, frame 10 is written as a number.
    const bool final = inFrame > 9 && (total <= 0 || inFrame >= total);
    if (!final)
    {
        show(root0_9);
        // Frame 3 takes entry 2; a frame without a caption is written out, which keeps the index
        // in range.
        if (ui::Text* t = imageDigit0_9.Get())
            t->SetText(inFrame <= static_cast<int>(arrayDigit.size()) && inFrame <= 9
                           ? arrayDigit[static_cast<size_t>(inFrame - 1)]
                           : std::to_string(inFrame));
    }
    else
    {
        show(root10);
        if (ui::Text* t = imageDigit10.Get())
            t->SetText(arrayDigit.back());
    }
}
} // namespace zorvo
