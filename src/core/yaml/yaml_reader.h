#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel::yaml {

using ordered_json = nlohmann::ordered_json;

/// A document that could not be read. Line and column are 1-based and point at
/// the place where reading stopped (0 when the position is unknown).
class ParseError : public std::runtime_error {
public:
    ParseError(const std::string& message, std::size_t line, std::size_t column);

    [[nodiscard]] const std::string& message() const noexcept { return message_; }
    [[nodiscard]] std::size_t line() const noexcept { return line_; }
    [[nodiscard]] std::size_t column() const noexcept { return column_; }

private:
    std::string message_;
    std::size_t line_;
    std::size_t column_;
};

/// Reads the first document of `text` into ordered JSON, keeping key order.
///
/// Anchors and aliases are expanded, merge keys (`<<`) are applied with the
/// mapping's own keys taking precedence, and plain scalars are resolved with
/// the YAML 1.2 core schema (null, bool, int with 0x/0o and signs, float with
/// .inf/.nan); everything else is a string. An empty document gives null.
/// Throws ParseError on malformed input, duplicate keys, non-scalar keys,
/// unknown aliases or runaway alias expansion.
[[nodiscard]] ordered_json load(std::string_view text);

}  // namespace quorvel::yaml
