#pragma once
// Base of everything that weak handles can point at: scene objects and components.
//
// Every Object takes a slot in one process-wide slot table; a Handle holds (slot, generation) and is
// alive exactly while the object exists. Destroying (deleting) the object bumps the generation, so
// every handle to it reports "gone" at once and for good, however long it was kept. Disabled or
// inactive objects are alive. Main thread only.

#include <cstdint>
#include <vector>

namespace zorvo
{
namespace detail
{
// Generation per slot: bumped when an object takes the slot and again when it leaves it, so an id
// matches only while its object exists. Slot 0 is never handed out.
inline std::vector<uint32_t> g_slotGenerations{1};
} // namespace detail

struct ObjectId
{
    uint32_t slot = 0; // 0 is never used: a default id is "no object"
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetId() const { return m_id; }

    // True while an object with this id exists.
    static bool IsAlive(ObjectId id)
    {
        return id.slot < detail::g_slotGenerations.size() &&
               detail::g_slotGenerations[id.slot] == id.generation && id.slot != 0;
    }

private:
    ObjectId m_id;
};

// A weak reference. Get() returns nullptr once the object is gone; never dangles.
template <class T> class Handle
{
public:
    Handle() = default;
    Handle(T* object) : m_object(object), m_id(object ? object->GetId() : ObjectId{}) {}

    T* Get() const { return IsAlive() ? m_object : nullptr; }
    T* operator->() const { return Get(); }
    bool IsAlive() const { return m_object && Object::IsAlive(m_id); }
    explicit operator bool() const { return IsAlive(); }
    // True when this handle was never set (as opposed to set and now gone).
    bool IsEmpty() const { return m_object == nullptr; }
    void Reset() { *this = Handle(); }
    ObjectId GetId() const { return m_id; }

    // Identity comparison: two handles are equal when they were made from the same object.
    friend bool operator==(const Handle& a, const Handle& b) { return a.m_id == b.m_id; }

private:
    T* m_object = nullptr;
    ObjectId m_id;
};
} // namespace zorvo
