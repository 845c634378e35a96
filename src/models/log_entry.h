// One log entry, of the core (the payload of a "log" event) or of the client.
#pragma once

#include "models/record_fields.h"
#include "models/value_support.h"

namespace quorvel::models {

struct Log {
    LogLevel logLevel = LogLevel::info;
    QString payload;
    QString dateTime; // local time of the entry, "yyyy-MM-dd HH:mm:ss"

    static constexpr auto kFields = std::tuple{
        field("logLevel", "LogLevel", &Log::logLevel),
        field("payload", "Payload", &Log::payload),
        field("dateTime", &Log::dateTime),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Log)
    // "Log(logLevel: LogLevel.info, payload: ..., dateTime: ...)", the form the
    // log export writes line by line.
    [[nodiscard]] QString toString() const;

    // An entry of level info with the given payload, stamped with `now`.
    [[nodiscard]] static Log app(const QString &payload, const QDateTime &now = QDateTime::currentDateTime());

    // Reads "LogLevel" (absent or null: info) and "Payload" (absent or null:
    // ""); the time is never taken from the JSON but is `now`, the time of
    // reading. Throws ReadError on an unknown level or a wrong type.
    [[nodiscard]] static Log fromJson(const Json &object, const QDateTime &now = QDateTime::currentDateTime());
};
void to_json(Json &j, const Log &value);

// "yyyy-MM-dd HH:mm:ss" of the local time.
[[nodiscard]] QString logTimeText(const QDateTime &time);

} // namespace quorvel::models
