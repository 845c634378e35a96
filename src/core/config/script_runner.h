#pragma once

#include "models/config.h"

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QFuture>

#include <nlohmann/json.hpp>

namespace quorvel::core {

/// How long an override script may run before it is stopped when the caller
/// gives no limit: the application settings' default.
inline constexpr std::chrono::milliseconds kDefaultScriptTimeLimit =
    std::chrono::seconds{models::kDefaultScriptTimeLimitSeconds};

/// How much memory one script's engine may hold. Far above what any real
/// configuration needs, and low enough that a runaway script is stopped within
/// its time limit (a single huge allocation is one step for the time check).
inline constexpr std::size_t kScriptMemoryLimit = std::size_t{512} * 1024 * 1024;

/// The most stack a script's engine may use (the engine's own default); less
/// when the running thread has less left (half of what is left then), so deep
/// recursion ends with the engine's stack error rather than a crash.
inline constexpr std::size_t kScriptStackLimit = std::size_t{1} * 1024 * 1024;

/// An override script that could not produce a configuration.
class ScriptError : public std::runtime_error {
public:
    enum class Kind {
        Thrown,     ///< the engine reported an exception (syntax error, throw, no `main`)
        TypeError,  ///< `main` returned something other than a plain object
        TimedOut,   ///< the script ran past its time limit
        OutOfMemory,  ///< the script needed more than its memory limit
    };

    ScriptError(Kind kind, const std::string& message)
        : std::runtime_error(message)
        , kind_(kind)
    {
    }

    [[nodiscard]] Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

/// Runs `script`'s function `main` on `config` in a fresh QuickJS engine on the
/// calling thread and returns the object it gives back, keys in the order the
/// script left them. The configuration goes in and comes out as JSON text.
/// A `main` that returns a promise is awaited. Throws ScriptError.
[[nodiscard]] nlohmann::ordered_json evaluateScript(std::string_view script, const nlohmann::ordered_json& config,
                                                    std::chrono::milliseconds timeLimit = kDefaultScriptTimeLimit,
                                                    std::size_t memoryLimit = kScriptMemoryLimit);

/// The override step of an apply. Gives `config` an empty `proxy-providers`
/// map when it has none (so a script can add providers), then runs the script
/// on a copy in a background worker: a slow script never blocks the window,
/// and `timeLimit` stops one that never returns. The future fails with
/// ScriptError.
[[nodiscard]] QFuture<nlohmann::ordered_json> handleEvaluate(const std::string& script, nlohmann::ordered_json& config,
                                                             std::chrono::milliseconds timeLimit = kDefaultScriptTimeLimit);

}  // namespace quorvel::core
