#pragma once

#include <QString>
#include <QUrl>

namespace quorvel::common {

/// The one form in which an address may appear in a log line, an error text or
/// a record's text form: scheme, host and port, nothing else. Subscription and
/// API addresses carry their tokens anywhere in the path, the query, the
/// fragment or the user information, so all of these are replaced by one fixed
/// marker ("***@" before the host for user information, "/***" after the port
/// for the rest). An address without a scheme and a host, or one that cannot be
/// read, becomes "***"; an empty one stays empty.
///
/// This library sits below the data model so that records use it too; it
/// needs QtCore only.
[[nodiscard]] QString redactUrl(const QUrl &url);
[[nodiscard]] QString redactUrl(const QString &url);

} // namespace quorvel::common
