#pragma once
// Two-field tokens signed with a server key (HMAC-SHA256), for the stand-ins of services the desktop
// has no real form of: the desktop store's purchase receipts ("<product id>|<transaction id>|<mac>")
// and the sign-in links' tokens ("<platform type>|<platform user id>|<mac>"). The server never takes
// such a token as it is: only one whose mac checks out under its own key counts. Thread-safe.

#include <optional>
#include <string>
#include <string_view>

namespace zorvo::server
{
struct SignedFields
{
    std::string first;
    std::string second;
};

// The token for the two fields (neither may hold '|'); empty when the key is empty.
std::string SignToken(std::string_view key, std::string_view first, std::string_view second);
// The fields of a token whose mac is right under `key`; nothing for an empty key, a malformed token
// (more than 512 bytes, not three parts, an empty field) or a wrong mac (compared in constant time).
std::optional<SignedFields> VerifyToken(std::string_view key, std::string_view token);
} // namespace zorvo::server
