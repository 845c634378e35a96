#include "dashboard_state.h"

#include "connection_timer.h"

#include "actions/core_action.h"
#include "actions/setup_action.h"
#include "actions/uiservices.h"
#include "common/completion.h"
#include "common/common_print.h"
#include "common/utils.h"
#include "l10n/app_localizations.h"
#include "panel/auth_service.h"
#include "providers/derived_state.h"
#include "providers/network_detection.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/services.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

#include <QDateTime>

#include <chrono>
#include <utility>

namespace quorvel::dashboard {

namespace st = quorvel::state;
namespace pr = quorvel::providers;

namespace {

// After a start request the button stays busy a little longer, so the status
// passes through "connecting" while the public-IP check gets under way.
constexpr std::chrono::milliseconds kStartSettle{800};

DashboardState::SubscriptionSource &subscriptionSource()
{
    static DashboardState::SubscriptionSource source;
    return source;
}

DashboardState::StatusUpdater &statusUpdater()
{
    static DashboardState::StatusUpdater updater;
    return updater;
}

DashboardState::RenewalSink &renewalSink()
{
    static DashboardState::RenewalSink sink;
    return sink;
}

QCoro::Task<> updateStatus(st::Container &container, bool start, bool isInit)
{
    if (const auto &updater = statusUpdater()) {
        co_await updater(container, start, isInit);
        co_return;
    }
    co_await container.notifier(actions::setupActionProvider)->updateStatus(start, isInit);
}

std::optional<panel::QuorvelSubscription> currentSubscription()
{
    if (const auto &source = subscriptionSource()) {
        return source();
    }
    return panel::QuorvelAuthService::instance().subscriptionNotifier.value();
}

DashboardInputs readInputs(st::Ref &ref)
{
    DashboardInputs in;
    in.globalShown = ref.watch(st::select(pr::patchClashConfigProvider, [](const models::PatchClashConfig &c) {
        return c.mode == models::Mode::global;
    }));
    in.started = ref.watch(pr::isStartProvider);
    in.lastTraffic = ref.watch(st::select(pr::trafficsProvider, [](const common::FixedList<models::Traffic> &l) {
        return l.isEmpty() ? models::Traffic{} : l[l.size() - 1];
    }));
    in.detection = ref.watch(pr::networkDetectionProvider);
    in.coreStatus = ref.watch(pr::coreStatusProvider);
    const auto currentGroup = ref.watch(st::select(pr::currentProfileProvider, [](const std::optional<models::Profile> &p) {
        return p ? p->currentGroupName : std::optional<QString>{};
    }));
    const auto firstGroup = ref.watch(st::select(pr::currentGroupsStateProvider, [](const models::GroupsState &s) {
        return s.value.isEmpty() ? std::optional<QString>{} : std::optional<QString>{s.value.first().name};
    }));
    const QString group = nodeGroupName(in.globalShown, currentGroup, firstGroup);
    in.selectedNodeName = ref.watch(pr::selectedProxyNameProvider(group));
    // The delay is of the node text, which is "选择节点" while nothing is selected.
    in.delay = ref.watch(pr::delayProvider(
        pr::DelayArg{in.selectedNodeName.value_or(nodeText(PlanStatus::active, std::nullopt)), std::nullopt}));
    return in;
}

} // namespace

const st::Computed<DashboardInputs> dashboardInputsProvider{"dashboardInputsProvider", st::Lifetime::AutoDispose,
                                                            readInputs};

DashboardState::DashboardState(QObject *parent) : QObject(parent), m_container(pr::qml::installedContainer())
{
    if (!m_container) {
        return;
    }
    m_watch = m_container->listen<DashboardInputs>(
        dashboardInputsProvider,
        [this](const std::optional<DashboardInputs> &, const DashboardInputs &next) {
            m_inputs = next;
            rebuild();
        },
        true);
    m_timerConnection = connect(&timer(), &ConnectionDurationController::elapsedChanged, this, [this] {
        m_timerPending = true;
        tellPending();
    });
}

DashboardState::~DashboardState()
{
    *m_alive = false;
    disconnect(m_timerConnection);
}

void DashboardState::setSubscriptionSource(SubscriptionSource source)
{
    subscriptionSource() = std::move(source);
}

void DashboardState::setStatusUpdater(StatusUpdater updater)
{
    statusUpdater() = std::move(updater);
}

void DashboardState::setRenewalSink(RenewalSink sink)
{
    renewalSink() = std::move(sink);
}

ConnectionDurationController &DashboardState::timer()
{
    return ConnectionDurationController::shared(m_container->read(pr::timerSourceProvider),
                                                m_container->read(pr::clockProvider));
}

void DashboardState::rebuild()
{
    const qint64 nowMs = m_container->read(pr::clockProvider)();
    m_subscription = currentSubscription();
    m_plan = planStatus(m_subscription, QDateTime::fromMSecsSinceEpoch(nowMs));
    m_nodeText = nodeText(m_plan, m_inputs.selectedNodeName);
    m_status = connectionStatus(m_inputs.started, m_busy, m_inputs.detection.isLoading,
                                m_inputs.detection.ipInfo.has_value());
    scheduleTimerSync();
    // A traffic sample a second rebuilds as well: only what it moved is told, so the
    // page's other bindings stay put.
    if (QVariantList values = shownValues(); values != m_toldValues) {
        m_toldValues = std::move(values);
        m_changedPending = true;
    }
    if (m_inputs.lastTraffic != m_toldTraffic) {
        m_toldTraffic = m_inputs.lastTraffic;
        m_trafficPending = true;
    }
    tellPending();
}

QVariantList DashboardState::shownValues() const
{
    return {statusIndex(), statusText(), busy(), globalShown(), planStatusIndex(), planNameText(), planAction(), usage(), valid(),
            node(), delay(), delayToneIndex(), locationLoading(), hasLocation(), location(), coreStatusIndex()};
}

void DashboardState::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    Q_EMIT shownChanged();
    tellPending();
}

void DashboardState::tellPending()
{
    if (!m_shown) {
        return;
    }
    if (std::exchange(m_changedPending, false)) {
        Q_EMIT changed();
    }
    if (std::exchange(m_trafficPending, false)) {
        Q_EMIT trafficChanged();
    }
    if (std::exchange(m_timerPending, false)) {
        Q_EMIT timerChanged();
    }
}

// The timer follows the build after it has been shown, never during it; one
// pending hand-over at a time.
void DashboardState::scheduleTimerSync()
{
    const ConnectionStatus status = m_plan == PlanStatus::active ? m_status : ConnectionStatus::disconnected;
    const QString key = timerKey(m_inputs.globalShown, m_nodeText);
    if (timer().matches(status, key) || m_syncScheduled) {
        return;
    }
    m_syncScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this, key, status] {
            m_syncScheduled = false;
            timer().sync(key, status);
        },
        Qt::QueuedConnection);
}

QString DashboardState::valid() const
{
    return validDaysText(m_subscription, QDateTime::fromMSecsSinceEpoch(m_container->read(pr::clockProvider)()));
}

int DashboardState::delayToneIndex() const
{
    return int(delayTone(m_inputs.delay, delayColourFlag(m_status, m_inputs.delay)));
}

QString DashboardState::location() const
{
    return m_inputs.detection.ipInfo ? locationText(m_inputs.detection.ipInfo->countryCode) : QString();
}

QString DashboardState::timerText() const
{
    return m_container ? const_cast<DashboardState *>(this)->timer().text() : common::Utils::getTimeText(std::nullopt);
}

void DashboardState::toggleConnection()
{
    if (!m_container) {
        return;
    }
    [](DashboardState *self) -> QCoro::Task<> {
        try {
            co_await self->toggleConnectionTask();
        } catch (const std::exception &e) {
            // The setup action has shown what went wrong; nothing else to tell.
            common::CommonPrint::instance().log(QStringLiteral("dashboard toggle failed: %1").arg(QString::fromUtf8(e.what())));
        }
    }(this);
}

QCoro::Task<> DashboardState::toggleConnectionTask()
{
    if (m_busy || !m_container) {
        co_return;
    }
    st::Container &container = *m_container;
    const std::weak_ptr<bool> alive = m_alive;
    const bool target = !container.read(pr::isStartProvider);
    if (target) {
        container.notifier(pr::networkDetectionProvider)->prepareForCheck();
        m_busy = true;
        rebuild();
    }
    const bool isInit = !container.read(pr::initProvider);
    std::exception_ptr failure;
    try {
        co_await updateStatus(container, target, isInit);
        if (target) {
            auto timers = container.read(pr::timerSourceProvider);
            co_await common::sleepFor(*timers, kStartSettle);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.expired() && m_busy) {
        m_busy = false;
        rebuild();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void DashboardState::changeMode(int mode)
{
    if (m_container) {
        m_container->notifier(actions::setupActionProvider)->changeMode(static_cast<models::Mode>(mode));
    }
}

void DashboardState::retryLocation()
{
    if (m_container) {
        m_container->notifier(pr::checkIpNumProvider)->add();
    }
}

void DashboardState::openNode()
{
    if (m_container) {
        m_container->notifier(pr::currentPageLabelProvider)
            ->setState(m_plan == PlanStatus::active ? models::PageLabel::proxies : models::PageLabel::shop);
    }
}

void DashboardState::openPlan()
{
    if (!m_container) {
        return;
    }
    // The request is in place before the shop's page opens, so the shop finds it at once.
    if (const auto subscription = currentSubscription(); subscription && renewalSink()) {
        renewalSink()(PlanRenewal{subscription->planId, subscription->planName, subscription->plan});
    }
    m_container->notifier(pr::currentPageLabelProvider)->setState(models::PageLabel::shop);
}

void DashboardState::restartCore()
{
    if (!m_container) {
        return;
    }
    [](DashboardState *self) -> QCoro::Task<> {
        try {
            co_await self->restartCoreTask();
        } catch (const std::exception &e) {
            common::CommonPrint::instance().log(QStringLiteral("core restart failed: %1").arg(QString::fromUtf8(e.what())));
        }
    }(this);
}

QCoro::Task<> DashboardState::restartCoreTask()
{
    st::Container &container = *m_container;
    const models::CoreStatus core = container.read(pr::coreStatusProvider);
    if (core == models::CoreStatus::connecting) {
        co_return;
    }
    actions::MessageRequest request;
    request.text = l10n::AppLocalizations::lookup(core == models::CoreStatus::connected
                                                      ? QStringLiteral("forceRestartCoreTip")
                                                      : QStringLiteral("restartCoreTip"));
    auto ui = container.read(actions::uiServicesProvider);
    const std::optional<bool> answer = co_await ui->showMessage(request);
    if (answer == true) {
        co_await container.notifier(actions::coreActionProvider)->restartCore();
    }
}

} // namespace quorvel::dashboard

#include "moc_dashboard_state.cpp"
