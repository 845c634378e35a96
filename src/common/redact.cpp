#include "common/redact.h"

#include <QRegularExpression>

namespace quorvel::common {

namespace {

const QString kMarker = QStringLiteral("***");

} // namespace

QString redactUrl(const QUrl &url)
{
    if (url.isEmpty())
        return {};
    // Anything that does not read as scheme://host may be a bare token.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return kMarker;
    // The encoded host keeps to ASCII (IDNs in their ACE form), so a log line
    // never carries characters the address did not spell out.
    const QString host = url.host(QUrl::FullyEncoded);
    QString out = url.scheme() + QStringLiteral("://");
    if (!url.userInfo().isEmpty())
        out += kMarker + QLatin1Char('@');
    if (host.contains(QLatin1Char(':')))
        out += QLatin1Char('[') + host + QLatin1Char(']'); // IPv6
    else
        out += host;
    if (url.port() >= 0)
        out += QLatin1Char(':') + QString::number(url.port());
    const QString path = url.path();
    if ((!path.isEmpty() && path != QStringLiteral("/")) || url.hasQuery() || url.hasFragment())
        out += QLatin1Char('/') + kMarker;
    return out;
}

QString redactUrl(const QString &url)
{
    if (url.isEmpty())
        return {};
    return redactUrl(QUrl(url, QUrl::TolerantMode));
}

QString redactAddressesIn(const QString &text)
{
    static const QRegularExpression address(QStringLiteral(
        R"((?<url>[A-Za-z][A-Za-z0-9+.\-]*://[^\s"'<>]*))"
        R"(|(?<path>(?<![^\s"'(\[<=,:])/[^\s"'<>]+))"
        R"(|(?<query>\?[^\s"'<>=]*=[^\s"'<>]*))"));
    QString out;
    qsizetype from = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        if (match.capturedLength(QStringLiteral("url")) > 0)
            out += redactUrl(match.captured(QStringLiteral("url")));
        else if (match.capturedLength(QStringLiteral("path")) > 0)
            out += QLatin1Char('/') + kMarker;
        else
            out += QLatin1Char('?') + kMarker;
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace quorvel::common
