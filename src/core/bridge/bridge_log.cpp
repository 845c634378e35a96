#include "core/bridge/bridge_log.h"

#include <QDebug>

#ifdef QUORVEL_BRIDGE_COMMON_PRINT
#include "common/common_print.h"
#endif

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
#ifdef QUORVEL_BRIDGE_COMMON_PRINT
    static constexpr models::LogLevel levels[] = {models::LogLevel::debug, models::LogLevel::info, models::LogLevel::warning,
                                                  models::LogLevel::error};
    common::commonPrint().log(text, levels[static_cast<int>(level)]);
#else
    const QString line = QStringLiteral("[APP] ") + text;
    switch (level) {
    case BridgeLogLevel::debug: qDebug().noquote() << line; break;
    case BridgeLogLevel::info: qInfo().noquote() << line; break;
    case BridgeLogLevel::warning: qWarning().noquote() << line; break;
    case BridgeLogLevel::error: qCritical().noquote() << line; break;
    }
#endif
}

} // namespace quorvel::core
