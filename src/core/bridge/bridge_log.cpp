#include "core/bridge/bridge_log.h"

#include <QDebug>

namespace quorvel::core {
namespace {
BridgeLogSink &sinkRef()
{
    static BridgeLogSink sink;
    return sink;
}
} // namespace

BridgeLogSink setBridgeLogSink(BridgeLogSink sink)
{
    return std::exchange(sinkRef(), std::move(sink));
}

void bridgeLog(BridgeLogLevel level, const QString &text)
{
    if (const auto &sink = sinkRef()) {
        sink(level, text);
        return;
    }
    const QString line = QStringLiteral("[APP] ") + text;
    switch (level) {
    case BridgeLogLevel::debug: qDebug().noquote() << line; break;
    case BridgeLogLevel::info: qInfo().noquote() << line; break;
    case BridgeLogLevel::warning: qWarning().noquote() << line; break;
    case BridgeLogLevel::error: qCritical().noquote() << line; break;
    }
}

} // namespace quorvel::core
