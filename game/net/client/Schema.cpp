/*
 * Turns encoded state bytes into a tree of objects and collections, and matches the server's class
 * descriptions with the local ones. Handshake runs first: it decodes a description with the same
 * decoder, using three built-in classes, and records type ids in the Context, which CreateObject
 * reads when a TYPE_ID marker appears later. Schema::Decode then walks the fields, sending
 * collections to DecodeArray or DecodeMap, and these come back to it through DecodeItem for object
 * items. Collections are copied before a patch touches them, while objects are updated in place.
 * ToMsgValue turns the result into plain message values.
 */
#include "game/net/client/Schema.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace zorvo::ZorvoSocket::Schema
{
using net::MsgValue;
using net::SchemaError;
using net::SchemaReader;

namespace
{
// The bound is inclusive: 1048576 passes and the next whole number fails. Whole numbers of this
// size are exact in a float, so the cast in ReadPosition loses nothing.
constexpr double kMaxPosition = 1 << 20; // collection lengths and positions

// Positions travel as general numbers, so they have to be proved whole before use: 3 passes, while
// 3.5, NaN, infinity and -2 throw. With allowMinusOne, -1 passes as well, which DecodeArray needs
// for an entry without a previous index.
int ReadPosition(SchemaReader& in, bool allowMinusOne = false)
{
    const float f = in.ReadNumber();
    // The finite test comes first, and the range test must precede the cast, because converting an
    // out-of-range float to int is undefined in C++.
    if (!std::isfinite(f) || f != std::floor(f) || f > kMaxPosition || f < (allowMinusOne ? -1.0f : 0.0f))
        throw SchemaError("bad collection position");
    return static_cast<int>(f);
}

// A primitive by type text; nil (and nothing read) for an unknown text.
MsgValue DecodePrimitive(SchemaReader& in, const std::string& type)
{
    if (type == "string")
        return MsgValue(in.ReadString());
    if (type == "number")
        return MsgValue::Float32(in.ReadNumber());
    if (type == "boolean")
        return MsgValue(in.ReadBoolean());
    if (type == "int8")
        return MsgValue::Int(in.ReadInt8());
    if (type == "uint8")
        return MsgValue::UInt(in.ReadUInt8());
    if (type == "int16")
        return MsgValue::Int(in.ReadInt16());
    if (type == "uint16")
        return MsgValue::UInt(in.ReadUInt16());
    if (type == "int32")
        return MsgValue::Int(in.ReadInt32());
    if (type == "uint32")
        return MsgValue::UInt(in.ReadUInt32());
    if (type == "int64")
        return MsgValue::Int(in.ReadInt64());
    if (type == "uint64")
        return MsgValue::UInt(in.ReadUInt64());
    if (type == "float32")
        return MsgValue::Float32(in.ReadFloat32());
    if (type == "float64")
        return MsgValue::Float64(in.ReadFloat64());
    // Nothing was consumed for an unknown type text, so the reader still stands on the bytes that
    // follow.
    return MsgValue();
}

// A new object of the declared class, or of the class the TYPE_ID marker at the reader names.
std::shared_ptr<Schema> CreateObject(SchemaReader& in, const SchemaClass* declared)
{
    // A marker in the data wins over the declared class, which lets a field declared with one
    // class carry an object of another. Context::Get throws for an id that was never registered.
    const SchemaClass* cls = declared;
    if (in.IsTypeId())
    {
        in.Skip(1);
        cls = &Context::Instance().Get(in.ReadUInt8());
    }
    // Reached when neither the field declares a child class nor the data carries a marker.
    if (cls == nullptr)
        throw SchemaError("object without a class");
    return cls->make();
}

// Recurses through the ToMsgValue methods of objects and collections; a null pointer of either
// kind becomes nil.
MsgValue ValueToMsg(const SchemaValue& v)
{
    if (const auto* p = std::get_if<MsgValue>(&v))
        return *p;
    if (const auto* o = std::get_if<std::shared_ptr<Schema>>(&v))
        return *o ? (*o)->ToMsgValue() : MsgValue();
    // SchemaValue has three alternatives and two were ruled out above, so this get cannot throw
    // for a value that holds one of them.
    const auto& c = std::get<std::shared_ptr<SchemaCollection>>(v);
    return c ? c->ToMsgValue() : MsgValue();
}

// The item types are copied from the field's description, so DecodeItem needs only the collection
// to know what to read.
std::shared_ptr<SchemaCollection> NewCollection(const Type& field)
{
    auto c = std::make_shared<SchemaCollection>();
    c->isMap = field.FieldType == "map";
    c->childType = field.ChildType;
    c->childPrimitiveType = field.ChildPrimitiveType;
    return c;
}

// The copy is shallow: the clone has its own list of items, but object items are the same shared
// objects. The collection reported as PreviousValue therefore keeps its old membership and order,
// while objects updated by the patch show their new fields in both.
std::shared_ptr<SchemaCollection> CloneOf(const SchemaValue& current, const Type& field)
{
    if (const auto* c = std::get_if<std::shared_ptr<SchemaCollection>>(&current); c && *c)
        return std::make_shared<SchemaCollection>(**c);
    return NewCollection(field);
}

// Primitive items are read afresh and ignore existing. Object items are patched in place when
// existing holds an object and isNew is false, so pointers kept elsewhere see the update;
// otherwise a new object is created first.
SchemaValue DecodeItem(SchemaReader& in, const SchemaCollection& c, const SchemaValue* existing, bool isNew,
                       int depth)
{
    if (c.childType == nullptr)
        return DecodePrimitive(in, c.childPrimitiveType);
    std::shared_ptr<Schema> object;
    if (!isNew && existing != nullptr)
        if (const auto* o = std::get_if<std::shared_ptr<Schema>>(existing))
            object = *o;
    if (!object)
        object = CreateObject(in, c.childType);
    // The caller has already added one level for the collection, so object items sit two levels
    // below the owning object: an owner at depth 0 gives items at depth 2. A plain "ref" adds just
    // one.
    object->Decode(in, depth + 1);
    return object;
}

// Reads the new length, the number of entries, then the entries, each with its index and an
// optional previous index. The work is done on a clone, so an exception midway leaves the field's
// current collection with its old items.
std::shared_ptr<SchemaCollection> DecodeArray(SchemaReader& in, const SchemaValue& current, const Type& field,
                                              int depth, bool& changed)
{
    auto clone = CloneOf(current, field);
    const int newLength = ReadPosition(in);
    const int count = std::min(ReadPosition(in), newLength);
    changed = count > 0;
    // Drops the items beyond the new length before entries are read. With items 0 to 4 and a new
    // length of 3, items 3 and 4 go.
    clone->arrayItems.erase(clone->arrayItems.lower_bound(newLength), clone->arrayItems.end());
    bool moved = false;
    for (int i = 0; i < count; ++i)
    {
        in.CountEntry();
        const int index = ReadPosition(in);
        int previousIndex = -1;
        if (in.IsIndexChange())
        {
            in.Skip(1);
            previousIndex = ReadPosition(in, true);
            moved = true;
        }
        const auto at = clone->arrayItems.find(index);
        const bool isNew = (!moved && at == clone->arrayItems.end()) || (moved && previousIndex != -1);
        // Points into the clone, not the original, so it sees what earlier entries of the same
        // patch wrote. Map nodes stay put, and the pointer is used before the clone is written
        // again.
        const SchemaValue* existing = nullptr;
        if (moved && previousIndex >= 0)
        {
            const auto prev = clone->arrayItems.find(previousIndex);
            existing = prev == clone->arrayItems.end() ? nullptr : &prev->second;
        }
        else if (at != clone->arrayItems.end())
            existing = &at->second;
        SchemaValue item = DecodeItem(in, *clone, existing, isNew, depth);
        clone->arrayItems[index] = std::move(item);
    }
    return clone;
}

// Like DecodeArray, works on a clone, but entries are addressed either by key text or by a
// position in the key list as it was before the patch. Removal is deferred, so the indexes held in
// position stay valid throughout the loop.
std::shared_ptr<SchemaCollection> DecodeMap(SchemaReader& in, const SchemaValue& current, const Type& field,
                                            int depth, bool& changed)
{
    auto clone = CloneOf(current, field);
    auto& items = clone->mapItems;
    // The keys as they were (a numeric key is a position in this list) and where each entry now is;
    // removed entries are marked and dropped at the end, so no entry costs a walk of the map.
    std::vector<std::string> keys;
    // This list is never changed below. With keys "a" and "b", position 1 means "b" even after an
    // earlier entry removed "a", and keys added by this patch cannot be addressed by number.
    keys.reserve(items.size());
    std::unordered_map<std::string, size_t> position;
    for (const auto& [key, item] : items)
    {
        position.emplace(key, keys.size());
        keys.push_back(key);
    }
    const std::unordered_set<std::string> original(keys.begin(), keys.end());
    // Runs parallel to items: one flag for each slot, so an append to one must be matched in the
    // other.
    std::vector<bool> removedAt(items.size(), false);
    const int count = ReadPosition(in);
    changed = count > 0;
    bool anyMoved = false;
    auto keyAt = [&keys](int at) -> const std::string&
    {
        if (at < 0 || static_cast<size_t>(at) >= keys.size())
            throw SchemaError("map position out of range");
        return keys[static_cast<size_t>(at)];
    };
    // Gives the live slot of a key, or null for a missing or removed one. The pointer goes stale
    // once items grows, so it must not be kept across an append.
    auto find = [&](const std::string& key) -> SchemaValue*
    {
        const auto it = position.find(key);
        return it == position.end() ? nullptr : &items[it->second].second;
    };
    for (int i = 0; i < count; ++i)
    {
        // The marker is only looked at, not consumed. The owning object's Decode reads it next and
        // ends there.
        if (in.IsEndOfStructure())
            break;
        in.CountEntry();
        // The order of these checks follows the bytes: nil marker, index change with its old
        // position, then the key.
        const bool removed = in.IsNil();
        if (removed)
            in.Skip(1);
        bool movedMarker = false;
        std::optional<std::string> previousKey;
        if (in.IsIndexChange())
        {
            in.Skip(1);
            const int at = ReadPosition(in);
            // An old position outside the list leaves previousKey empty, unlike a numeric key, for
            // which keyAt throws.
            if (static_cast<size_t>(at) < keys.size())
                previousKey = keys[static_cast<size_t>(at)];
            movedMarker = true;
            anyMoved = true;
        }
        const bool numericKey = in.IsNumber();
        const std::string key = numericKey ? keyAt(ReadPosition(in)) : in.ReadString();
        // Index 2 is the collection alternative of SchemaValue; with any other the field held no
        // collection, so the entry cannot continue an old item. Reordering the alternatives in
        // SchemaValue would break this test.
        const bool isNew = (!anyMoved && (current.index() != 2 || !original.contains(key))) ||
                           (movedMarker && !previousKey && numericKey);
        if (removed)
        {
            // Erasing the key from position makes the slot invisible to find, so if the same key
            // comes again later in the patch it is appended at the end. Removing an unknown key
            // does nothing.
            if (const auto it = position.find(key); it != position.end())
            {
                removedAt[it->second] = true;
                position.erase(it);
            }
            continue;
        }
        // An entry that names its previous key continues that key's item, which may then be stored
        // under a different key.
        const SchemaValue* existing = previousKey ? find(*previousKey) : find(key);
        SchemaValue item = DecodeItem(in, *clone, existing, isNew, depth);
        // Looked up again by key because existing may be the slot of previousKey. A key that is
        // present keeps its place in the order; a new one goes last.
        if (SchemaValue* slot = find(key))
            *slot = std::move(item);
        else
        {
            position.emplace(key, items.size());
            items.emplace_back(key, std::move(item));
            removedAt.push_back(false);
        }
    }
    // Closes the gaps in one pass and keeps the order: with "a", "b", "c" and "b" removed, "c"
    // moves to slot 1 and the size becomes 2.
    if (std::find(removedAt.begin(), removedAt.end(), true) != removedAt.end())
    {
        size_t kept = 0;
        for (size_t at = 0; at < items.size(); ++at)
            if (!removedAt[at])
            {
                // The test avoids moving an element onto itself while nothing has been dropped
                // yet.
                if (kept != at)
                    items[kept] = std::move(items[at]);
                ++kept;
            }
        items.resize(kept);
    }
    return clone;
}
} // namespace

// Compares the declared Index, not the place in the vector; null when no field has it.
const Type* SchemaClass::FieldByIndex(int index) const
{
    for (const Type& t : fields)
        if (t.Index == index)
            return &t;
    return nullptr;
}

// The shared nil lets a missing field return a reference too. A reference to a stored value shows
// the new value after the next Set of that field.
const SchemaValue& Schema::Get(const std::string& field) const
{
    static const SchemaValue kNothing = MsgValue();
    const auto it = m_values.find(field);
    return it == m_values.end() ? kNothing : it->second;
}

// Nested objects finish their own Decode, handlers included, before this one raises OnChange. An
// exception skips the handlers of this object, though fields already set remain.
std::vector<DataChange> Schema::Decode(SchemaReader& in, int depth)
{
    if (depth > kMaxSchemaDepth)
        throw SchemaError("objects nested too deep");
    std::vector<DataChange> changes;
    while (!in.AtEnd())
    {
        // Meets the marker and its id byte when the object already exists, since CreateObject,
        // which would have read them, was not called. The object keeps its class.
        if (in.IsTypeId())
            in.Skip(2);
        const bool removed = in.IsNil();
        if (removed)
            in.Skip(1);
        const uint8_t index = in.ReadByte();
        if (index == static_cast<uint8_t>(SPEC::END_OF_STRUCTURE))
            break;
        const Type* field = m_class->FieldByIndex(index);
        if (field == nullptr)
            continue;
        // Has to be a copy: Get returns a reference into the stored values, and Set below would
        // overwrite what it refers to.
        const SchemaValue previous = Get(field->Name);
        SchemaValue value;
        bool changed = true;
        if (removed)
            value = MsgValue();
        else if (field->FieldType == "ref")
        {
            std::shared_ptr<Schema> object;
            // An object already in the field is reused, so Value and PreviousValue of such a
            // change are the same object.
            if (const auto* o = std::get_if<std::shared_ptr<Schema>>(&previous))
                object = *o;
            if (!object)
                object = CreateObject(in, field->ChildType);
            object->Decode(in, depth + 1);
            value = object;
        }
        else if (field->FieldType == "array")
            value = DecodeArray(in, previous, *field, depth + 1, changed);
        else if (field->FieldType == "map")
            value = DecodeMap(in, previous, *field, depth + 1, changed);
        else
            value = DecodePrimitive(in, field->FieldType);
        // Stores a copy, which is why value can still be moved into the change below. It runs even
        // when changed is false, so a collection without entries still takes its place.
        Set(field->Name, value);
        if (changed)
            changes.push_back({field->Name, std::move(value), previous});
    }
    if (!changes.empty())
        for (const auto& handler : std::vector(OnChange))
            handler(changes);
    return changes;
}

// Walks the class's field list because m_values is sorted by name, not by declaration.
MsgValue Schema::ToMsgValue() const
{
    MsgValue::Map out;
    for (const Type& t : m_class->fields)
        if (const auto it = m_values.find(t.Name); it != m_values.end())
            out.emplace_back(t.Name, ValueToMsg(it->second));
    return MsgValue(std::move(out));
}

// A linear search; the returned pointer is valid only until mapItems is changed.
const SchemaValue* SchemaCollection::MapFind(const std::string& key) const
{
    for (const auto& [k, v] : mapItems)
        if (k == key)
            return &v;
    return nullptr;
}

// Array items come out in index order and gaps close up: items at 0 and 2 give an array of two.
MsgValue SchemaCollection::ToMsgValue() const
{
    if (isMap)
    {
        MsgValue::Map out;
        for (const auto& [k, v] : mapItems)
            out.emplace_back(k, ValueToMsg(v));
        return MsgValue(std::move(out));
    }
    MsgValue::Array out;
    for (const auto& [i, v] : arrayItems)
        out.push_back(ValueToMsg(v));
    return MsgValue(std::move(out));
}

Context& Context::Instance()
{
    static Context context;
    return context;
}

const SchemaClass& Context::Get(uint32_t id) const
{
    const auto it = m_types.find(id);
    if (it == m_types.end())
        throw SchemaError("unknown schema type id " + std::to_string(id));
    return *it->second;
}

namespace
{
// One C++ type serves the three handshake classes; the description passed to the constructor
// decides which fields it has.
class ReflectionObject : public Schema
{
public:
    using Schema::Schema;
};

// Leaves make null, so the caller has to set it before CreateObject can build such an object.
SchemaClass MakeReflectionClass(std::string name, std::vector<Type> fields)
{
    SchemaClass cls{std::move(name), std::move(fields), nullptr};
    return cls;
}
} // namespace

const SchemaClass& ReflectionFieldClass()
{
    static const SchemaClass cls = []
    {
        SchemaClass c = MakeReflectionClass("ReflectionField", {{0, "name", "string", nullptr, ""},
                                                                {1, "type", "string", nullptr, ""},
                                                                {2, "referencedType", "uint8", nullptr, ""}});
        // Calls the accessor instead of capturing the local c, because an object keeps a pointer
        // to its description and needs the static one. It must not run while that static is still
        // being initialised.
        c.make = [] { return std::make_shared<ReflectionObject>(ReflectionFieldClass()); };
        return c;
    }();
    return cls;
}

const SchemaClass& ReflectionTypeClass()
{
    static const SchemaClass cls = []
    {
        SchemaClass c =
            MakeReflectionClass("ReflectionType", {{0, "id", "uint8", nullptr, ""},
                                                   {1, "fields", "array", &ReflectionFieldClass(), ""}});
        c.make = [] { return std::make_shared<ReflectionObject>(ReflectionTypeClass()); };
        return c;
    }();
    return cls;
}

const SchemaClass& ReflectionClass()
{
    static const SchemaClass cls = []
    {
        SchemaClass c = MakeReflectionClass("Reflection", {{0, "types", "array", &ReflectionTypeClass(), ""},
                                                           {1, "rootType", "uint8", nullptr, ""}});
        c.make = [] { return std::make_shared<ReflectionObject>(ReflectionClass()); };
        return c;
    }();
    return cls;
}

// Types are registered one at a time, so a mismatch leaves the earlier ones registered. Ids from a
// previous handshake stay unless overwritten, and a description without a type list registers
// nothing. The Context keeps pointers, so candidates must outlive it.
void Handshake(const uint8_t* data, size_t size, size_t offset,
               const std::vector<const SchemaClass*>& candidates)
{
    ReflectionObject reflection(ReflectionClass());
    SchemaReader in(data, size, offset);
    reflection.Decode(in);
    const MsgValue described = reflection.ToMsgValue();
    const MsgValue* types = described.Find("types");
    if (types == nullptr || !types->IsArray())
        return;
    for (const MsgValue& type : types->AsArray())
    {
        const MsgValue* id = type.Find("id");
        const MsgValue* fields = type.Find("fields");
        const MsgValue::Array noFields;
        const MsgValue::Array& remote = fields && fields->IsArray() ? fields->AsArray() : noFields;
        const SchemaClass* match = nullptr;
        // The first fit wins, so candidates with equal fields are told apart by order alone. In
        // GameStateClasses a type with one number "x" always gives LobbySchema, never MatchSchema
        // or GameSchema.
        for (const SchemaClass* candidate : candidates)
        {
            bool fits = candidate->fields.size() == remote.size();
            for (const Type& local : candidate->fields)
            {
                if (!fits)
                    break;
                // The local Index is used as the place in the remote list, so the server's fields
                // must be listed in index order to match.
                const size_t at = static_cast<size_t>(local.Index);
                const MsgValue* name = at < remote.size() ? remote[at].Find("name") : nullptr;
                const MsgValue* kind = at < remote.size() ? remote[at].Find("type") : nullptr;
                // rfind with position 0 is a starts-with test: a remote text "map:number" would
                // fit a local "map".
                fits = name && kind && name->IsString() && kind->IsString() &&
                       name->AsString() == local.Name && kind->AsString().rfind(local.FieldType, 0) == 0;
            }
            if (fits)
            {
                match = candidate;
                break;
            }
        }
        if (match == nullptr)
            throw SchemaError(kSchemaMismatch);
        Context::Instance().SetTypeId(
            *match, id && id->GetKind() == MsgValue::Kind::UInt ? static_cast<uint32_t>(id->AsUInt()) : 0u);
    }
}
} // namespace zorvo::ZorvoSocket::Schema

namespace zorvo::RoomStates
{
using ZorvoSocket::Schema::SchemaClass;
using ZorvoSocket::Schema::Type;

namespace
{
// Each T has its own static, built on the first call; arguments of later calls are discarded. The
// address stays the same for the life of the process, as objects and the Context rely on.
template <class T> const SchemaClass& Describe(const char* name, std::vector<Type> fields)
{
    static const SchemaClass cls{name, std::move(fields), [] { return std::make_shared<T>(); }};
    return cls;
}

// Asking for Entity::Class() here builds that description first, so the child pointer is already
// valid.
std::vector<Type> EntitiesAndNumbers()
{
    return {{0, "entities", "map", &Entity::Class(), ""}, {1, "arrayOfNumbers", "array", nullptr, "number"}};
}

Type Number(int index, const char* name)
{
    return {index, name, "number", nullptr, ""};
}
} // namespace

const SchemaClass& LobbySchema::Class()
{
    return Describe<LobbySchema>("LobbySchema", {Number(0, "x")});
}
const SchemaClass& MatchSchema::Class()
{
    return Describe<MatchSchema>("MatchSchema", {Number(0, "x")});
}
const SchemaClass& GameSchema::Class()
{
    return Describe<GameSchema>("GameSchema", {Number(0, "x")});
}
// The four state classes have identical fields, so Handshake resolves such a type to this one, the
// first in the list.
const SchemaClass& LobbyState::Class()
{
    return Describe<LobbyState>("LobbyState", EntitiesAndNumbers());
}
const SchemaClass& MatchState::Class()
{
    return Describe<MatchState>("MatchState", EntitiesAndNumbers());
}
const SchemaClass& GameState::Class()
{
    return Describe<GameState>("GameState", EntitiesAndNumbers());
}
const SchemaClass& State::Class()
{
    return Describe<State>("State", EntitiesAndNumbers());
}
const SchemaClass& Entity::Class()
{
    return Describe<Entity>("Entity", {Number(0, "x"), Number(1, "y")});
}
const SchemaClass& Player::Class()
{
    return Describe<Player>("Player",
                            {Number(0, "x"), Number(1, "y"), {2, "connected", "boolean", nullptr, ""}});
}
const SchemaClass& Enemy::Class()
{
    return Describe<Enemy>("Enemy", {Number(0, "x"), Number(1, "y"), Number(2, "power")});
}
const SchemaClass& Vec3::Class()
{
    return Describe<Vec3>("Vec3", {Number(0, "x"), Number(1, "y"), Number(2, "z")});
}
const SchemaClass& Vec4::Class()
{
    return Describe<Vec4>("Vec4", {Number(0, "x"), Number(1, "y"), Number(2, "z"), Number(3, "w")});
}

const std::vector<const SchemaClass*>& GameStateClasses()
{
    // The order decides between classes with equal fields; moving an entry can change which class
    // a type id gets.
    static const std::vector<const SchemaClass*> classes = {
        &LobbySchema::Class(), &MatchSchema::Class(), &GameSchema::Class(), &LobbyState::Class(),
        &MatchState::Class(),  &GameState::Class(),   &State::Class(),      &Entity::Class(),
        &Player::Class(),      &Enemy::Class(),       &Vec3::Class(),       &Vec4::Class()};
    return classes;
}
} // namespace zorvo::RoomStates
