#pragma once

#include "models/value_support.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <string_view>

namespace quorvel::common {

/// Arrays and objects nested deeper than this are refused in JSON that comes
/// from outside the client. The values built from a text are copied, compared
/// and written out recursively, so a reply of a few hundred kilobytes of "["
/// would otherwise overflow the stack; no reply the client reads nests more
/// than a handful of levels.
inline constexpr int kOutsideJsonMaxDepth = 256;

/// Whether `text` nests arrays and objects deeper than `maxDepth` (brackets
/// inside strings do not count). Reads the text once, builds nothing.
[[nodiscard]] bool nestsDeeperThan(std::string_view text, int maxDepth);

/// Parses JSON that comes from outside the client: a panel or mirror reply, an
/// address list, a text field holding JSON. A text nested deeper than
/// `maxDepth` fails before anything is built, with the decoder's own error
/// (nlohmann::json::parse_error), as malformed JSON does.
[[nodiscard]] models::Json parseOutsideJson(std::string_view text, int maxDepth = kOutsideJsonMaxDepth);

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
