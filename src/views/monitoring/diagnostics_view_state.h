#pragma once
// The network diagnostics screen's state and flow: the TCPing run (typed target
// or the current node's entry), the TUN and system-proxy checks, and the copied
// report. Everything runs on the UI thread; the waits are asynchronous, so Stop
// can be pressed during a run. A run or check whose screen has gone notices it
// after its current step and ends without touching anything.
#include "common/timer_source.h"
#include "models/value_support.h"
#include "platform/system_proxy.h"
#include "providers/state/container.h"
#include "views/monitoring/diagnostics_rules.h"
#include "views/monitoring/tun_adapters.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::monitoring {

/// What the screen reaches outside itself; tests give fakes, the app the real
/// network, core, platform and clipboard.
struct DiagnosticsDeps {
    std::function<QCoro::Task<TcpingAttempt>(TcpingTarget, int)> attempt;
    common::TimerSource *timers = nullptr;
    /// The profile's configuration as the core parses it; throws on failure.
    std::function<QCoro::Task<models::Json>(qint64)> getConfig;
    /// Throws on failure.
    std::function<QCoro::Task<platform::ProxyDiagnostics>(int)> diagnoseProxy;
    std::shared_ptr<TunAdapterLister> tunAdapters;
    std::function<void(const QString &)> showToast;
    std::function<void(const QString &)> copyText;
};

/// The real ones on the container (toasts, core queries).
[[nodiscard]] DiagnosticsDeps realDiagnosticsDeps(state::Container &container);

class NetworkDiagnosticsViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString targetText READ targetText WRITE setTargetText NOTIFY changed)
    Q_PROPERTY(QString portText READ portText WRITE setPortText NOTIFY changed)
    Q_PROPERTY(QString countText READ countText WRITE setCountText NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool currentNodeRunning READ currentNodeRunning NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool stopRequested READ stopRequested NOTIFY changed)
    Q_PROPERTY(QString nodeText READ nodeText NOTIFY changed)
    Q_PROPERTY(int mixedPort READ mixedPort NOTIFY changed)
    Q_PROPERTY(QVariantList attempts READ attemptRows NOTIFY changed)
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY changed)
    Q_PROPERTY(QVariantMap summary READ summaryMap NOTIFY changed)
    Q_PROPERTY(bool tunChecking READ tunChecking NOTIFY changed)
    Q_PROPERTY(QVariantMap tunResult READ tunResultMap NOTIFY changed)
    Q_PROPERTY(bool proxyChecking READ proxyChecking NOTIFY changed)
    Q_PROPERTY(QVariantMap proxyResult READ proxyResultMap NOTIFY changed)

public:
    explicit NetworkDiagnosticsViewState(QObject *parent = nullptr);
    ~NetworkDiagnosticsViewState() override;

    /// Follows the container's state and reaches out through `deps`.
    void attach(state::Container *container, DiagnosticsDeps deps);

    [[nodiscard]] QString targetText() const { return m_targetText; }
    [[nodiscard]] QString portText() const { return m_portText; }
    [[nodiscard]] QString countText() const { return m_countText; }
    void setTargetText(const QString &text);
    void setPortText(const QString &text);
    void setCountText(const QString &text);

    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] bool currentNodeRunning() const { return m_currentNodeRunning; }
    [[nodiscard]] bool busy() const { return m_running || m_currentNodeRunning; }
    [[nodiscard]] bool stopRequested() const { return m_stop; }
    [[nodiscard]] QString nodeText() const { return m_nodeText; }
    [[nodiscard]] int mixedPort() const { return m_mixedPort; }
    [[nodiscard]] const QList<TcpingAttempt> &attempts() const { return m_attempts; }
    [[nodiscard]] const std::optional<TcpingSummary> &summary() const { return m_summary; }
    [[nodiscard]] const std::optional<TcpingTarget> &target() const { return m_target; }
    [[nodiscard]] bool hasSummary() const { return m_summary.has_value(); }
    [[nodiscard]] bool tunChecking() const { return m_tunChecking; }
    [[nodiscard]] const std::optional<TunDiagnostics> &tunResult() const { return m_tunResult; }
    [[nodiscard]] bool proxyChecking() const { return m_proxyChecking; }
    [[nodiscard]] const std::optional<platform::ProxyDiagnostics> &proxyResult() const { return m_proxyResult; }

    [[nodiscard]] QVariantList attemptRows() const;
    [[nodiscard]] QVariantMap summaryMap() const;
    [[nodiscard]] QVariantMap tunResultMap() const;
    [[nodiscard]] QVariantMap proxyResultMap() const;

    Q_INVOKABLE void runTcping();
    Q_INVOKABLE void runCurrentNodeTcping();
    Q_INVOKABLE void stopTcping();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void runTunDiagnostics();
    Q_INVOKABLE void runSystemProxyDiagnostics();
    Q_INVOKABLE void copyReport();

    /// The flows themselves, awaitable by tests.
    QCoro::Task<> tcpingTarget(TcpingTarget target);
    QCoro::Task<> currentNodeTcping();
    QCoro::Task<> tunDiagnostics();
    QCoro::Task<> systemProxyDiagnostics();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void toast(const QString &text);

private:
    [[nodiscard]] CurrentNodeInputs readInputs() const;
    QCoro::Task<TcpingTarget> resolveCurrentNodeTarget();
    void refreshFollowed();
    void showToast(const QString &text);
    template <typename Result, typename Check>
    QCoro::Task<> runCheck(bool &checking, std::optional<Result> &slot, Check check);

    state::Container *m_container = nullptr;
    DiagnosticsDeps m_deps;
    std::vector<state::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    QString m_targetText;
    QString m_portText;
    QString m_countText = QStringLiteral("5");
    QList<TcpingAttempt> m_attempts;
    std::optional<TcpingSummary> m_summary;
    std::optional<TcpingTarget> m_target;
    bool m_running = false;
    bool m_currentNodeRunning = false;
    bool m_stop = false;
    QString m_nodeText;
    int m_mixedPort = 0;
    bool m_tunChecking = false;
    std::optional<TunDiagnostics> m_tunResult;
    bool m_proxyChecking = false;
    std::optional<platform::ProxyDiagnostics> m_proxyResult;
};

} // namespace quorvel::monitoring
