#pragma once

#include <QFuture>

#include <nlohmann/json.hpp>

#include <string>

namespace quorvel::core {

/// Yaml::encode on a short-lived worker with its own copy of `map`, for callers
/// on the UI thread (the profile preview). The future fails with the writer's error.
[[nodiscard]] QFuture<std::string> encodeYamlTask(nlohmann::ordered_json map);

}  // namespace quorvel::core
