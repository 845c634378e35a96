#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A second, independent reader for checking what the writer produces: libyaml's
// events typed by the YAML 1.1 rules that older cores and tools still apply
// (yes/no/on/off are booleans, a real needs a point and a signed exponent,
// underscores and sexagesimal numbers). It shares no code with the reader
// under test.
namespace quorvel::yaml::testing {

/// The first document of `text`, or nothing when libyaml cannot read it. A
/// plain key that YAML 1.1 would not read as text comes back prefixed with
/// "<not text> ", so comparing with the expected value fails.
[[nodiscard]] std::optional<nlohmann::ordered_json> loadYaml11(std::string_view text);

}  // namespace quorvel::yaml::testing
