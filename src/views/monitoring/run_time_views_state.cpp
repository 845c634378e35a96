#include "views/monitoring/run_time_views_state.h"

#include "actions/uiservices.h"
#include "l10n/app_localizations.h"
#include "providers/qml/provider_scope.h"
#include "providers/runtime_providers.h"
#include "views/monitoring/monitoring_rules.h"

namespace quorvel::monitoring {

RunTimeListState::RunTimeListState(common::Throttler &throttler, models::FunctionTag tag, QObject *parent)
    : QObject(parent), m_throttler(throttler), m_tag(tag)
{
}

RunTimeListState::~RunTimeListState()
{
    // A throttled refresh may still fire after the page is gone.
    *m_alive = false;
}

void RunTimeListState::componentComplete()
{
    if (!m_subscription) {
        attach(providers::qml::ProviderScope::containerFor(this, nullptr));
    }
}

void RunTimeListState::attach(state::Container *container)
{
    m_subscription.reset();
    if (container == nullptr) {
        return;
    }
    m_subscription = follow(*container);
    // The first read is shown at once, with no window to wait for.
    showLatest();
    copied();
}

void RunTimeListState::latestChanged()
{
    const auto alive = m_alive;
    m_throttler.call(
        m_tag,
        [this, alive] {
            if (*alive) {
                refreshBody();
            }
        },
        kThrottleWindow);
}

void RunTimeListState::refreshBody()
{
    if (!latestDiffersFromShown()) {
        return;
    }
    showLatest();
    copied();
}

void RunTimeListState::copied()
{
    ++m_refreshes;
    emit refreshed();
}

void RunTimeListState::addKeyword(const QString &keyword)
{
    const QStringList current = keywords();
    if (keyword.isEmpty() || current.contains(keyword)) {
        return;
    }
    setKeywords(current + QStringList{keyword});
}

// --- requests

RequestsViewState::RequestsViewState(QObject *parent) : RequestsViewState(common::Throttler::instance(), parent) {}

RequestsViewState::RequestsViewState(common::Throttler &throttler, QObject *parent)
    : RunTimeListStateOf(throttler, models::FunctionTag::requests, parent), m_model(this)
{
}

state::Subscription RequestsViewState::follow(state::Container &container)
{
    m_latest = container.read(providers::requestsProvider).list();
    // The provider only notifies on a change, so every notification refreshes.
    return container.listen<common::FixedList<models::TrackerInfo>>(
        providers::requestsProvider,
        [this](const auto &, const common::FixedList<models::TrackerInfo> &next) {
            m_latest = next.list();
            latestChanged();
        });
}

void RequestsViewState::showLatest()
{
    m_state.trackerInfos = m_latest;
    applyFilter();
}

void RequestsViewState::applyFilter()
{
    m_model.setItems(newestFirst(models::TrackerInfosStateExt::list(m_state)));
}


// --- logs

LogsViewState::LogsViewState(QObject *parent) : LogsViewState(common::Throttler::instance(), parent) {}

LogsViewState::LogsViewState(common::Throttler &throttler, QObject *parent)
    : RunTimeListStateOf(throttler, models::FunctionTag::logs, parent), m_model(this)
{
}

namespace {

LogSaver &logSaverSlot()
{
    static LogSaver saver;
    return saver;
}

} // namespace

void installLogSaver(LogSaver saver)
{
    logSaverSlot() = std::move(saver);
}

const LogSaver &installedLogSaver()
{
    return logSaverSlot();
}

void LogsViewState::exportLogs()
{
    auto task = exportAll();
    Q_UNUSED(task);
}

QCoro::Task<bool> LogsViewState::exportAll()
{
    if (m_container == nullptr) {
        co_return false;
    }
    // Everything needed is taken before the first wait: the page may close
    // while the dialog is open.
    const std::shared_ptr<actions::UiServices> ui = m_container->read(actions::uiServicesProvider);
    const QList<models::Log> logs = m_container->read(providers::logsProvider).list();
    const l10n::AppLocalizations texts;
    auto saved = std::make_shared<std::optional<QString>>();
    auto running = ui->safeRun(
        [saved, logs]() -> QCoro::Task<> {
            const LogSaver &saver = installedLogSaver();
            if (!saver) {
                throw std::runtime_error("no save dialog on this system");
            }
            auto saving = saver(exportFileName(QDate::currentDate()), exportLogText(logs).toUtf8());
            *saved = co_await saving;
        },
        actions::RunOptions{true, texts.exportLogs()});
    const bool ran = co_await running;
    if (!ran || !saved->has_value()) {
        co_return false;
    }
    actions::MessageRequest done;
    done.title = texts.tip();
    done.text = texts.exportSuccess();
    auto shown = ui->showMessage(std::move(done));
    co_await shown;
    co_return true;
}

state::Subscription LogsViewState::follow(state::Container &container)
{
    m_container = &container;
    m_latest = container.read(providers::logsProvider).list();
    return container.listen<common::FixedList<models::Log>>(
        providers::logsProvider, [this](const auto &, const common::FixedList<models::Log> &next) {
            QList<models::Log> list = next.list();
            // Acts only on a list that differs entry by entry from the last one.
            if (list != m_latest) {
                m_latest = std::move(list);
                latestChanged();
            }
        });
}

void LogsViewState::showLatest()
{
    m_state.logs = m_latest;
    m_rows = m_numbering.number(m_state.logs);
    applyFilter();
}

void LogsViewState::applyFilter()
{
    m_model.setItems(newestFirst(filterLogRows(m_rows, m_state.keywords, m_state.query)));
}


} // namespace quorvel::monitoring

#include "moc_run_time_views_state.cpp"
