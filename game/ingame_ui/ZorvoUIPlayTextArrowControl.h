#pragma once
// The arrow-control banner: shown when a roll leaves with the exact direction and half power; its
// "nice", "good" and "great" parts are hidden whenever it is shown. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;

class ZorvoUIPlayTextArrowControl : public Component
{
    ZORVO_CLASS(ZorvoUIPlayTextArrowControl, Component)

public:
    Handle<SceneObject> root, rootNice, rootGood, rootGreat;

    void Activate(bool isActive);
};
} // namespace zorvo
