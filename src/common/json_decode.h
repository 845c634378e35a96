#pragma once

#include "models/value_support.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::common {

/// Texts this long (UTF-16 code units) or longer are decoded off the UI thread.
inline constexpr qsizetype kBackgroundDecodeThreshold = 51200;

/// Decodes JSON; long texts in a short-lived background worker so screens keep
/// drawing. Malformed JSON throws the decoder's error (nlohmann::json::parse_error).
[[nodiscard]] QCoro::Task<models::Json> commonToJSON(QString text);

/// Decodes in a background worker, whatever the length.
[[nodiscard]] QCoro::Task<models::Json> decodeJSONTask(QString text);

/// Whether commonToJSON decodes this text in the background.
[[nodiscard]] inline bool decodesInBackground(const QString &text)
{
    return text.size() >= kBackgroundDecodeThreshold;
}

} // namespace quorvel::common
