#include "dashboard_rules.h"

#include "models/traffic_show.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quorvel::dashboard {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 kWindowSeconds = 2'592'000; // 30 days
constexpr int kTrendDays = 30;

qint64 orZero(const std::optional<qint64> &v)
{
    return v.value_or(0);
}

} // namespace

QString connectionStatusText(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::disconnected:
        return QStringLiteral("未连接");
    case ConnectionStatus::connecting:
        return QStringLiteral("连接中");
    case ConnectionStatus::connected:
        return QStringLiteral("已连接");
    case ConnectionStatus::failed:
        return QStringLiteral("连接异常");
    }
    return {};
}

ConnectionStatus connectionStatus(bool started, bool busy, bool detectionLoading, bool hasIpInfo)
{
    if (!started) {
        return ConnectionStatus::disconnected;
    }
    if (busy || detectionLoading) {
        return ConnectionStatus::connecting;
    }
    if (!hasIpInfo) {
        return ConnectionStatus::failed;
    }
    return ConnectionStatus::connected;
}

PlanStatus planStatus(const std::optional<panel::QuorvelSubscription> &subscription, const QDateTime &now)
{
    if (!subscription) {
        return PlanStatus::none;
    }
    if (orZero(subscription->totalBytes) <= 0) {
        return PlanStatus::none;
    }
    if (!subscription->expiresAt || !subscription->expiresAt->isValid()) {
        return PlanStatus::active;
    }
    return *subscription->expiresAt > now ? PlanStatus::active : PlanStatus::expired;
}

QString nodeText(PlanStatus status, const std::optional<QString> &selectedNodeName)
{
    switch (status) {
    case PlanStatus::none:
        return QStringLiteral("请先购买套餐");
    case PlanStatus::expired:
        return QStringLiteral("套餐已过期");
    case PlanStatus::active:
        break;
    }
    return selectedNodeName ? *selectedNodeName : QStringLiteral("选择节点");
}

QString nodeGroupName(bool globalShown, const std::optional<QString> &currentGroupName,
                      const std::optional<QString> &firstGroupName)
{
    const QString global = QStringLiteral("GLOBAL");
    const std::optional<QString> chosen = globalShown ? std::optional<QString>(global) : currentGroupName;
    if (chosen && !chosen->trimmed().isEmpty()) {
        return *chosen;
    }
    if (firstGroupName && !firstGroupName->trimmed().isEmpty()) {
        return firstGroupName->trimmed();
    }
    return global;
}

QString planName(const std::optional<panel::QuorvelSubscription> &subscription, PlanStatus status)
{
    switch (status) {
    case PlanStatus::none:
        return QStringLiteral("你还未购买流量包");
    case PlanStatus::expired:
        return QStringLiteral("套餐已过期");
    case PlanStatus::active:
        break;
    }
    if (subscription && subscription->planName && !subscription->planName->isEmpty()) {
        return *subscription->planName;
    }
    return QStringLiteral("Quorvel套餐");
}

QString planActionText(PlanStatus status)
{
    switch (status) {
    case PlanStatus::active:
        return QStringLiteral("续费套餐");
    case PlanStatus::expired:
        return QStringLiteral("去续费");
    case PlanStatus::none:
        break;
    }
    return QStringLiteral("去购买");
}

QString formatGb(qint64 bytes)
{
    return QString::number(double(bytes) / 1024.0 / 1024.0 / 1024.0, 'f', 2);
}

QString usageText(const std::optional<panel::QuorvelSubscription> &subscription)
{
    if (!subscription) {
        return QStringLiteral("0.00 GB / 0.00 GB");
    }
    return formatGb(orZero(subscription->uploadBytes) + orZero(subscription->downloadBytes))
           + QStringLiteral(" GB / ") + formatGb(orZero(subscription->totalBytes)) + QStringLiteral(" GB");
}

QString validDaysText(const std::optional<panel::QuorvelSubscription> &subscription, const QDateTime &now)
{
    if (!subscription) {
        return QStringLiteral("0天");
    }
    // A plan that never ends must not read as one that ends today.
    if (!subscription->expiresAt || !subscription->expiresAt->isValid()) {
        return QStringLiteral("长期有效");
    }
    const qint64 days = std::max<qint64>(0, now.msecsTo(*subscription->expiresAt) / kDayMs);
    return QString::number(days) + QStringLiteral("天");
}

QString delayText(std::optional<qint64> delay)
{
    if (!delay || *delay <= 0) {
        return QStringLiteral("-ms");
    }
    return QString::number(*delay) + QStringLiteral("ms");
}

bool delayColourFlag(ConnectionStatus status, std::optional<qint64> delay)
{
    return status == ConnectionStatus::connected && delay && *delay >= 1;
}

DelayTone delayTone(std::optional<qint64> delay, bool colourFlag)
{
    if (!colourFlag || !delay) {
        return DelayTone::muted;
    }
    return *delay < 600 ? DelayTone::good : DelayTone::slow;
}

QString timerKey(bool globalShown, const QString &nodeText)
{
    return (globalShown ? QStringLiteral("global") : QStringLiteral("rule")) + QLatin1Char('|') + nodeText.trimmed();
}

QString countryCodeToEmoji(const QString &code)
{
    const QString upper = code.toUpper();
    if (upper.size() != 2) {
        return code;
    }
    QString flag;
    for (const QChar c : upper) {
        const char32_t point = char32_t(c.unicode()) + 127397;
        flag += QString::fromUcs4(&point, 1);
    }
    return flag;
}

QString countryName(const QString &code)
{
    static const QHash<QString, QString> table = [] {
        static constexpr std::array<std::pair<const char *, const char *>, 218> rows{{
            {"AD", "Andorra"}, {"AE", "United Arab Emirates"}, {"AF", "Afghanistan"},
            {"AG", "Antigua and Barbuda"}, {"AI", "Anguilla"}, {"AL", "Albania"}, {"AM", "Armenia"},
            {"AO", "Angola"}, {"AR", "Argentina"}, {"AS", "American Samoa"}, {"AT", "Austria"},
            {"AU", "Australia"}, {"AW", "Aruba"}, {"AX", "Aland Islands"}, {"AZ", "Azerbaijan"},
            {"BA", "Bosnia and Herzegovina"}, {"BB", "Barbados"}, {"BD", "Bangladesh"}, {"BE", "Belgium"},
            {"BF", "Burkina Faso"}, {"BG", "Bulgaria"}, {"BH", "Bahrain"}, {"BI", "Burundi"}, {"BJ", "Benin"},
            {"BM", "Bermuda"}, {"BN", "Brunei"}, {"BO", "Bolivia"}, {"BR", "Brazil"}, {"BS", "Bahamas"},
            {"BT", "Bhutan"}, {"BW", "Botswana"}, {"BY", "Belarus"}, {"BZ", "Belize"}, {"CA", "Canada"},
            {"CD", "Congo"}, {"CF", "Central African Republic"}, {"CG", "Congo"}, {"CH", "Switzerland"},
            {"CI", "Cote d Ivoire"}, {"CK", "Cook Islands"}, {"CL", "Chile"}, {"CM", "Cameroon"},
            {"CN", "China"}, {"CO", "Colombia"}, {"CR", "Costa Rica"}, {"CU", "Cuba"}, {"CV", "Cape Verde"},
            {"CW", "Curacao"}, {"CY", "Cyprus"}, {"CZ", "Czechia"}, {"DE", "Germany"}, {"DJ", "Djibouti"},
            {"DK", "Denmark"}, {"DM", "Dominica"}, {"DO", "Dominican Republic"}, {"DZ", "Algeria"},
            {"EC", "Ecuador"}, {"EE", "Estonia"}, {"EG", "Egypt"}, {"ES", "Spain"}, {"ET", "Ethiopia"},
            {"FI", "Finland"}, {"FJ", "Fiji"}, {"FM", "Micronesia"}, {"FR", "France"}, {"GA", "Gabon"},
            {"GB", "United Kingdom"}, {"GD", "Grenada"}, {"GE", "Georgia"}, {"GH", "Ghana"},
            {"GI", "Gibraltar"}, {"GL", "Greenland"}, {"GM", "Gambia"}, {"GN", "Guinea"},
            {"GQ", "Equatorial Guinea"}, {"GR", "Greece"}, {"GT", "Guatemala"}, {"GU", "Guam"},
            {"GW", "Guinea-Bissau"}, {"GY", "Guyana"}, {"HK", "Hong Kong"}, {"HN", "Honduras"},
            {"HR", "Croatia"}, {"HT", "Haiti"}, {"HU", "Hungary"}, {"ID", "Indonesia"}, {"IE", "Ireland"},
            {"IL", "Israel"}, {"IM", "Isle of Man"}, {"IN", "India"}, {"IQ", "Iraq"}, {"IR", "Iran"},
            {"IS", "Iceland"}, {"IT", "Italy"}, {"JE", "Jersey"}, {"JM", "Jamaica"}, {"JO", "Jordan"},
            {"JP", "Japan"}, {"KE", "Kenya"}, {"KG", "Kyrgyzstan"}, {"KH", "Cambodia"}, {"KI", "Kiribati"},
            {"KM", "Comoros"}, {"KN", "Saint Kitts and Nevis"}, {"KP", "North Korea"}, {"KR", "South Korea"},
            {"KW", "Kuwait"}, {"KY", "Cayman Islands"}, {"KZ", "Kazakhstan"}, {"LA", "Laos"},
            {"LB", "Lebanon"}, {"LC", "Saint Lucia"}, {"LI", "Liechtenstein"}, {"LK", "Sri Lanka"},
            {"LR", "Liberia"}, {"LS", "Lesotho"}, {"LT", "Lithuania"}, {"LU", "Luxembourg"}, {"LV", "Latvia"},
            {"LY", "Libya"}, {"MA", "Morocco"}, {"MC", "Monaco"}, {"MD", "Moldova"}, {"ME", "Montenegro"},
            {"MG", "Madagascar"}, {"MH", "Marshall Islands"}, {"MK", "North Macedonia"}, {"ML", "Mali"},
            {"MM", "Myanmar"}, {"MN", "Mongolia"}, {"MO", "Macau"}, {"MP", "Northern Mariana Islands"},
            {"MR", "Mauritania"}, {"MS", "Montserrat"}, {"MT", "Malta"}, {"MU", "Mauritius"},
            {"MV", "Maldives"}, {"MW", "Malawi"}, {"MX", "Mexico"}, {"MY", "Malaysia"}, {"MZ", "Mozambique"},
            {"NA", "Namibia"}, {"NC", "New Caledonia"}, {"NE", "Niger"}, {"NG", "Nigeria"},
            {"NI", "Nicaragua"}, {"NL", "Netherlands"}, {"NO", "Norway"}, {"NP", "Nepal"}, {"NR", "Nauru"},
            {"NZ", "New Zealand"}, {"OM", "Oman"}, {"PA", "Panama"}, {"PE", "Peru"},
            {"PF", "French Polynesia"}, {"PG", "Papua New Guinea"}, {"PH", "Philippines"}, {"PK", "Pakistan"},
            {"PL", "Poland"}, {"PR", "Puerto Rico"}, {"PS", "Palestine"}, {"PT", "Portugal"}, {"PW", "Palau"},
            {"PY", "Paraguay"}, {"QA", "Qatar"}, {"RO", "Romania"}, {"RS", "Serbia"}, {"RU", "Russia"},
            {"RW", "Rwanda"}, {"SA", "Saudi Arabia"}, {"SB", "Solomon Islands"}, {"SC", "Seychelles"},
            {"SD", "Sudan"}, {"SE", "Sweden"}, {"SG", "Singapore"}, {"SI", "Slovenia"}, {"SK", "Slovakia"},
            {"SL", "Sierra Leone"}, {"SM", "San Marino"}, {"SN", "Senegal"}, {"SO", "Somalia"},
            {"SR", "Suriname"}, {"SS", "South Sudan"}, {"ST", "Sao Tome and Principe"}, {"SV", "El Salvador"},
            {"SY", "Syria"}, {"SZ", "Eswatini"}, {"TC", "Turks and Caicos Islands"}, {"TD", "Chad"},
            {"TG", "Togo"}, {"TH", "Thailand"}, {"TJ", "Tajikistan"}, {"TL", "Timor-Leste"},
            {"TM", "Turkmenistan"}, {"TN", "Tunisia"}, {"TO", "Tonga"}, {"TR", "Turkey"},
            {"TT", "Trinidad and Tobago"}, {"TV", "Tuvalu"}, {"TW", "Taiwan"}, {"TZ", "Tanzania"},
            {"UA", "Ukraine"}, {"UG", "Uganda"}, {"US", "United States"}, {"UY", "Uruguay"},
            {"UZ", "Uzbekistan"}, {"VA", "Vatican City"}, {"VC", "Saint Vincent and the Grenadines"},
            {"VE", "Venezuela"}, {"VG", "British Virgin Islands"}, {"VI", "U.S. Virgin Islands"},
            {"VN", "Vietnam"}, {"VU", "Vanuatu"}, {"WS", "Samoa"}, {"YE", "Yemen"}, {"ZA", "South Africa"},
            {"ZM", "Zambia"}, {"ZW", "Zimbabwe"},
        }};
        QHash<QString, QString> map;
        map.reserve(qsizetype(rows.size()));
        for (const auto &[key, name] : rows) {
            map.insert(QString::fromLatin1(key), QString::fromLatin1(name));
        }
        return map;
    }();
    const QString upper = code.toUpper();
    return table.value(upper, upper);
}

QString locationText(const QString &countryCode)
{
    return countryCodeToEmoji(countryCode) + QLatin1Char(' ') + countryName(countryCode);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor firstContrasting(const QList<QColor> &candidates, const QList<QColor> &backdrops, double minRatio)
{
    QColor best;
    double bestWeakest = -1;
    for (const QColor &candidate : candidates) {
        double weakest = 21;
        for (const QColor &backdrop : backdrops) {
            weakest = std::min(weakest, contrastRatio(candidate, backdrop));
        }
        if (weakest >= minRatio) {
            return candidate;
        }
        if (weakest > bestWeakest) {
            bestWeakest = weakest;
            best = candidate;
        }
    }
    return best;
}

QColor focusRingColour(const QList<QColor> &candidates, const QList<QColor> &backdrops)
{
    return firstContrasting(candidates, backdrops, 3.0);
}

QColor textColourOn(const QList<QColor> &candidates, const QColor &backdrop)
{
    return firstContrasting(candidates, {backdrop}, 4.5);
}

QString speedPillText(double bytesPerSecond)
{
    return models::TrafficShowExt::show(models::NumExt::traffic(bytesPerSecond)) + QStringLiteral("/s");
}

// ---- traffic log ----

QString formatBytesValue(qint64 bytes)
{
    static constexpr std::array<const char *, 5> units{"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    std::size_t divisions = 0;
    while (value >= 1024 && divisions < 4) {
        value /= 1024;
        ++divisions;
    }
    return QString::number(value, 'f', divisions == 0 ? 0 : 1) + QLatin1Char(' ') + QLatin1String(units[divisions]);
}

QString formatRate(double rate)
{
    return QString::number(rate, 'f', 2) + QLatin1Char('x');
}

QString formatDate(const QDateTime &recordAt, const QTimeZone &zone)
{
    return recordAt.toTimeZone(zone).date().toString(QStringLiteral("MM-dd"));
}

qint64 billedTotal(const panel::QuorvelTrafficLog &row)
{
    return qint64(std::llround(double(row.uploadBytes + row.downloadBytes) * row.serverRate));
}

bool TrafficChartData::hasTraffic() const
{
    return std::any_of(days.begin(), days.end(), [](const TrafficTrendDay &d) { return d.total > 0; });
}

double chartStep(double rawStep)
{
    if (!(rawStep > 0)) {
        return 1;
    }
    const double magnitude = std::pow(10.0, std::floor(std::log10(rawStep)));
    const double normalized = rawStep / magnitude;
    static constexpr std::array<double, 11> nice{1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0};
    for (const double n : nice) {
        // A hair of tolerance: 0.74 / 0.1 is 7.3999..., 0.8 / 0.1 is 8.000...1.
        if (n >= normalized - 1e-9) {
            return magnitude * n;
        }
    }
    return magnitude * 10.0;
}

double chartUpperBound(qint64 largest)
{
    const double v = double(largest);
    if (v < 1) {
        return 1;
    }
    double unit = 1;
    const double maxUnit = 1024.0 * 1024.0 * 1024.0 * 1024.0;
    while (v / unit >= 1024 && unit < maxUnit) {
        unit *= 1024;
    }
    const double scaled = v / unit;
    const double step = chartStep(scaled / 5);
    return std::ceil(scaled / step - 1e-9) * step * unit;
}

TrafficChartData buildTrendData(const QList<panel::QuorvelTrafficLog> &rows, const QDateTime &now,
                                const QTimeZone &zone)
{
    QHash<QDate, TrafficTrendDay> byDay;
    for (const auto &row : rows) {
        const QDate date = row.recordAt.toTimeZone(zone).date();
        TrafficTrendDay &day = byDay[date];
        day.day = date;
        day.upload += row.uploadBytes;
        day.download += row.downloadBytes;
        day.total += billedTotal(row);
    }
    TrafficChartData data;
    const QDate today = now.toTimeZone(zone).date();
    qint64 largest = 0;
    for (int n = kTrendDays - 1; n >= 0; --n) {
        const QDate date = today.addDays(-n);
        TrafficTrendDay day = byDay.value(date);
        day.day = date;
        largest = std::max({largest, day.upload, day.download, day.total});
        data.days.append(day);
    }
    data.upperBound = chartUpperBound(largest);
    return data;
}

QList<panel::QuorvelTrafficLog> recentRows(QList<panel::QuorvelTrafficLog> rows, const QDateTime &now)
{
    const QDateTime cutOff = now.addSecs(-kWindowSeconds);
    rows.removeIf([&](const panel::QuorvelTrafficLog &row) { return row.recordAt < cutOff; });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.recordAt > b.recordAt; });
    return rows;
}

int pageCount(int rows)
{
    return rows <= 0 ? 1 : (rows - 1) / kTablePageSize + 1;
}

QString rangeText(int page, int rows)
{
    if (rows <= 0) {
        return QStringLiteral("0 条");
    }
    const int first = page * kTablePageSize;
    const int onPage = std::max(0, std::min(kTablePageSize, rows - first));
    return QStringLiteral("%1-%2 / %3 条").arg(first + 1).arg(first + onPage).arg(rows);
}

// ---- the dashboard cards ----

int cardColumns(double width, double textScale, double spacing)
{
    const double minCardWidth = kMinCardWidth * std::max(1.0, textScale);
    if (!(width > 0) || !(minCardWidth > 0)) {
        return 1;
    }
    const double fits = std::floor((width + std::max(0.0, spacing)) / (minCardWidth + std::max(0.0, spacing)));
    return int(std::clamp(fits, 1.0, double(kMaxCardColumns)));
}

int cardRows(models::DashboardWidget widget)
{
    switch (widget) {
    case models::DashboardWidget::networkSpeed:
    case models::DashboardWidget::trafficUsage:
    case models::DashboardWidget::outboundMode:
        return 2;
    case models::DashboardWidget::outboundModeV2:
    case models::DashboardWidget::networkDetection:
    case models::DashboardWidget::intranetIp:
    case models::DashboardWidget::memoryInfo:
    case models::DashboardWidget::tunButton:
    case models::DashboardWidget::systemProxyButton:
    case models::DashboardWidget::vpnButton:
        return 1;
    }
    return 1;
}

CardHeader cardHeader(models::DashboardWidget widget)
{
    switch (widget) {
    case models::DashboardWidget::networkSpeed:
        return {QStringLiteral("networkSpeed")};
    case models::DashboardWidget::trafficUsage:
        return {QStringLiteral("trafficUsage")};
    case models::DashboardWidget::outboundMode:
        return {QStringLiteral("outboundMode")};
    case models::DashboardWidget::outboundModeV2:
        return {};
    case models::DashboardWidget::networkDetection:
        return {QStringLiteral("networkDetection")};
    case models::DashboardWidget::intranetIp:
        return {QStringLiteral("intranetIP")};
    case models::DashboardWidget::memoryInfo:
        return {QStringLiteral("memoryInfo")};
    case models::DashboardWidget::tunButton:
        return {QStringLiteral("tun")};
    case models::DashboardWidget::systemProxyButton:
        return {QStringLiteral("systemProxy")};
    case models::DashboardWidget::vpnButton:
        return {QStringLiteral("VPN"), true};
    }
    return {};
}

QList<models::DashboardWidget> shownCards(const QList<models::DashboardWidget> &chosen)
{
    QList<models::DashboardWidget> shown;
    for (const models::DashboardWidget widget : chosen) {
        if (!shown.contains(widget)) {
            shown.append(widget);
        }
    }
    return shown;
}

models::Traffic lastSample(const QList<models::Traffic> &samples)
{
    return samples.isEmpty() ? models::Traffic{models::Number(qint64(0)), models::Number(qint64(0))} : samples.last();
}

QList<QPointF> speedChartPoints(const QList<models::Traffic> &samples)
{
    QList<QPointF> points{{0, 0}, {1, 0}};
    points.reserve(samples.size() + 2);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        points.append({double(i + 2), models::TrafficExt::speed(samples[i]).toDouble()});
    }
    return points;
}

std::pair<double, double> usageArcs(const models::Traffic &total)
{
    return {total.up.toDouble() + 1, total.down.toDouble() + 1};
}

bool usageLegendShown(double besideWidth, double uploadLabelWidth, double downloadLabelWidth)
{
    return besideWidth >= std::max(uploadLabelWidth, downloadLabelWidth) + 24;
}

double outboundRowHeight(double availableHeight, double bodyLineHeight)
{
    return std::min(availableHeight / 3, bodyLineHeight + 16);
}

DetectionLine detectionLine(const models::NetworkDetectionState &state)
{
    if (state.ipInfo) {
        return DetectionLine::address;
    }
    return state.isLoading ? DetectionLine::loading : DetectionLine::timeout;
}

IntranetLine intranetLine(const std::optional<QString> &localIp)
{
    if (!localIp) {
        return IntranetLine::loading;
    }
    return localIp->isEmpty() ? IntranetLine::noNetwork : IntranetLine::address;
}

models::PatchClashConfig withTunEnabled(models::PatchClashConfig config, bool enable)
{
    config.tun.enable = enable;
    return config;
}

} // namespace quorvel::dashboard
