// The monitoring rules as tables: the connection row's second line, every line
// of the detail sheet under its condition, the poll schedule with its back-off
// and the redacted log export.
#include "views/monitoring/monitoring_rules.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorvel::monitoring;
using quorvel::models::DnsMode;
using quorvel::models::Log;
using quorvel::models::LogLevel;
using quorvel::models::TrackerInfo;

namespace {

TrackerInfo connection(const QString &process, qint64 uid)
{
    TrackerInfo info;
    info.id = QStringLiteral("c1");
    info.upload = 1536;
    info.download = 0;
    info.start = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
    info.metadata.network = QStringLiteral("tcp");
    info.metadata.process = process;
    info.metadata.uid = uid;
    info.rule = QStringLiteral("MATCH");
    return info;
}

QStringList keys(const QList<DetailLine> &lines)
{
    QStringList out;
    for (const auto &line : lines) {
        out.append(line.labelKey);
    }
    return out;
}

QString valueOf(const QList<DetailLine> &lines, const QString &key)
{
    for (const auto &line : lines) {
        if (line.labelKey == key) {
            return line.value;
        }
    }
    return QStringLiteral("<absent>");
}

} // namespace

TEST(MonitoringRules, RowSubtitleAndProcessTexts)
{
    struct Case { const char *process; qint64 uid; const char *row; const char *detail; };
    const Case cases[] = {
        {"curl", 0, "Just now · curl · 1.5KB ↑ 0B ↓", "curl"},
        {"curl", 1000, "Just now · curl(1000) · 1.5KB ↑ 0B ↓", "curl(1000)"},
        {"", 0, "Just now · 1.5KB ↑ 0B ↓", "<absent>"},
        {"", 1000, "Just now · (1000) · 1.5KB ↑ 0B ↓", "(1000)"},
        // the row trims the process text, the sheet does not
        {" sh ", 0, "Just now · sh · 1.5KB ↑ 0B ↓", " sh "},
    };
    for (const Case &c : cases) {
        const auto info = connection(QString::fromUtf8(c.process), c.uid);
        EXPECT_EQ(connectionSubtitle(info, QStringLiteral("Just now")), QString::fromUtf8(c.row)) << c.process;
        EXPECT_EQ(valueOf(detailLines(info), QStringLiteral("process")), QString::fromUtf8(c.detail)) << c.process;
    }
}

TEST(MonitoringRules, DetailValues)
{
    struct Case { const char *rule, *payload, *ip, *port, *ruleText, *endpoint; };
    const Case cases[] = {
        {"DOMAIN", "example.com", "1.2.3.4", "443", "DOMAIN(example.com)", "1.2.3.4:443"},
        {"MATCH", "", "1.2.3.4", "", "MATCH", "1.2.3.4"},
        {"MATCH", "", "", "443", "MATCH", "<absent>"},
    };
    for (const Case &c : cases) {
        auto info = connection(QString(), 0);
        info.rule = QString::fromUtf8(c.rule);
        info.rulePayload = QString::fromUtf8(c.payload);
        info.metadata.sourceIP = info.metadata.destinationIP = QString::fromUtf8(c.ip);
        info.metadata.sourcePort = info.metadata.destinationPort = QString::fromUtf8(c.port);
        const auto lines = detailLines(info);
        EXPECT_EQ(valueOf(lines, QStringLiteral("rule")), QString::fromUtf8(c.ruleText)) << c.rule;
        EXPECT_EQ(valueOf(lines, QStringLiteral("source")), QString::fromUtf8(c.endpoint)) << c.ip << c.port;
        EXPECT_EQ(valueOf(lines, QStringLiteral("destination")), QString::fromUtf8(c.endpoint)) << c.ip << c.port;
    }
}

TEST(MonitoringRules, DetailLinesOrderAndConditions)
{
    auto bare = connection(QString(), 0);
    EXPECT_EQ(keys(detailLines(bare)),
              (QStringList{"creationTime", "networkType", "rule", "upload", "download", "proxyChains"}));
    EXPECT_EQ(valueOf(detailLines(bare), QStringLiteral("creationTime")), QStringLiteral("2026-03-04 05:06:07"));
    EXPECT_EQ(valueOf(detailLines(bare), QStringLiteral("upload")), QStringLiteral("1.5KB"));
    EXPECT_EQ(valueOf(detailLines(bare), QStringLiteral("download")), QStringLiteral("0B"));

    auto full = connection(QStringLiteral("curl"), 0);
    auto &m = full.metadata;
    m.host = QStringLiteral("example.com");
    m.sourceIP = QStringLiteral("127.0.0.1");
    m.destinationIP = QStringLiteral("1.2.3.4");
    m.destinationGeoIP = QStringList{QStringLiteral("US"), QStringLiteral("CA")};
    m.destinationIPASN = QStringLiteral("AS1");
    m.dnsMode = DnsMode::fakeIp;
    m.specialProxy = QStringLiteral("p");
    m.specialRules = QStringLiteral("r");
    m.remoteDestination = QStringLiteral("d");
    full.chains = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    const auto lines = detailLines(full);
    EXPECT_EQ(keys(lines),
              (QStringList{"creationTime", "process", "networkType", "rule", "host", "source", "destination",
                           "upload", "download", "destinationGeoIP", "destinationIPASN", "dnsMode", "specialProxy",
                           "specialRules", "remoteDestination", "proxyChains"}));
    EXPECT_EQ(valueOf(lines, QStringLiteral("destinationGeoIP")), QStringLiteral("US CA"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("dnsMode")), QStringLiteral("fakeIp"));
}

TEST(MonitoringRules, PollScheduleBacksOffAndRecovers)
{
    struct Case { int failures; long long delayMs; bool silent; };
    const Case cases[] = {
        {0, 1000, false}, {1, 2000, true}, {2, 4000, true}, {3, 8000, true},
        {4, 16000, true}, {5, 30000, true}, {6, 30000, true}, {1000, 30000, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pollDelay(c.failures).count(), c.delayMs) << c.failures;
        EXPECT_EQ(coreNotAnswering(c.failures), c.silent) << c.failures;
    }
}

TEST(MonitoringRules, ExportedLogIsRedacted)
{
    const QList<Log> logs{
        Log{LogLevel::info, QStringLiteral("fetch https://panel.example/api/v1/sub?token=s3cret done"),
            QStringLiteral("2026-03-04 05:06:07")},
        Log{LogLevel::error, QStringLiteral("plain"), QStringLiteral("2026-03-04 05:06:08")},
    };
    const QString text = exportLogText(logs);
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(text.contains(QStringLiteral("/api/v1")));
    EXPECT_TRUE(text.contains(QStringLiteral("https://panel.example")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(text.endsWith(QStringLiteral("Log(logLevel: LogLevel.error, payload: plain, dateTime: 2026-03-04 05:06:08)")))
        << text.toStdString();
    EXPECT_EQ(exportLogText({}), QString());
    EXPECT_EQ(exportFileName(QDate(2026, 1, 2)), QStringLiteral("Quorvel_2026-01-02.log"));
}

TEST(MonitoringRules, LogLevelColoursAndRelativeAges)
{
    struct Level { LogLevel level; const char *role; };
    const Level levels[] = {
        {LogLevel::debug, "onSurfaceVariant"}, {LogLevel::info, "onSurface"}, {LogLevel::warning, "tertiary"},
        {LogLevel::error, "error"},            {LogLevel::silent, "outline"},
    };
    for (const Level &c : levels) {
        EXPECT_EQ(logLevelColorRole(c.level), QString::fromLatin1(c.role)) << c.role;
    }

    const QDateTime now(QDate(2026, 3, 4), QTime(12, 0, 0), QTimeZone::utc());
    struct Age { qint64 secondsAgo; const char *text; };
    const Age ages[] = {
        {-5, "Just now"},         {0, "Just now"},           {59, "Just now"},
        {60, "1 minute ago"},     {150, "2 minutes ago"},    {3600, "1 hour ago"},
        {86400 * 2, "2 days ago"}, {86400 * 45, "1 month ago"}, {86400 * 800, "2 years ago"},
    };
    for (const Age &c : ages) {
        EXPECT_EQ(ageText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text)) << c.secondsAgo;
    }
}

TEST(MonitoringRules, NewestFirstReversesWithoutTouchingTheSource)
{
    const QList<int> source{1, 2, 3};
    EXPECT_EQ(newestFirst(source), (QList<int>{3, 2, 1}));
    EXPECT_EQ(source, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(newestFirst(QList<int>{}).isEmpty());
}
