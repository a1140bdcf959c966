#pragma once
// Two HUD buttons whose showing follows the game. OnOffOilzoneButton shows or hides the oil-zone
// button on EVENT_ONOFF_OILZONE_BUTTON (the lane master: on in the local turn of a 1-vs-1 and in
// the single-player modes, off in the rival's turn). OnOffStraightBallButton shows its button each
// time it is enabled unless the game is a 1-vs-1 or a death match. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;

class OnOffOilzoneButton : public Component
{
    ZORVO_CLASS(OnOffOilzoneButton, Component)

public:
    Handle<SceneObject> m_objButton_Oilzone;

    void EVENT_ONOFF_OILZONE_BUTTON(bool bActivate);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

class OnOffStraightBallButton : public Component
{
    ZORVO_CLASS(OnOffStraightBallButton, Component)

public:
    Handle<SceneObject> m_objButton;

protected:
    void OnEnable() override;
};
} // namespace zorvo
