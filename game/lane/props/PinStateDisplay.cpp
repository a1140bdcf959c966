/*
 * Shows, hides and queries pin marks through one bounds-checked lookup, and puts out a throw's
 * dead pins one at a time.
 */
#include "game/lane/props/PinStateDisplay.h"

#include "engine/core/SceneObject.h"

namespace zorvo::pin_display
{
namespace
{
SceneObject* MarkAt(const Marks& marks, int index)
{
    if (index < 0 || index >= static_cast<int>(marks.size()))
        return nullptr;
    return marks[static_cast<size_t>(index)].Get();
}
} // namespace

void Show(const Marks& marks, int index, bool on)
{
    if (SceneObject* mark = MarkAt(marks, index))
        mark->SetActive(on);
}

void ShowAll(const Marks& marks, bool on)
{
    for (int i = 0; i < static_cast<int>(marks.size()); ++i)
        Show(marks, i, on);
}

bool IsShown(const Marks& marks, int pinNo)
{
    const SceneObject* mark = MarkAt(marks, pinNo - 1);
    return mark != nullptr && mark->ActiveSelf();
}

// pins is taken by value because the routine outlives the call; marks and alsoOut are only
// referred to.
Routine PutOutDeadPins(const Marks& marks, std::vector<int> pins, float step, const Marks* alsoOut)
{
    for (const int pinNo : pins)
    {
        // A pin listed twice is skipped the second time, as its mark is out by then.
        if (!IsShown(marks, pinNo))
            continue;
        Show(marks, pinNo - 1, false);
        if (alsoOut != nullptr)
            Show(*alsoOut, pinNo - 1, false);
        co_await WaitSeconds{step};
    }
}
} // namespace zorvo::pin_display
