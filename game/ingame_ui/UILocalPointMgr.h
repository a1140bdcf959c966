#pragma once
// The success counter of the strike and spare modes: each strike (strike mode) or spare (spare mode)
// the throw-result banner reports adds one. The count lives for the whole run and is reset, with the
// mode's point object shown, each time the counter is enabled; the event-mode result screens read it.
// Listens on the bus from creation. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
namespace ui
{
class Text;
}

class UILocalPointMgr : public Component
{
    ZORVO_CLASS(UILocalPointMgr, Component)

public:
    static inline int m_iCount = 0;

    Handle<SceneObject> m_objStrikePoint, m_objSparePoint; // optional
    Handle<ui::Text> m_textCurScore;

    void EVENT_STRIKE_MODE_STRIKE_SUCCESS();
    void EVENT_SPARE_MODE_SPARE_SUCCESS();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Add();
};
} // namespace zorvo
