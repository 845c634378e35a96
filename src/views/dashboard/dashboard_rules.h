#pragma once
// The dashboard's pure rules: connection and plan status, the summaries' texts,
// the location line, the traffic log's formats and the 30-day trend. Everything
// that needs the present time or a time zone takes it, so the rules are tested
// without a clock.
#include "enum/enums.h"
#include "models/patch_clash_config.h"
#include "models/runtime.h"
#include "models/view_state.h"
#include "panel/records.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace quorvel::dashboard {

/// What the power button says, in the order the button knows them.
enum class ConnectionStatus { disconnected, connecting, connected, failed };
enum class PlanStatus { active, expired, none };

inline constexpr QRgb kAccent = 0xFF2F8AF7;

[[nodiscard]] QString connectionStatusText(ConnectionStatus status);
/// First match wins: stopped, then busy or still detecting, then no address found.
[[nodiscard]] ConnectionStatus connectionStatus(bool started, bool busy, bool detectionLoading, bool hasIpInfo);

[[nodiscard]] PlanStatus planStatus(const std::optional<panel::QuorvelSubscription> &subscription,
                                    const QDateTime &now);
/// The node summary's text: a hint to buy or renew, or the node shown for an active plan.
[[nodiscard]] QString nodeText(PlanStatus status, const std::optional<QString> &selectedNodeName);
/// The group whose selection the node summary shows.
[[nodiscard]] QString nodeGroupName(bool globalShown, const std::optional<QString> &currentGroupName,
                                    const std::optional<QString> &firstGroupName);
[[nodiscard]] QString planName(const std::optional<panel::QuorvelSubscription> &subscription, PlanStatus status);
[[nodiscard]] QString planActionText(PlanStatus status);
[[nodiscard]] QString formatGb(qint64 bytes);
[[nodiscard]] QString usageText(const std::optional<panel::QuorvelSubscription> &subscription);
[[nodiscard]] QString validDaysText(const std::optional<panel::QuorvelSubscription> &subscription,
                                    const QDateTime &now);

/// "123ms", or "-ms" while unknown or not above 0.
[[nodiscard]] QString delayText(std::optional<qint64> delay);
enum class DelayTone { muted, good, slow };
[[nodiscard]] DelayTone delayTone(std::optional<qint64> delay, bool colourFlag);
/// The delay is coloured only while connected and once it is known and positive.
[[nodiscard]] bool delayColourFlag(ConnectionStatus status, std::optional<qint64> delay);

/// The connection timer's key: the shown mode, "|" and the trimmed node text.
[[nodiscard]] QString timerKey(bool globalShown, const QString &nodeText);

[[nodiscard]] QString countryCodeToEmoji(const QString &code);
[[nodiscard]] QString countryName(const QString &code);
[[nodiscard]] QString locationText(const QString &countryCode);

/// The WCAG contrast ratio of two opaque colours (1 to 21).
[[nodiscard]] double contrastRatio(const QColor &a, const QColor &b);
/// A focus ring that must stand out from every colour it may be drawn over: the first
/// candidate reaching 3:1 against all of `backdrops`, else the one whose weakest
/// contrast is the strongest.
/// The first of `candidates` that reaches `minRatio` against every one of `backdrops`,
/// else the one whose weakest contrast is the strongest.
[[nodiscard]] QColor firstContrasting(const QList<QColor> &candidates, const QList<QColor> &backdrops, double minRatio);
[[nodiscard]] QColor focusRingColour(const QList<QColor> &candidates, const QList<QColor> &backdrops);
/// A label on `backdrop`: the first candidate with 4.5:1 (normal text), else the most
/// readable one.
[[nodiscard]] QColor textColourOn(const QList<QColor> &candidates, const QColor &backdrop);

/// "1.5KB/s": a speed pill's text of one sample's bytes per second.
[[nodiscard]] QString speedPillText(double bytesPerSecond);

// ---- the account traffic log ----

[[nodiscard]] QString formatBytesValue(qint64 bytes);
[[nodiscard]] QString formatRate(double rate);
[[nodiscard]] QString formatDate(const QDateTime &recordAt, const QTimeZone &zone);
/// (u + d) × rate, halves away from zero.
[[nodiscard]] qint64 billedTotal(const panel::QuorvelTrafficLog &row);

struct TrafficTrendDay
{
    QDate day;
    qint64 upload = 0;
    qint64 download = 0;
    qint64 total = 0;
    bool operator==(const TrafficTrendDay &) const = default;
};

struct TrafficChartData
{
    QList<TrafficTrendDay> days; // 30, oldest first, today last
    double upperBound = 1;
    [[nodiscard]] bool hasTraffic() const;
};

[[nodiscard]] double chartStep(double rawStep);
[[nodiscard]] double chartUpperBound(qint64 largest);
/// The 30 calendar days that end today in `zone`: a day of 23 or 25 hours is
/// still one day, so a daylight-saving change moves no row to another day.
[[nodiscard]] TrafficChartData buildTrendData(const QList<panel::QuorvelTrafficLog> &rows, const QDateTime &now,
                                              const QTimeZone &zone);
/// Rows of the last 30 days (2,592,000 s), newest first.
[[nodiscard]] QList<panel::QuorvelTrafficLog> recentRows(QList<panel::QuorvelTrafficLog> rows, const QDateTime &now);

inline constexpr int kTablePageSize = 10;
[[nodiscard]] int pageCount(int rows);
/// "0 条", else "first-last / count 条".
[[nodiscard]] QString rangeText(int page, int rows);

// ---- the dashboard cards ----

/// The card grid below the page's column: at most this wide, and cards at least
/// `kMinCardWidth` wide at text scale 1 so that a header's title and its trailing text
/// fit on one line; larger text widens them as much, smaller text never narrows them.
inline constexpr int kMaxCardsWidth = 1100;
inline constexpr int kMinCardWidth = 220;
inline constexpr int kMaxCardColumns = 4;
/// As many columns of the least card width at `textScale` as `width` holds with
/// `spacing` between them: 1 to `kMaxCardColumns`.
[[nodiscard]] int cardColumns(double width, double textScale, double spacing);

/// A card's height in rows of the card grid.
[[nodiscard]] int cardRows(models::DashboardWidget widget);
/// The header's catalogue key; empty for the bare mode switch. The VPN card's header is
/// the fixed text "VPN", not a key (`fixedText`).
struct CardHeader
{
    QString key;
    bool fixedText = false;
    bool operator==(const CardHeader &) const = default;
};
[[nodiscard]] CardHeader cardHeader(models::DashboardWidget widget);
/// The chosen cards that this client can show, in their order.
[[nodiscard]] QList<models::DashboardWidget> shownCards(const QList<models::DashboardWidget> &chosen);

/// The last sample, or one of 0 up and 0 down when there is none.
[[nodiscard]] models::Traffic lastSample(const QList<models::Traffic> &samples);
/// (0, 0), (1, 0), then (i + 2, speed of sample i): a flat start even without samples.
[[nodiscard]] QList<QPointF> speedChartPoints(const QList<models::Traffic> &samples);
/// The donut's two arcs, upload + 1 and download + 1, so two zeros still draw.
[[nodiscard]] std::pair<double, double> usageArcs(const models::Traffic &total);
/// The legend beside the donut shows only when the room there holds the wider label and 24 px.
[[nodiscard]] bool usageLegendShown(double besideWidth, double uploadLabelWidth, double downloadLabelWidth);
/// A radio row of the outbound-mode card: a third of the room, at most a body line and 16 px.
[[nodiscard]] double outboundRowHeight(double availableHeight, double bodyLineHeight);

/// What the detection card's bottom line shows.
enum class DetectionLine { address, loading, timeout };
[[nodiscard]] DetectionLine detectionLine(const models::NetworkDetectionState &state);
/// The intranet card: unknown yet, no address at all, or the address.
enum class IntranetLine { loading, noNetwork, address };
[[nodiscard]] IntranetLine intranetLine(const std::optional<QString> &localIp);

/// TUN switched on or off with every other TUN field as it was.
[[nodiscard]] models::PatchClashConfig withTunEnabled(models::PatchClashConfig config, bool enable);

} // namespace quorvel::dashboard
