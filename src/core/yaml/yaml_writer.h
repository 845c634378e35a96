#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace quorvel::yaml {

/// Writes configuration maps as the YAML text the core reads: block style with
/// two-space indentation, keys in the map's order, texts double-quoted (or as a
/// literal block when they span lines). Holds no state; safe from any thread.
class Yaml {
public:
    /// The YAML text of `value`, ending with a line feed. Every value reads back
    /// as the same JSON value (texts stay texts, numbers stay numbers).
    [[nodiscard]] static std::string encode(const nlohmann::ordered_json& value);
};

}  // namespace quorvel::yaml
