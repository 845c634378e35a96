#include "models/log_entry.h"

namespace quorvel::models {

QString logTimeText(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

Log Log::app(const QString &payload, const QDateTime &now)
{
    return Log{LogLevel::info, payload, logTimeText(now)};
}

Log Log::fromJson(const Json &object, const QDateTime &now)
{
    Log log;
    log.logLevel = json::readEnum<LogLevel>(object, "LogLevel", LogLevel::info);
    log.payload = json::readString(object, "Payload", QString());
    log.dateTime = logTimeText(now);
    return log;
}

void to_json(Json &j, const Log &value)
{
    j = recordJson(value);
}

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Log)

} // namespace quorvel::models
