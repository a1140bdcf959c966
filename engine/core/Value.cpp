/*
 * Puts a Value into short diagnostic words by switching on its kind, so each accessor is read only
 * under the kind it is valid for.
 */
#include "engine/core/Value.h"

#include <fmt/format.h>

namespace zorvo
{
std::string Value::Describe() const
{
    switch (GetKind())
    {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return fmt::format("bool {}", AsBool());
    case Kind::Int:
        return fmt::format("int {}", AsInt());
    case Kind::Float:
        return fmt::format("float {}", AsFloat());
    case Kind::Double:
        return fmt::format("double {}", AsDouble());
    case Kind::String:
        // Only the kind is named here; the text itself stays out.
        return "string";
    case Kind::Enum:
        return fmt::format("enum {} {}", AsEnum().type.name(), AsEnum().value);
    case Kind::Object:
        return fmt::format("object {}", AsObject().type().name());
    }
    return "?";
}
} // namespace zorvo
