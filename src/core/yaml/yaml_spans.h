#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::yaml {

enum class ScalarStyle { plain, singleQuoted, doubleQuoted, literal, folded };

/// A value scalar of a document as it is written, so a caller can change one value
/// in place and leave every other byte of the text as it was.
struct ScalarSpan {
    /// The keys and sequence indices (as decimal text) from the root down to the scalar.
    std::vector<std::string> path;
    /// The scalar's bytes in the text, quotes and block indicators included.
    std::size_t begin = 0;
    std::size_t end = 0;
    ScalarStyle style = ScalarStyle::plain;
    /// An anchor or a tag stands in front of the value (and inside [begin, end)).
    bool hasProperties = false;
    std::string value;
};

/// The value scalars of the first document of `text` in document order. Mapping
/// keys, scalars inside complex keys and aliases are not listed. Throws ParseError
/// on malformed input.
[[nodiscard]] std::vector<ScalarSpan> scalarSpans(std::string_view text);

}  // namespace quorvel::yaml
