/*
 * Lists the player's bowls in a set of slots on a panel that slides between two anchored
 * positions. Refresh empties the slots, fills them from the profile's inventory and marks the bowl
 * in use; it runs whenever the component is enabled. Pressing a slot only broadcasts
 * EVENT_CHANGE_BOWL with the slot's id and alters nothing here. Open and Close share m_slide, so a
 * new slide replaces the running one.
 */
#include "game/ingame_ui/ZorvoUIPlayInvenChange.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/UIBowlChangeBtn.h"
#include "game/match/ZorvoLaneMaster.h"

#include <algorithm>
#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIPlayInvenBowlSlot, )
ZORVO_CLASS_INFO(ZorvoUIPlayInvenChange, )

void ZorvoUIPlayInvenBowlSlot::Clear()
{
    // An id of -1 and an inactive object together make a slot free; Refresh looks at both.
    id = -1;
    GetSceneObject().SetActive(false);
}

void ZorvoUIPlayInvenBowlSlot::Fill(int iBowlID, int remainToUnlock)
{
    id = iBowlID;
    // Off for each fill; Refresh turns on the mark of the current bowl afterwards.
    if (SceneObject* mark = rootEquip.Get())
        mark->SetActive(false);
    GetSceneObject().SetActive(true);
    if (ui::Image* icon = imageIcon.Get())
        icon->SetTexture(UIBowlChangeBtn::BallIcon(iBowlID).image);
    // A count above zero locks the slot: 3 shows the lock with "3" and blocks the button, 0 leaves
    // it selectable.
    const bool locked = remainToUnlock > 0;
    if (SceneObject* lock = rootUnlock.Get())
        lock->SetActive(locked);
    if (locked)
        if (ui::Text* t = textLockNumber.Get())
            t->SetText(std::to_string(remainToUnlock));
    if (ui::Button* b = buttonSelect.Get())
        b->SetInteractable(!locked);
}

void ZorvoUIPlayInvenBowlSlot::OnClick_Select()
{
    WyEventListener::Broadcast("EVENT_CHANGE_BOWL", {id});
}

void ZorvoUIPlayInvenChange::Activate(bool bActivate)
{
    GetSceneObject().SetActive(bActivate);
}

void ZorvoUIPlayInvenChange::OnEnable()
{
    // A slide still under way would move the panel off the closed place set next.
    StopRoutine(m_slide);
    if (SceneObject* r = root.Get())
        ui::RectOf(*r).SetAnchoredPosition(positontweenClose);
    if (ui::Button* b = buttonOpen.Get())
        b->SetInteractable(true);
    if (SceneObject* o = rootOpenButton.Get())
        o->SetActive(true);
    Refresh();
}

void ZorvoUIPlayInvenChange::Refresh()
{
    if (ZorvoNetData::Static == nullptr)
        return;
    const netdata::InventoryBowl& inven = ZorvoNetData::PROFILE().invenBowl;
    const ZorvoLaneMaster* lane = hud::Lane();
    // With no lane the bowl of the first ball is taken as current.
    const int current = inven.GetBowlID(lane ? lane->CurSequence() : eBALL_SEQUENCE::FIRST);
    if (ui::Image* icon = imageBowlIcon.Get())
        icon->SetTexture(UIBowlChangeBtn::BallIcon(current).image);
    // All slots are emptied before any is filled, because the search below takes an inactive slot
    // as free and an old id would pass for a bowl already listed.
    for (const Handle<ZorvoUIPlayInvenBowlSlot>& h : listSlot)
        if (ZorvoUIPlayInvenBowlSlot* slot = h.Get())
            slot->Clear();
    for (const netdata::Bowl& bowl : inven.GetBowlList())
    {
        const auto holds = [&](const Handle<ZorvoUIPlayInvenBowlSlot>& h)
        { return h.Get() != nullptr && h.Get()->id == bowl.m_iBowlId; };
        // A bowl that already has a slot is skipped, so ids 5, 7, 5 fill two slots.
        if (std::any_of(listSlot.begin(), listSlot.end(), holds))
            continue;
        const auto free = [](const Handle<ZorvoUIPlayInvenBowlSlot>& h)
        { return h.Get() != nullptr && !h.Get()->GetSceneObject().ActiveSelf(); };
        auto it = std::find_if(listSlot.begin(), listSlot.end(), free);
        if (it == listSlot.end())
            break; // more balls than slots: the rest are not shown
        it->Get()->Fill(bowl.m_iBowlId, bowl.remainToUnlock);
    }
    // Runs after the filling, since Fill clears the mark. If the current bowl found no slot, none
    // is marked.
    for (const Handle<ZorvoUIPlayInvenBowlSlot>& h : listSlot)
        if (ZorvoUIPlayInvenBowlSlot* slot = h.Get(); slot && slot->id == current)
            if (SceneObject* mark = slot->rootEquip.Get())
                mark->SetActive(true);
}

void ZorvoUIPlayInvenChange::Open()
{
    StopRoutine(m_slide);
    m_slide = StartRoutine(Slide(positontweenOpen), "Slide");
    if (SceneObject* o = rootOpenButton.Get())
        o->SetActive(false);
    if (ui::Button* b = buttonOpen.Get())
        b->SetInteractable(false);
}

void ZorvoUIPlayInvenChange::Close()
{
    StopRoutine(m_slide);
    m_slide = StartRoutine(Slide(positontweenClose), "Slide");
    if (ui::Button* b = buttonOpen.Get())
        b->SetInteractable(true);
    if (SceneObject* o = rootOpenButton.Get())
        o->SetActive(true);
}

// The target is passed by value so that the routine keeps its own copy across ticks. It starts
// from the panel's present place, so a reversed slide does not jump but still takes the full
// kSlideSeconds.
Routine ZorvoUIPlayInvenChange::Slide(glm::vec2 to)
{
    SceneObject* r = root.Get();
    if (r == nullptr)
        co_return;
    ui::RectTransform& rect = ui::RectOf(*r);
    const glm::vec2 from = rect.GetAnchoredPosition();
    for (float t = 0.0f; t < kSlideSeconds;)
    {
        co_await NextTick{};
        t += Runtime::Current().GetClock().DeltaTime();
        // Capped at 1 so a long last frame lands on the target instead of passing it.
        rect.SetAnchoredPosition(from + (to - from) * std::min(1.0f, t / kSlideSeconds));
    }
}
} // namespace zorvo
