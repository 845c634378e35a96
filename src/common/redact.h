#pragma once

#include <QString>
#include <QUrl>

namespace quorvel::common {

/// The URL as it may appear in a log: scheme, host, port and path only.
/// Subscription and API addresses carry tokens in their query or user part.
[[nodiscard]] inline QString redactUrl(const QUrl &url)
{
    if (!url.isValid())
        return QStringLiteral("<invalid url>");
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

[[nodiscard]] inline QString redactUrl(const QString &url)
{
    return redactUrl(QUrl(url));
}

} // namespace quorvel::common
