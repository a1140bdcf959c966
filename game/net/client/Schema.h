#pragma once
// Room state objects and their decoder (serializer id "schema"): the classes a room's state is made
// of, the two collections, the per-process type context filled by the handshake, and Decode, which
// applies a full state or a patch to an object. The byte format is in game/codec/SchemaCodec.h.
//
// A state class is described by a SchemaClass: its name, its fields (index, name, type text, and the
// child class or child primitive type of "ref", "array" and "map" fields) and a factory. C++ classes
// deriving from Schema give their description through a static Class(); the game's own state classes
// are at the end of this file.
//
// Every byte is untrusted: reads are bounds-checked (SchemaError), "ref" and collection nesting is
// limited to kMaxSchemaDepth, and collection positions must be sane numbers. A failure ends the
// decode of that frame; what was decoded before it stays set. Main thread only.

#include "game/codec/MsgValue.h"
#include "game/codec/SchemaCodec.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zorvo::ZorvoSocket::Schema
{
class Schema;
struct SchemaCollection;
struct SchemaClass;

constexpr int kMaxSchemaDepth = 16;

// A field's value: a primitive (nil when removed or never set), an object or a collection.
using SchemaValue = std::variant<net::MsgValue, std::shared_ptr<Schema>, std::shared_ptr<SchemaCollection>>;

// The attribute of one field.
struct Type
{
    int Index = 0;
    std::string Name;
    std::string FieldType;                  // "number", "string", "ref", "array", "map", ...
    const SchemaClass* ChildType = nullptr; // object items or "ref"
    std::string ChildPrimitiveType;         // primitive items of "array" and "map"
};

struct SchemaClass
{
    std::string name;
    std::vector<Type> fields;
    std::function<std::shared_ptr<Schema>()> make;

    const Type* FieldByIndex(int index) const;
};

struct DataChange
{
    std::string Field;
    SchemaValue Value;
    SchemaValue PreviousValue;
};

class Schema
{
public:
    explicit Schema(const SchemaClass& cls) : m_class(&cls) {}
    virtual ~Schema() = default;

    const SchemaClass& GetClass() const { return *m_class; }
    // The field's value; nil for a field never set.
    const SchemaValue& Get(const std::string& field) const;
    void Set(const std::string& field, SchemaValue value) { m_values[field] = std::move(value); }

    // Applies the encoded fields at the reader's position up to this object's END_OF_STRUCTURE (or the
    // frame's end). Returns the changes it made; raises OnChange with them when subscribed.
    std::vector<DataChange> Decode(net::SchemaReader& in, int depth = 0);

    // The object as a map of field name to value (objects as maps, arrays as arrays, maps as maps), in
    // field order; fields never set are left out. This is what a schema message delivers.
    net::MsgValue ToMsgValue() const;

    std::vector<std::function<void(const std::vector<DataChange>&)>> OnChange;

private:
    const SchemaClass* m_class;
    std::map<std::string, SchemaValue> m_values;
};

// ArraySchema and MapSchema in one: items by index (array) or by key in insertion order (map).
struct SchemaCollection
{
    bool isMap = false;
    const SchemaClass* childType = nullptr; // object items
    std::string childPrimitiveType;         // primitive items
    std::map<int32_t, SchemaValue> arrayItems;
    std::vector<std::pair<std::string, SchemaValue>> mapItems;

    size_t Count() const { return isMap ? mapItems.size() : arrayItems.size(); }
    const SchemaValue* MapFind(const std::string& key) const;
    net::MsgValue ToMsgValue() const;
};

// Type id -> class, as the last handshake registered them. One per process.
class Context
{
public:
    static Context& Instance();
    void SetTypeId(const SchemaClass& cls, uint32_t id) { m_types[id] = &cls; }
    // Throws SchemaError for an id no handshake registered.
    const SchemaClass& Get(uint32_t id) const;
    void Clear() { m_types.clear(); }

private:
    std::map<uint32_t, const SchemaClass*> m_types;
};

// The handshake's own classes.
const SchemaClass& ReflectionFieldClass();
const SchemaClass& ReflectionTypeClass();
const SchemaClass& ReflectionClass();

// Decodes the handshake bytes at offset and registers, for each reflection type in order, the first
// candidate class that matches it field for field (same index, same name, a type text that begins
// with the candidate's). Throws SchemaError with the mismatch text when one type matches none.
void Handshake(const uint8_t* data, size_t size, size_t offset,
               const std::vector<const SchemaClass*>& candidates);
inline constexpr const char* kSchemaMismatch =
    "Local schema mismatch from server. Use \"schema-codegen\" to generate up-to-date local definitions.";
} // namespace zorvo::ZorvoSocket::Schema

// The game's state classes. Only the three room types are joined with; nothing reads their fields.
// Class names are looked up by name in the handshake: keep as written. They live in a namespace of
// their own: plain names such as State, Player or Vec3 must not meet the game's own.
namespace zorvo::RoomStates
{
#define ZORVO_STATE_CLASS(Name)                                                                              \
    class Name : public ZorvoSocket::Schema::Schema                                                          \
    {                                                                                                        \
    public:                                                                                                  \
        Name() : Schema(Class()) {}                                                                          \
        static const ZorvoSocket::Schema::SchemaClass& Class();                                              \
    };
ZORVO_STATE_CLASS(LobbySchema)
ZORVO_STATE_CLASS(MatchSchema)
ZORVO_STATE_CLASS(GameSchema)
ZORVO_STATE_CLASS(LobbyState)
ZORVO_STATE_CLASS(MatchState)
ZORVO_STATE_CLASS(GameState)
ZORVO_STATE_CLASS(State)
ZORVO_STATE_CLASS(Entity)
ZORVO_STATE_CLASS(Player)
ZORVO_STATE_CLASS(Enemy)
ZORVO_STATE_CLASS(Vec3)
ZORVO_STATE_CLASS(Vec4)
#undef ZORVO_STATE_CLASS

// Every state class above, in the order the handshake tries them.
const std::vector<const ZorvoSocket::Schema::SchemaClass*>& GameStateClasses();
} // namespace zorvo::RoomStates

namespace zorvo
{
using RoomStates::GameSchema;
using RoomStates::GameStateClasses;
using RoomStates::LobbySchema;
using RoomStates::LobbyState;
using RoomStates::MatchSchema;
} // namespace zorvo
