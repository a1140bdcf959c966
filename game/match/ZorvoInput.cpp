/*
 * Turns the touch state of one frame into three flags and a set of positions; the flags are
 * cleared at each sample, while a position stays until a phase overwrites it.
 */
#include "game/match/ZorvoInput.h"

#include "engine/input/Input.h"

namespace zorvo
{
void ZorvoInput::ClearInput()
{
    onPressed = onClicked = onReleased = false;
    clickPosition = movePosition = movePositionPrev = releasePosition = positionDelta = glm::vec3(0.0f);
}

void ZorvoInput::UpdateInput()
{
    UpdateInput(input::Input::Current());
}

void ZorvoInput::UpdateInput(const input::Input* source)
{
    onPressed = onClicked = onReleased = false;
    if (source != nullptr && source->GetTouchCount() == 1)
    {
        const input::Touch& touch = source->GetTouch(0);
        const glm::vec3 position(touch.position.x, touch.position.y, 0.0f);
        switch (touch.phase)
        {
        case input::TouchPhase::Began:
            onPressed = onClicked = true;
            clickPosition = movePosition = position;
            break;
        case input::TouchPhase::Moved:
            onPressed = true;
            movePosition = position;
            positionDelta = glm::vec3(touch.deltaPosition.x, touch.deltaPosition.y, 0.0f);
            break;
        // movePosition and the delta keep the values of the last move, so both can still be read
        // on release.
        case input::TouchPhase::Ended:
            onReleased = true;
            releasePosition = position;
            break;
        // A finger that rests reports no press; only the delta is cleared.
        default:
            positionDelta = glm::vec3(0.0f);
            break;
        }
    }
    else
        positionDelta = glm::vec3(0.0f);
    movePositionPrev = movePosition;
}
} // namespace zorvo
