#pragma once
// The bridge's lines go through one sink so that tests can read them. Without a sink
// they go to the client's logger (or, in builds without it, to Qt's debug output with
// the application's prefix).
#include <QString>
#include <functional>

namespace quorvel::core {

enum class BridgeLogLevel { debug, info, warning, error };

using BridgeLogSink = std::function<void(BridgeLogLevel, const QString &)>;

// Replaces the sink; an empty function restores the default. Returns the old one.
BridgeLogSink setBridgeLogSink(BridgeLogSink sink);
void bridgeLog(BridgeLogLevel level, const QString &text);

} // namespace quorvel::core
