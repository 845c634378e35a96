#include "views/monitoring/monitoring_rules.h"

#include "common/extensions.h"
#include "common/redact.h"
#include "l10n/app_localizations.h"
#include "models/display_texts.h"
#include "models/traffic_show.h"

#include <QDate>
#include <QStringList>

namespace quorvel::monitoring {

namespace {

QString trafficText(qint64 bytes)
{
    return models::TrafficShowExt::show(models::NumExt::traffic(double(bytes)));
}

QString withSuffix(const QString &head, const QString &tail, const QString &open, const QString &close)
{
    return tail.isEmpty() ? head : head + open + tail + close;
}

constexpr std::chrono::milliseconds kPollInterval{1000};
constexpr std::chrono::milliseconds kPollCeiling{30000};

} // namespace

QString connectionSubtitle(const models::TrackerInfo &info, const QString &ageText)
{
    const QString process = models::TrackerInfoExt::progressText(info);
    QString text = ageText + QStringLiteral(" · ");
    if (!process.isEmpty()) {
        text += process + QStringLiteral(" · ");
    }
    return text + trafficText(info.upload) + QStringLiteral(" ↑ ") + trafficText(info.download) + QStringLiteral(" ↓");
}

QString detailProcessText(const models::TrackerInfo &info)
{
    const auto &m = info.metadata;
    return m.uid != 0 ? m.process + QStringLiteral("(%1)").arg(m.uid) : m.process;
}

QString detailRuleText(const models::TrackerInfo &info)
{
    return withSuffix(info.rule, info.rulePayload, QStringLiteral("("), QStringLiteral(")"));
}

QString detailSourceText(const models::TrackerInfo &info)
{
    return withSuffix(info.metadata.sourceIP, info.metadata.sourcePort, QStringLiteral(":"), QString());
}

QString detailDestinationText(const models::TrackerInfo &info)
{
    return withSuffix(info.metadata.destinationIP, info.metadata.destinationPort, QStringLiteral(":"), QString());
}

QList<DetailLine> detailLines(const models::TrackerInfo &info)
{
    const auto &m = info.metadata;
    QList<DetailLine> lines;
    const auto add = [&lines](const char *key, const QString &value) {
        lines.append(DetailLine{QString::fromLatin1(key), value});
    };
    const auto addIf = [&add](const char *key, const QString &value) {
        if (!value.isEmpty()) {
            add(key, value);
        }
    };
    add("creationTime", info.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    addIf("process", detailProcessText(info));
    add("networkType", m.network);
    add("rule", detailRuleText(info));
    addIf("host", m.host);
    if (!m.sourceIP.isEmpty()) {
        add("source", detailSourceText(info));
    }
    if (!m.destinationIP.isEmpty()) {
        add("destination", detailDestinationText(info));
    }
    add("upload", trafficText(info.upload));
    add("download", trafficText(info.download));
    addIf("destinationGeoIP", m.destinationGeoIP.join(QLatin1Char(' ')));
    addIf("destinationIPASN", m.destinationIPASN);
    if (m.dnsMode) {
        add("dnsMode", models::enumNameQ(*m.dnsMode));
    }
    addIf("specialProxy", m.specialProxy);
    addIf("specialRules", m.specialRules);
    addIf("remoteDestination", m.remoteDestination);
    add("proxyChains", QString());
    return lines;
}

std::chrono::milliseconds pollDelay(int consecutiveFailures)
{
    auto delay = kPollInterval;
    for (int i = 0; i < consecutiveFailures && delay < kPollCeiling; ++i) {
        delay *= 2;
    }
    return std::min(delay, kPollCeiling);
}

bool coreNotAnswering(int consecutiveFailures)
{
    return consecutiveFailures > 0;
}

QString exportLogText(const QList<models::Log> &logs)
{
    QStringList lines;
    lines.reserve(logs.size());
    for (auto log : logs) {
        log.payload = common::redactAddressesIn(log.payload);
        lines.append(log.toString());
    }
    return lines.join(QLatin1Char('\n'));
}

QString logLevelColorRole(models::LogLevel level)
{
    switch (level) {
    case models::LogLevel::debug: return QStringLiteral("onSurfaceVariant");
    case models::LogLevel::info: return QStringLiteral("onSurface");
    case models::LogLevel::warning: return QStringLiteral("tertiary");
    case models::LogLevel::error: return QStringLiteral("error");
    case models::LogLevel::silent: return QStringLiteral("outline");
    }
    return QStringLiteral("onSurface");
}

QString ageText(const QDateTime &start, const QDateTime &now)
{
    return common::DateTimeExtension::getLastUpdateTimeDesc(start, l10n::AppLocalizations{}, now);
}

QString exportFileName(const QDate &today)
{
    return QStringLiteral("Quorvel_%1.log").arg(today.toString(QStringLiteral("yyyy-MM-dd")));
}

QString MonitoringRules::ageText(const QDateTime &start) const
{
    return monitoring::ageText(start, QDateTime::currentDateTime());
}

QString MonitoringRules::exportFileName() const
{
    return monitoring::exportFileName(QDate::currentDate());
}

} // namespace quorvel::monitoring

#include "moc_monitoring_rules.cpp"
