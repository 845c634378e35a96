#pragma once

#include "common/ids/transient_id.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::common::Utils {

/// The file name a content-disposition header names: "filename*" (RFC 5987,
/// percent-decoded UTF-8) before "filename"; none without either.
[[nodiscard]] std::optional<QString> getFileNameForDisposition(const std::optional<QString> &header);

/// The items of release notes: the rest of the line after every "- ".
[[nodiscard]] QStringList parseReleaseBody(const std::optional<QString> &body);

/// Negative, zero or positive as a is older than, equal to or newer than b
/// (major.minor.patch+build). Throws std::invalid_argument on a part that is
/// not an integer.
[[nodiscard]] int compareVersions(const QString &a, const QString &b);

/// "HH:MM:SS" of a running time; "99:59:59" from 100 hours on.
[[nodiscard]] QString getTimeText(std::optional<qint64> milliseconds);
[[nodiscard]] QString getDateStringLast2(qint64 value);

} // namespace quorvel::common::Utils
