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

/// A free text (an error message, a server's reply) with every address in it
/// cut down: an address with a scheme to its redactUrl form; a bare path
/// (starting with "/" at the start of the text or after a blank, quote,
/// bracket or "=") to "/***"; a query ("?" with "key=value" up to the next
/// blank) to "?***". Servers echo the request in their error pages, and
/// libraries quote it in their errors, in any of these spellings.
[[nodiscard]] QString redactAddressesIn(const QString &text);


} // namespace quorvel::common
