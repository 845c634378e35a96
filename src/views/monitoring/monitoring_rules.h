#pragma once
// The monitoring pages' rules as plain functions: the connection row's texts,
// the detail sheet's lines, the connections poll schedule and the log export
// text. The pages call them through the MonitoringRules singleton so that
// everything a row or a sheet shows is decided (and tested) without a window.
#include "models/log_entry.h"
#include "models/runtime.h"

#include <QDateTime>
#include <QList>
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace quorvel::monitoring {

/// The row's second line: "<age> · [<process> · ]<up> ↑ <down> ↓".
/// The age text comes from the caller so the line does not depend on the clock.
[[nodiscard]] QString connectionSubtitle(const models::TrackerInfo &info, const QString &ageText);

/// The process line of the detail sheet: name, then "(uid)" when the uid is
/// not 0; not trimmed (unlike the row's text).
[[nodiscard]] QString detailProcessText(const models::TrackerInfo &info);
/// "rule(payload)", or the rule alone when the payload is empty.
[[nodiscard]] QString detailRuleText(const models::TrackerInfo &info);
/// "ip:port", or the IP alone when the port is empty.
[[nodiscard]] QString detailSourceText(const models::TrackerInfo &info);
[[nodiscard]] QString detailDestinationText(const models::TrackerInfo &info);

/// One line of the detail sheet: the message key of its label and its value.
/// The chain line comes last with an empty value; the sheet draws the chains
/// as chips beside it.
struct DetailLine {
    QString labelKey;
    QString value;
    bool operator==(const DetailLine &) const = default;
};
[[nodiscard]] QList<DetailLine> detailLines(const models::TrackerInfo &info);

/// When the next connections fetch starts after the previous one ended.
/// A core that answers is asked again after 1 s. One that does not is still
/// asked, so that the list recovers by itself when the core comes back, but
/// each further failure doubles the wait, up to 30 s, so a hung core is not
/// flooded with requests.
[[nodiscard]] std::chrono::milliseconds pollDelay(int consecutiveFailures);
/// From the first failed fetch on the page says that the core is not answering.
[[nodiscard]] bool coreNotAnswering(int consecutiveFailures);

/// The exported log: one entry's text form per line, joined with line feeds.
/// Payloads carry subscription and API addresses with their tokens, so every
/// address in a payload is cut down to scheme, host and port first.
[[nodiscard]] QString exportLogText(const QList<models::Log> &logs);
/// "Quorvel_<yyyy-mm-dd>.log".
[[nodiscard]] QString exportFileName(const QDate &today);

/// The colour role that draws a log entry's payload: debug on-surface-variant,
/// info the default text colour (on-surface), warning tertiary, error error,
/// silent outline.
[[nodiscard]] QString logLevelColorRole(models::LogLevel level);

/// The row's relative age of a connection: "Just now" under a minute, then
/// minutes, hours, days, months or years ago, in the current locale.
[[nodiscard]] QString ageText(const QDateTime &start, const QDateTime &now);

/// Newest first: the requests and logs pages show their lists bottom-up.
template <typename T>
[[nodiscard]] QList<T> newestFirst(const QList<T> &oldestFirst)
{
    return QList<T>(oldestFirst.crbegin(), oldestFirst.crend());
}

/// The rules for QML.
class MonitoringRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The diagnostics screen's own accent and success colours.
    Q_PROPERTY(QColor diagnosticsAccent READ diagnosticsAccent CONSTANT)
    Q_PROPERTY(QColor diagnosticsSuccess READ diagnosticsSuccess CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] static QColor diagnosticsAccent() { return QColor(0x2F, 0x8A, 0xF7); }
    [[nodiscard]] static QColor diagnosticsSuccess() { return QColor(0x17, 0xBF, 0x8F); }
    Q_INVOKABLE int pollDelayMs(int failures) const { return int(pollDelay(failures).count()); }
    Q_INVOKABLE bool coreNotAnswering(int failures) const { return monitoring::coreNotAnswering(failures); }
    Q_INVOKABLE QString exportFileName() const;
    Q_INVOKABLE QString ageText(const QDateTime &start) const;
};

} // namespace quorvel::monitoring
