/*
 * Finds handlers and routines by name, walking from a class up its m_base chain, so the nearest
 * match hides those further up. Lookups return a pointer to the stored entry, or null.
 */
#include "engine/core/ClassInfo.h"

namespace zorvo
{
const HandlerEntry* ClassInfo::FindOwnHandler(std::string_view name) const
{
    for (const HandlerEntry& h : m_handlers)
        if (h.name == name)
            return &h;
    return nullptr;
}

const HandlerEntry* ClassInfo::FindHandler(std::string_view name) const
{
    if (const HandlerEntry* h = FindOwnHandler(name))
        return h;
    // A private handler in a base is skipped, not the end of the search: a non-private one higher
    // up still matches.
    for (const ClassInfo* c = m_base; c; c = c->m_base)
        if (const HandlerEntry* h = c->FindOwnHandler(name); h && !h->isPrivate)
            return h;
    return nullptr;
}

const RoutineEntry* ClassInfo::FindRoutine(std::string_view name) const
{
    for (const ClassInfo* c = this; c; c = c->m_base)
        for (const RoutineEntry& r : c->m_routines)
            if (r.name == name)
                return &r;
    return nullptr;
}

bool ClassInfo::IsSameOrDerivedFrom(const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c; c = c->m_base)
        if (c == &other)
            return true;
    return false;
}
} // namespace zorvo
