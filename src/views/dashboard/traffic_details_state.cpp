#include "traffic_details_state.h"

#include "panel/api.h"
#include "panel/auth_service.h"

#include <QDateTime>
#include <QPointer>

#include <cmath>

namespace quorvel::dashboard {

namespace {

TrafficDetailsState::Sources &sources()
{
    static TrafficDetailsState::Sources s;
    return s;
}

panel::QuorvelAuthService &service()
{
    return sources().service ? *sources().service : panel::QuorvelAuthService::instance();
}

QDateTime now()
{
    return sources().clock ? QDateTime::fromMSecsSinceEpoch(sources().clock()) : QDateTime::currentDateTime();
}

QTimeZone zone()
{
    return sources().zone.value_or(QTimeZone::systemTimeZone());
}

QCoro::Task<QList<panel::QuorvelTrafficLog>> fetchFromAccount()
{
    panel::QuorvelAuthService &account = service();
    std::optional<panel::QuorvelSession> session = account.sessionNotifier.value();
    if (!session) {
        auto restoring = account.restoreSession();
        session = co_await restoring;
    }
    if (!session) {
        throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
    }
    auto fetching = account.fetchTrafficLogs(*session);
    co_return co_await fetching;
}

} // namespace

TrafficDetailsState::TrafficDetailsState(QObject *parent) : QObject(parent)
{
    m_chart = buildTrendData({}, now(), zone());
    refresh();
}

TrafficDetailsState::~TrafficDetailsState() = default;

void TrafficDetailsState::setSources(Sources s)
{
    sources() = std::move(s);
}

void TrafficDetailsState::refresh()
{
    auto task = load();
    Q_UNUSED(task)
}

QCoro::Task<> TrafficDetailsState::load()
{
    const int generation = ++*m_generation;
    const std::weak_ptr<int> alive = m_generation;
    m_loading = true;
    m_error.clear();
    m_selected.reset();
    m_page = 0;
    Q_EMIT changed();
    Q_EMIT pageChanged();
    Q_EMIT selectionChanged();
    QString error;
    QList<panel::QuorvelTrafficLog> rows;
    try {
        if (const auto fetch = sources().fetch) {
            auto fetching = fetch();
            rows = co_await fetching;
        } else {
            auto fetching = fetchFromAccount();
            rows = co_await fetching;
        }
    } catch (...) {
        error = panel::quorvelFriendlyError(std::current_exception());
    }
    // A later load or the screen's end makes this one moot.
    const auto owner = alive.lock();
    if (!owner || *owner != generation) {
        co_return;
    }
    m_loading = false;
    m_error = error;
    setRows(error.isEmpty() ? recentRows(std::move(rows), now()) : QList<panel::QuorvelTrafficLog>{});
}

void TrafficDetailsState::setRows(QList<panel::QuorvelTrafficLog> rows)
{
    m_rows = std::move(rows);
    m_chart = buildTrendData(m_rows, now(), zone());
    if (m_page >= pageCountValue()) {
        m_page = pageCountValue() - 1;
    }
    Q_EMIT changed();
    Q_EMIT pageChanged();
    Q_EMIT selectionChanged();
}

QVariantList TrafficDetailsState::days() const
{
    QVariantList out;
    out.reserve(m_chart.days.size());
    for (const auto &d : m_chart.days) {
        out.append(QVariantMap{{QStringLiteral("label"), d.day.toString(QStringLiteral("MM/dd"))},
                               {QStringLiteral("upload"), double(d.upload)},
                               {QStringLiteral("download"), double(d.download)},
                               {QStringLiteral("total"), double(d.total)}});
    }
    return out;
}

QStringList TrafficDetailsState::axisLabels() const
{
    QStringList out;
    for (int i = 0; i <= 5; ++i) {
        out.append(formatBytesValue(std::llround(i * m_chart.upperBound / 5)));
    }
    return out;
}

QVariantMap TrafficDetailsState::selectedDay() const
{
    if (!m_selected || *m_selected >= m_chart.days.size()) {
        return {};
    }
    const auto &d = m_chart.days[*m_selected];
    return {{QStringLiteral("date"), d.day.toString(QStringLiteral("yyyy/MM/dd"))},
            {QStringLiteral("upload"), QStringLiteral("上行 ") + formatBytesValue(d.upload)},
            {QStringLiteral("download"), QStringLiteral("下行 ") + formatBytesValue(d.download)},
            {QStringLiteral("total"), QStringLiteral("总流量 ") + formatBytesValue(d.total)}};
}

QVariantList TrafficDetailsState::pageRows() const
{
    QVariantList out;
    const int first = m_page * kTablePageSize;
    const int end = std::min(first + kTablePageSize, rowCount());
    for (int i = first; i < end; ++i) {
        const auto &r = m_rows[i];
        out.append(QVariantMap{{QStringLiteral("date"), formatDate(r.recordAt, zone())},
                               {QStringLiteral("upload"), formatBytesValue(r.uploadBytes)},
                               {QStringLiteral("download"), formatBytesValue(r.downloadBytes)},
                               {QStringLiteral("rate"), formatRate(r.serverRate)},
                               {QStringLiteral("total"), formatBytesValue(billedTotal(r))}});
    }
    return out;
}

void TrafficDetailsState::goToPage(int page)
{
    if (page < 0 || page >= pageCountValue() || page == m_page) {
        return;
    }
    m_page = page;
    Q_EMIT pageChanged();
}

void TrafficDetailsState::selectAt(double x, double width)
{
    const double w = std::max(1.0, width - 78);
    const int last = int(m_chart.days.size()) - 1;
    select(std::clamp(int(std::lround((x - 70) / w * last)), 0, std::max(0, last)));
}

void TrafficDetailsState::select(int index)
{
    if (m_selected == index) {
        return;
    }
    m_selected = index;
    Q_EMIT selectionChanged();
}

} // namespace quorvel::dashboard

#include "moc_traffic_details_state.cpp"
