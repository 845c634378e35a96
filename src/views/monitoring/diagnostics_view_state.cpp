#include "views/monitoring/diagnostics_view_state.h"

#include "actions/uiservices.h"
#include "common/completion.h"
#include "providers/derived_state.h"
#include "providers/qml/provider_scope.h"
#include "providers/runtime_providers.h"
#include "providers/services.h"
#include "providers/settings_providers.h"
#include "views/monitoring/tcping_engine.h"

#include <QClipboard>
#include <QGuiApplication>

#include <exception>
#include <stdexcept>

namespace quorvel::monitoring {

namespace pr = providers;

namespace {

constexpr std::chrono::milliseconds kAttemptPause{450};

QString viewText(const char *text)
{
    return QString::fromUtf8(text);
}

QString errorText(const std::exception &e)
{
    return tcpingCleanError(QString::fromUtf8(e.what()));
}

} // namespace

DiagnosticsDeps realDiagnosticsDeps(state::Container &container)
{
    DiagnosticsDeps deps;
    deps.timers = &common::QtTimerSource::instance();
    deps.attempt = [](TcpingTarget target, int sequence) {
        return tcpingOnce(std::move(target), sequence, common::QtTimerSource::instance());
    };
    deps.getConfig = [c = &container](qint64 profileId) { return c->read(pr::coreQueriesProvider)->getConfig(profileId); };
    deps.diagnoseProxy = [](int port) { return platform::Proxy::instance().diagnoseProxy(port); };
    deps.tunAdapters = makePlatformTunAdapterLister();
    const std::weak_ptr<const void> alive = container.token();
    deps.showToast = [c = &container, alive](const QString &text) {
        if (!alive.expired()) {
            c->read(actions::uiServicesProvider)->showNotifier(text);
        }
    };
    deps.copyText = [](const QString &text) {
        if (auto *clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(text);
        }
    };
    return deps;
}

NetworkDiagnosticsViewState::NetworkDiagnosticsViewState(QObject *parent) : QObject(parent) {}

NetworkDiagnosticsViewState::~NetworkDiagnosticsViewState()
{
    // Runs and checks under way end at their next step without touching this.
    *m_alive = false;
}

void NetworkDiagnosticsViewState::componentComplete()
{
    if (m_container == nullptr) {
        if (auto *container = pr::qml::ProviderScope::containerFor(this, nullptr)) {
            attach(container, realDiagnosticsDeps(*container));
        }
    }
}

void NetworkDiagnosticsViewState::attach(state::Container *container, DiagnosticsDeps deps)
{
    m_subscriptions.clear();
    m_container = container;
    m_deps = std::move(deps);
    if (container == nullptr) {
        return;
    }
    // The node text follows the mode, the groups and the selections; the port
    // pill follows the mixed port.
    const auto refresh = [this](const auto &, const auto &) { refreshFollowed(); };
    m_subscriptions.push_back(container->listen<models::PatchClashConfig>(pr::patchClashConfigProvider, refresh));
    m_subscriptions.push_back(container->listen<QList<models::Group>>(pr::groupsProvider, refresh));
    m_subscriptions.push_back(container->listen<models::StringMap>(pr::selectedMapProvider, refresh));
    m_subscriptions.push_back(container->listen<std::optional<models::Profile>>(pr::currentProfileProvider, refresh));
    m_subscriptions.push_back(container->listen<models::GroupsState>(pr::currentGroupsStateProvider, refresh));
    refreshFollowed();
}

CurrentNodeInputs NetworkDiagnosticsViewState::readInputs() const
{
    CurrentNodeInputs in;
    if (m_container == nullptr) {
        return in;
    }
    in.mode = m_container->read(pr::patchClashConfigProvider).mode;
    const auto profile = m_container->read(pr::currentProfileProvider);
    in.hasProfile = profile.has_value();
    if (profile) {
        in.currentGroupName = profile->currentGroupName;
    }
    in.groups = m_container->read(pr::groupsProvider);
    in.shownGroups = m_container->read(pr::currentGroupsStateProvider).value;
    in.selectedMap = m_container->read(pr::selectedMapProvider);
    return in;
}

void NetworkDiagnosticsViewState::refreshFollowed()
{
    m_nodeText = currentNodeText(readInputs());
    m_mixedPort = int(m_container->read(pr::patchClashConfigProvider).mixedPort);
    Q_EMIT changed();
}

void NetworkDiagnosticsViewState::showToast(const QString &text)
{
    if (m_deps.showToast) {
        m_deps.showToast(text);
    }
    Q_EMIT toast(text);
}

void NetworkDiagnosticsViewState::setTargetText(const QString &text)
{
    if (text != m_targetText) {
        m_targetText = text;
        Q_EMIT changed();
    }
}

void NetworkDiagnosticsViewState::setPortText(const QString &text)
{
    if (text != m_portText) {
        m_portText = text;
        Q_EMIT changed();
    }
}

void NetworkDiagnosticsViewState::setCountText(const QString &text)
{
    if (text != m_countText) {
        m_countText = text;
        Q_EMIT changed();
    }
}

// ---- TCPing ----

void NetworkDiagnosticsViewState::runTcping()
{
    if (busy()) {
        return;
    }
    const auto target = parseTcpingTarget(m_targetText, m_portText);
    if (!target) {
        showToast(viewText("请输入正确的地址和端口"));
        return;
    }
    auto task = tcpingTarget(*target);
    Q_UNUSED(task);
}

QCoro::Task<> NetworkDiagnosticsViewState::tcpingTarget(TcpingTarget target)
{
    const auto alive = m_alive;
    const int count = parseTcpingCount(m_countText);
    m_running = true;
    m_stop = false;
    m_attempts.clear();
    m_summary.reset();
    m_target = target;
    Q_EMIT changed();
    for (int sequence = 1; sequence <= count; ++sequence) {
        if (!*alive || m_stop) {
            break;
        }
        const TcpingAttempt attempt = co_await m_deps.attempt(target, sequence);
        if (!*alive) {
            co_return;
        }
        m_attempts.append(attempt);
        m_summary = TcpingSummary::fromAttempts(m_attempts);
        Q_EMIT changed();
        if (sequence < count && !m_stop) {
            co_await common::sleepFor(*m_deps.timers, kAttemptPause);
            if (!*alive) {
                co_return;
            }
        }
    }
    if (*alive) {
        m_running = false;
        m_stop = false;
        Q_EMIT changed();
    }
}

void NetworkDiagnosticsViewState::runCurrentNodeTcping()
{
    auto task = currentNodeTcping();
    Q_UNUSED(task);
}

QCoro::Task<TcpingTarget> NetworkDiagnosticsViewState::resolveCurrentNodeTarget()
{
    const CurrentNodeInputs in = readInputs();
    const auto node = currentNodeOf(in);
    if (const auto *error = std::get_if<NodeLookupError>(&node)) {
        throw std::runtime_error(error->message.toStdString());
    }
    const auto profile = m_container->read(pr::currentProfileProvider);
    const QString name = std::get<QString>(node);
    const auto alive = m_alive;
    const models::Json config = co_await m_deps.getConfig(profile->id);
    if (!*alive) {
        throw std::runtime_error("closed");
    }
    const auto entry = nodeEntryTarget(config, name);
    if (const auto *error = std::get_if<NodeLookupError>(&entry)) {
        throw std::runtime_error(error->message.toStdString());
    }
    co_return std::get<TcpingTarget>(entry);
}

QCoro::Task<> NetworkDiagnosticsViewState::currentNodeTcping()
{
    if (m_running || m_currentNodeRunning || m_container == nullptr) {
        co_return;
    }
    const auto alive = m_alive;
    m_currentNodeRunning = true;
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        const TcpingTarget target = co_await resolveCurrentNodeTarget();
        if (*alive) {
            co_await tcpingTarget(target);
        }
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!*alive) {
        co_return;
    }
    if (failure) {
        showToast(*failure);
    }
    m_currentNodeRunning = false;
    Q_EMIT changed();
}

void NetworkDiagnosticsViewState::stopTcping()
{
    m_stop = true;
    Q_EMIT changed();
}

void NetworkDiagnosticsViewState::clear()
{
    m_attempts.clear();
    m_summary.reset();
    m_target.reset();
    Q_EMIT changed();
}

// ---- checks ----

// One check at a time per kind: while it runs its flag is up and its last result gone;
// a failure is a toast and leaves no result. Nothing is touched once the state is gone.
template <typename Result, typename Check>
QCoro::Task<> NetworkDiagnosticsViewState::runCheck(bool &checking, std::optional<Result> &slot, Check check)
{
    if (checking) {
        co_return;
    }
    const auto alive = m_alive;
    checking = true;
    slot.reset();
    Q_EMIT changed();
    std::optional<QString> failure;
    std::optional<Result> result;
    try {
        result = co_await check();
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!*alive) {
        co_return;
    }
    if (failure) {
        showToast(*failure);
    }
    slot = std::move(result);
    checking = false;
    Q_EMIT changed();
}

void NetworkDiagnosticsViewState::runTunDiagnostics()
{
    auto task = tunDiagnostics();
    Q_UNUSED(task);
}

QCoro::Task<> NetworkDiagnosticsViewState::tunDiagnostics()
{
    const bool tunEnabled = m_container != nullptr && m_container->read(pr::patchClashConfigProvider).tun.enable;
    return runCheck(m_tunChecking, m_tunResult,
                    [lister = m_deps.tunAdapters, tunEnabled]() -> QCoro::Task<TunDiagnostics> {
                        if (!lister) {
                            throw std::runtime_error("no adapter listing on this system");
                        }
                        const QString output = co_await lister->listAdapters();
                        const QStringList adapters = extractTunInterfaces(output);
                        co_return TunDiagnostics{tunEnabled, adapters, tunMessage(adapters.size())};
                    });
}

void NetworkDiagnosticsViewState::runSystemProxyDiagnostics()
{
    auto task = systemProxyDiagnostics();
    Q_UNUSED(task);
}

QCoro::Task<> NetworkDiagnosticsViewState::systemProxyDiagnostics()
{
    // The check keeps the port it started with, whatever the setting does meanwhile.
    return runCheck(m_proxyChecking, m_proxyResult,
                    [diagnose = m_deps.diagnoseProxy, port = m_mixedPort] { return diagnose(port); });
}

void NetworkDiagnosticsViewState::copyReport()
{
    if (!m_summary || !m_target) {
        return;
    }
    if (m_deps.copyText) {
        m_deps.copyText(tcpingReport(*m_target, m_attempts, *m_summary));
    }
    showToast(viewText("诊断结果已复制"));
}

// ---- what the panels show ----

QVariantList NetworkDiagnosticsViewState::attemptRows() const
{
    QVariantList rows;
    const std::optional<qint64> port = m_target ? std::optional(m_target->port) : std::nullopt;
    for (const TcpingAttempt &a : m_attempts) {
        const QString title = a.success ? viewText("#%1 连接成功 %2ms").arg(a.sequence).arg(a.latencyMs)
                                        : viewText("#%1 连接失败").arg(a.sequence);
        rows.append(QVariantMap{
            {QStringLiteral("sequence"), a.sequence},
            {QStringLiteral("success"), a.success},
            {QStringLiteral("title"), title},
            {QStringLiteral("endpoint"), a.ip ? maskEndpoint(*a.ip, port) : QString()},
            {QStringLiteral("error"), a.error},
        });
    }
    return rows;
}

QVariantMap NetworkDiagnosticsViewState::summaryMap() const
{
    if (!m_summary) {
        return {};
    }
    const TcpingSummary &s = *m_summary;
    return {
        {QStringLiteral("rate"), successRate(s)},
        {QStringLiteral("successes"), QStringLiteral("%1/%2").arg(s.successes).arg(s.total)},
        {QStringLiteral("hasSuccess"), s.successes > 0},
        {QStringLiteral("minimum"), QStringLiteral("%1ms").arg(s.minimum)},
        {QStringLiteral("average"), QStringLiteral("%1ms").arg(s.average)},
        {QStringLiteral("maximum"), QStringLiteral("%1ms").arg(s.maximum)},
    };
}

QVariantMap NetworkDiagnosticsViewState::tunResultMap() const
{
    if (!m_tunResult) {
        return {};
    }
    return {
        {QStringLiteral("tunEnabled"), m_tunResult->tunEnabled},
        {QStringLiteral("adapters"), m_tunResult->adapters},
        {QStringLiteral("message"), m_tunResult->message},
    };
}

QVariantMap NetworkDiagnosticsViewState::proxyResultMap() const
{
    if (!m_proxyResult) {
        return {};
    }
    return {
        {QStringLiteral("localPortReady"), m_proxyResult->localPortReady},
        {QStringLiteral("systemProxyMatches"), m_proxyResult->systemProxyMatches},
        {QStringLiteral("message"), m_proxyResult->message},
    };
}

} // namespace quorvel::monitoring

#include "moc_diagnostics_view_state.cpp"
