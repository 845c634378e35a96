#include "common/extensions.h"

#include <QCryptographicHash>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QUrl>

#include <mutex>

namespace quorvel::common {

namespace Utils {

std::optional<l10n::LocaleId> getLocaleForString(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(u'_');
    switch (parts.size()) {
    case 1:
        return l10n::LocaleId{parts[0], std::nullopt, std::nullopt};
    case 2:
        return l10n::LocaleId{parts[0], std::nullopt, parts[1]};
    case 3:
        return l10n::LocaleId{parts[0], parts[1], parts[2]};
    default:
        return std::nullopt;
    }
}

QString logFile(const QDateTime &now)
{
    return QStringLiteral("Quorvel_") + DateTimeExtension::show(now) + QStringLiteral(".log");
}

QString pickLocalIpAddress(const QList<InterfaceAddresses> &interfaces)
{
    QList<InterfaceAddresses> sorted = interfaces;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        const bool wifiA = NetworkInterfaceExt::isWifi(a);
        const bool wifiB = NetworkInterfaceExt::isWifi(b);
        if (wifiA != wifiB)
            return wifiA;
        return NetworkInterfaceExt::includesIPv4(a) && !NetworkInterfaceExt::includesIPv4(b);
    });
    for (const auto &interface : sorted) {
        if (interface.addresses.isEmpty())
            continue;
        QList<QHostAddress> addresses = interface.addresses;
        std::stable_sort(addresses.begin(), addresses.end(), [](const QHostAddress &a, const QHostAddress &b) {
            return a.protocol() == QAbstractSocket::IPv4Protocol && b.protocol() != QAbstractSocket::IPv4Protocol;
        });
        return addresses.front().toString();
    }
    return QString();
}

QString getLocalIpAddress()
{
    QList<InterfaceAddresses> interfaces;
    for (const auto &interface : QNetworkInterface::allInterfaces()) {
        InterfaceAddresses entry{interface.humanReadableName(), {}};
        for (const auto &address : interface.addressEntries()) {
            const QHostAddress ip = address.ip();
            if (ip.isLoopback() || ip.isLinkLocal())
                continue;
            entry.addresses.append(ip);
        }
        interfaces.append(entry);
    }
    return pickLocalIpAddress(interfaces);
}

} // namespace Utils

namespace NetworkInterfaceExt {

bool includesIPv4(const Utils::InterfaceAddresses &interface)
{
    return std::any_of(interface.addresses.begin(), interface.addresses.end(),
                       [](const QHostAddress &a) { return a.protocol() == QAbstractSocket::IPv4Protocol; });
}

bool isWifi(const Utils::InterfaceAddresses &interface)
{
    const QString name = interface.name.toLower();
    return name.contains(u"wlan") || name.contains(u"wi-fi") || name == u"en0" || name == u"eth0";
}

} // namespace NetworkInterfaceExt

namespace StringNullExt {

QString takeFirstValid(const std::optional<QString> &text, const QList<std::optional<QString>> &alternatives)
{
    if (text && !text->trimmed().isEmpty())
        return text->trimmed();
    for (const auto &alternative : alternatives) {
        if (alternative && !alternative->trimmed().isEmpty())
            return alternative->trimmed();
    }
    return QString();
}

} // namespace StringNullExt

namespace StringExtension {

QString toMd5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool isUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http" || scheme == u"https" || scheme == u"ftp") && !url.host().isEmpty();
}

bool isSvg(const QString &text)
{
    return text.endsWith(QStringLiteral(".svg"));
}

std::optional<QByteArray> getBase64(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("base64,(.*)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch() || match.captured(1).isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(match.captured(1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace StringExtension

namespace NumExt {

double clampTextScale(double textScale)
{
    return std::clamp(textScale, 0.8, 1.4);
}

namespace {
std::mutex s_scaleMutex;
std::function<double()> s_scaleSource;

double factor(double textScale)
{
    return (clampTextScale(textScale) - 1.0) * 0.5 + 1.0;
}

double currentScale()
{
    const std::lock_guard lock(s_scaleMutex);
    return s_scaleSource ? s_scaleSource() : 1.0;
}
} // namespace

double ap(double value, double textScale)
{
    return value * factor(textScale);
}

double mAp(double value, double textScale)
{
    return value * std::min(factor(textScale), 1.0);
}

void setTextScaleSource(std::function<double()> source)
{
    const std::lock_guard lock(s_scaleMutex);
    s_scaleSource = std::move(source);
}

double ap(double value)
{
    return ap(value, currentScale());
}

double mAp(double value)
{
    return mAp(value, currentScale());
}

} // namespace NumExt

namespace DateTimeExtension {

QString show(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd"));
}

QString showFull(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool isBeforeNow(const QDateTime &time, const QDateTime &now)
{
    return time < now;
}

QString getLastUpdateTimeDesc(const QDateTime &time, const l10n::AppLocalizations &messages, const QDateTime &now)
{
    const qint64 ageMs = time.msecsTo(now);
    if (ageMs <= 0)
        return messages.text(QStringLiteral("justNow"));
    const qint64 minutes = ageMs / 60000;
    const qint64 hours = ageMs / 3600000;
    const qint64 days = ageMs / 86400000;
    if (days >= 365)
        return messages.count(QStringLiteral("yearsAgo"), static_cast<double>(days / 365));
    if (days >= 30)
        return messages.count(QStringLiteral("monthsAgo"), static_cast<double>(days / 30));
    if (days >= 1)
        return messages.count(QStringLiteral("daysAgo"), static_cast<double>(days));
    if (hours >= 1)
        return messages.count(QStringLiteral("hoursAgo"), static_cast<double>(hours));
    if (minutes < 1)
        return messages.text(QStringLiteral("justNow"));
    return messages.count(QStringLiteral("minutesAgo"), static_cast<double>(minutes));
}

} // namespace DateTimeExtension

namespace DoubleListExt {

qsizetype findInterval(const QList<double> &list, double x)
{
    if (list.isEmpty() || x < list.front())
        return -1;
    if (x >= list.back())
        return list.size() - 1;
    qsizetype low = 0;
    qsizetype high = list.size() - 1;
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        if (list[middle] <= x && x < list[middle + 1])
            return middle;
        if (x < list[middle])
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

} // namespace DoubleListExt

} // namespace quorvel::common
