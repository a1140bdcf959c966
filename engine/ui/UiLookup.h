#pragma once
// Component lookups for the UI's per-frame passes. They match on the class tables (a walk of
// base pointers) instead of dynamic_cast, which costs a type-name comparison per component and
// dominated layout and drawing. Only for classes declared with ZORVO_CLASS.

#include "engine/core/SceneObject.h"

namespace zorvo::ui
{
template <class T> T* FindUi(const SceneObject& o)
{
    const ClassInfo& wanted = T::StaticClass();
    for (const auto& c : o.GetAllComponents())
        if (!c->IsDestroyed() && c->GetClass().IsSameOrDerivedFrom(wanted))
            return static_cast<T*>(c.get());
    return nullptr;
}

template <class T> bool IsUi(const Component& c)
{
    return c.GetClass().IsSameOrDerivedFrom(T::StaticClass());
}
} // namespace zorvo::ui
