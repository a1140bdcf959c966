#pragma once
// Base of the large full-screen dialogs (game result, matching, training result). A dialog counts as
// shown while its `root` object is active; the dialog queue (ZorvoUIDialogManager) takes a root that has
// gone inactive as closed.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_ENUM(ZorvoUIDialogBase_Type, GAME_RESULT, MATCHING, TRAIN_RESULT, END)

class ZorvoUIDialogBase : public Component
{
    ZORVO_CLASS(ZorvoUIDialogBase, Component)

public:
    using Type = ZorvoUIDialogBase_Type;

    Type typeDialog = Type::END; // set in the scene
    Handle<SceneObject> root;    // the visible root

    // Shows and fills the dialog; each dialog overrides it. Empty here.
    virtual void Activate(bool isActive);
    // Sets `root` inactive.
    virtual void Deactivate();
    // What closing by the queue does: a dialog with an appear controller overrides this to play its
    // hiding animation and switch off afterwards; by default it is Deactivate.
    virtual void Disappear();
};
} // namespace zorvo
