#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// How a plain (unquoted) scalar resolves under the YAML 1.2 core schema. The
// reader uses it to type values, the writer to decide which keys need quotes.
namespace quorvel::yaml::detail {

[[nodiscard]] bool isNull(std::string_view s);
[[nodiscard]] std::optional<bool> parseBool(std::string_view s);
// An int, or for a literal beyond 64 bits a float (decimal) or the text itself.
[[nodiscard]] std::optional<nlohmann::ordered_json> parseInt(std::string_view text);
[[nodiscard]] std::optional<double> parseFloat(std::string_view text);
[[nodiscard]] nlohmann::ordered_json resolvePlain(std::string_view s);

}  // namespace quorvel::yaml::detail
