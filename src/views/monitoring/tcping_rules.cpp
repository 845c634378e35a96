#include "views/monitoring/tcping_rules.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvel::monitoring {

namespace {

std::optional<qint64> readInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

TcpingAttempt TcpingAttempt::succeeded(int sequence, const QString &ip, qint64 latencyMs)
{
    return TcpingAttempt{sequence, true, ip, latencyMs, QString()};
}

TcpingAttempt TcpingAttempt::failed(int sequence, const QString &error, std::optional<QString> ip)
{
    return TcpingAttempt{sequence, false, std::move(ip), 0, error};
}

TcpingSummary TcpingSummary::fromAttempts(const QList<TcpingAttempt> &attempts)
{
    QList<qint64> latencies;
    for (const auto &a : attempts) {
        if (a.success) {
            latencies.append(a.latencyMs);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    TcpingSummary s;
    s.total = int(attempts.size());
    s.successes = int(latencies.size());
    if (!latencies.isEmpty()) {
        qint64 sum = 0;
        for (qint64 l : latencies) {
            sum += l;
        }
        s.minimum = latencies.front();
        s.maximum = latencies.back();
        s.average = qint64(std::llround(double(sum) / double(latencies.size())));
    }
    return s;
}

std::optional<TcpingTarget> parseTcpingTarget(const QString &targetField, const QString &portField)
{
    const QString target = targetField.trimmed();
    QString portText = portField.trimmed();
    if (target.isEmpty()) {
        return std::nullopt;
    }
    QString host = target;
    if (target.startsWith(QLatin1Char('['))) {
        const qsizetype close = target.indexOf(QLatin1Char(']'));
        if (close >= 0) {
            host = target.mid(1, close - 1);
            const QString rest = target.mid(close + 1).trimmed();
            if (rest.startsWith(QLatin1Char(':'))) {
                portText = rest.mid(1);
            }
        }
    } else if (target.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = target.indexOf(QLatin1Char(':'));
        if (colon > 0 && colon < target.size() - 1 && readInteger(target.mid(colon + 1))) {
            host = target.left(colon);
            portText = target.mid(colon + 1);
        }
    }
    const auto port = readInteger(portText);
    host = host.trimmed();
    if (host.isEmpty() || !port || !tcpingPortUsable(*port)) {
        return std::nullopt;
    }
    return TcpingTarget{host, *port, QStringLiteral("%1:%2").arg(host).arg(*port), false};
}

int parseTcpingCount(const QString &countField)
{
    const auto count = readInteger(countField);
    if (!count) {
        return 5;
    }
    return int(std::clamp<qint64>(*count, 1, 30));
}

std::optional<qint64> parseTcpingPort(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            return std::nullopt;
        }
        return qint64(std::trunc(d));
    }
    default:
        return value.isValid() ? readInteger(value.toString()) : std::nullopt;
    }
}

bool tcpingPortUsable(qint64 port)
{
    return port >= 1 && port <= 65535;
}

QString tcpingFriendlyError(const std::optional<QString> &error)
{
    if (!error) {
        return QStringLiteral("未知错误");
    }
    const QString &text = *error;
    struct Rule { const char *needle; const char *words; };
    static constexpr Rule rules[] = {
        {"timed out", "连接超时"},          {"TimeoutException", "连接超时"},
        {"Connection refused", "端口拒绝连接"}, {"Failed host lookup", "域名无法解析"},
        {"Connection reset", "连接被重置"},
    };
    for (const Rule &r : rules) {
        if (text.contains(QLatin1String(r.needle))) {
            return QString::fromUtf8(r.words);
        }
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return QString(text).replace(spaces, QStringLiteral(" "));
}

QString tcpingCleanError(const QString &error)
{
    QString text = error;
    for (const QString &prefix : {QStringLiteral("Exception: "), QStringLiteral("ClientException: ")}) {
        const qsizetype at = text.indexOf(prefix);
        if (at >= 0) {
            text.remove(at, prefix.size());
        }
    }
    return text.trimmed();
}

QStringList ipv4First(const QStringList &addresses)
{
    QStringList v4;
    QStringList v6;
    for (const QString &a : addresses) {
        (QHostAddress(a).protocol() == QAbstractSocket::IPv6Protocol ? v6 : v4).append(a);
    }
    return v4 + v6;
}

} // namespace quorvel::monitoring
