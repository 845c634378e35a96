#include "views/monitoring/connections_view_state.h"

#include "views/monitoring/monitoring_rules.h"

namespace quorvel::monitoring {

namespace {
std::shared_ptr<ConnectionsCore> &installedCore()
{
    static std::shared_ptr<ConnectionsCore> core;
    return core;
}
} // namespace

void installConnectionsCore(std::shared_ptr<ConnectionsCore> core)
{
    installedCore() = std::move(core);
}

std::shared_ptr<ConnectionsCore> installedConnectionsCore()
{
    return installedCore();
}

ConnectionsViewState::ConnectionsViewState(QObject *parent)
    : ConnectionsViewState(installedConnectionsCore(), common::QtTimerSource::instance(), parent)
{
}

ConnectionsViewState::ConnectionsViewState(std::shared_ptr<ConnectionsCore> core, common::TimerSource &timers,
                                           QObject *parent)
    : QObject(parent), m_core(std::move(core)), m_timers(timers), m_model(this)
{
}

ConnectionsViewState::~ConnectionsViewState()
{
    // A fetch in flight still completes; it must then find the page gone and
    // schedule nothing.
    *m_alive = false;
    if (m_timer) {
        m_timers.cancel(*m_timer);
    }
}

bool ConnectionsViewState::coreNotAnswering() const
{
    return monitoring::coreNotAnswering(m_failures);
}

void ConnectionsViewState::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    auto task = poll();
    Q_UNUSED(task);
}

QCoro::Task<> ConnectionsViewState::poll()
{
    const auto alive = m_alive;
    m_timer.reset();
    m_inFlight = true;
    std::optional<QList<models::TrackerInfo>> answer;
    try {
        if (m_core) {
            answer = co_await m_core->getConnections();
        }
    } catch (...) {
        answer.reset(); // a broken reply counts as no answer
    }
    if (!*alive) {
        co_return;
    }
    m_inFlight = false;
    if (answer) {
        setFailures(0);
        apply(std::move(*answer));
    } else {
        setFailures(m_failures + 1);
    }
    m_timer = m_timers.startSingleShot(pollDelay(m_failures), [this, alive] {
        if (*alive) {
            auto task = poll();
            Q_UNUSED(task);
        }
    });
}

QCoro::Task<> ConnectionsViewState::refresh()
{
    const auto alive = m_alive;
    std::optional<QList<models::TrackerInfo>> answer;
    try {
        if (m_core) {
            answer = co_await m_core->getConnections();
        }
    } catch (...) {
        answer.reset();
    }
    if (*alive && answer) {
        apply(std::move(*answer));
    }
}

QCoro::Task<> ConnectionsViewState::closeOne(QString id)
{
    const auto alive = m_alive;
    try {
        if (m_core) {
            co_await m_core->closeConnection(id);
        }
    } catch (...) {
        // The next fetch shows what the core still holds.
    }
    if (*alive) {
        co_await refresh();
    }
}

QCoro::Task<> ConnectionsViewState::closeEvery()
{
    if (m_core) {
        auto close = m_core->closeConnections(); // not awaited: the list refreshes at once
        Q_UNUSED(close);
    }
    co_await refresh();
}

void ConnectionsViewState::closeConnection(const QString &id)
{
    auto task = closeOne(id);
    Q_UNUSED(task);
}

void ConnectionsViewState::closeAll()
{
    auto task = closeEvery();
    Q_UNUSED(task);
}

void ConnectionsViewState::apply(QList<models::TrackerInfo> list)
{
    m_state.trackerInfos = std::move(list);
    applyFilter();
    ++m_refreshes;
    emit refreshed();
}

void ConnectionsViewState::applyFilter()
{
    // The model copies only the rows that changed; an empty filter passes the
    // polled list itself (shared, not copied).
    const QList<models::TrackerInfo> shown = models::TrackerInfosStateExt::list(m_state);
    m_model.setItems(shown);
}

void ConnectionsViewState::setFailures(int failures)
{
    const bool before = coreNotAnswering();
    m_failures = failures;
    if (before != coreNotAnswering()) {
        emit failuresChanged();
    }
}

void ConnectionsViewState::setKeywords(const QStringList &keywords)
{
    if (keywords == m_state.keywords) {
        return;
    }
    m_state.keywords = keywords;
    applyFilter();
    emit filterChanged();
}

void ConnectionsViewState::setQuery(const QString &query)
{
    if (query == m_state.query) {
        return;
    }
    m_state.query = query;
    applyFilter();
    emit filterChanged();
}

void ConnectionsViewState::addKeyword(const QString &keyword)
{
    if (keyword.isEmpty() || m_state.keywords.contains(keyword)) {
        return;
    }
    setKeywords(m_state.keywords + QStringList{keyword});
}

} // namespace quorvel::monitoring

#include "moc_connections_view_state.cpp"
