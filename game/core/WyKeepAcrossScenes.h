#pragma once
// Keeps its scene object alive across scene loads. When the game goes back to the title
// (EVENT_GO_BACK_TO_TITLE) the object is destroyed if m_bDestroyWhenGoBackToTitle is set, and
// otherwise lives for the whole run of the app. It never unregisters from the bus; the bus drops it
// once it is destroyed.

#include "engine/core/Component.h"

namespace zorvo
{
class WyKeepAcrossScenes : public Component
{
    ZORVO_CLASS(WyKeepAcrossScenes, Component)

public:
    bool m_bDestroyWhenGoBackToTitle = false; // scene data

    void EVENT_GO_BACK_TO_TITLE();

protected:
    void Awake() override;
};
} // namespace zorvo
