#pragma once
// The tab switcher of the options popup: three parallel arrays, per tab its selected look, its
// selectable look and its content. TabChangeContent(i) shows tab i's selected look and content and
// every other tab's selectable look; it does nothing unless the arrays have one length and i is
// below it. Tab 0 when the component starts. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace zorvo
{
class Popup_OptionSupport : public Component
{
    ZORVO_CLASS(Popup_OptionSupport, Component)

public:
    std::vector<Handle<SceneObject>> m_arrSelected;
    std::vector<Handle<SceneObject>> m_arrSelectable;
    std::vector<Handle<SceneObject>> m_arrDetail;

    void TabChangeContent(int selectIdx);

protected:
    void Start() override;
};
} // namespace zorvo
