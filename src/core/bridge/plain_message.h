#pragma once
// The plain shape in which both ends of the core pipe write their messages: one
// JSON object of a few members whose keys are printable ASCII without escapes.
//
// A general JSON parser builds every key and text of a message character by
// character, which made the reading of one small request or reply about a dozen
// heap allocations on each end. A message of the plain shape is taken apart here
// without copying; only a member's value that is more than a literal or a plain
// text is left to the parser. Whatever is not of the shape yields none, and the
// caller reads the message in full as before, so that every message still gets
// the strict reading (and its error).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvel::core {

struct PlainMember
{
    std::string_view key;
    std::string_view value; // as written, without the spaces around it
};

// At most this many members; a message with more is not of the plain shape.
inline constexpr std::size_t kPlainMembersMax = 6;

struct PlainObject
{
    std::array<PlainMember, kPlainMembersMax> members{};
    std::size_t count = 0;

    // The value of `key`; none when absent.
    [[nodiscard]] std::optional<std::string_view> find(std::string_view key) const;
};

// The members of `text` when it is one object of the plain shape, with no key
// twice. A value's extent is found by following its texts and brackets only; what
// lies inside is checked by whoever reads the value.
[[nodiscard]] std::optional<PlainObject> splitPlainObject(std::string_view text);

// The contents of a JSON text written as printable ASCII without escapes; none
// for any other value.
[[nodiscard]] std::optional<std::string_view> plainText(std::string_view value);

} // namespace quorvel::core
