// Runs the dashboard's Qt Quick tests against a container of the real providers on
// the providers' fakes and a hand-driven clock. The start and stop of proxying and
// the account's subscription are the test's own, driven from QML through the probe.
#include "views/dashboard/connection_timer.h"
#include "views/dashboard/dashboard_state.h"
#include "views/dashboard/traffic_details_state.h"

#include "common/completion.h"
#include "panel/api.h"
#include "models/config.h"
#include "providers/derived_state.h"
#include "providers/network_detection.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"

#include "provider_fakes.h"
#include "state_qml_test_setup.h"

#include <QtQuickTest>

#include <memory>

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;
namespace db = quorvel::dashboard;

// Lets the QML side change what the core, the detection and the account would.
class DashboardProbe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int startCalls READ startCalls NOTIFY callsChanged)
    Q_PROPERTY(int stopCalls READ stopCalls NOTIFY callsChanged)
public:
    DashboardProbe(st::Container &c, pr::testing::Harness &h) : m_c(c), m_h(h)
    {
        db::DashboardState::setSubscriptionSource([this] { return m_subscription; });
        db::DashboardState::setStatusUpdater([this](st::Container &, bool start, bool) -> QCoro::Task<> {
            ++(start ? m_starts : m_stops);
            Q_EMIT callsChanged();
            if (!start) {
                setStarted(false);
                co_return;
            }
            m_pending = quorvel::common::Completion<bool>();
            auto waiting = m_pending.wait();
            const std::optional<bool> ok = co_await waiting;
            if (ok != true)
                throw std::runtime_error("start failed");
            setStarted(true);
        });
    }
    ~DashboardProbe() override
    {
        db::TrafficDetailsState::setSources({});
        db::DashboardState::setSubscriptionSource({});
        db::DashboardState::setStatusUpdater({});
    }
    [[nodiscard]] int startCalls() const { return m_starts; }
    [[nodiscard]] int stopCalls() const { return m_stops; }

    Q_INVOKABLE void reset()
    {
        m_starts = m_stops = 0;
        m_pending.cancel();
        setStarted(false);
        setDetection(false, QString());
        setPlan(QStringLiteral("active"));
        m_c.notifier(pr::coreStatusProvider)->setState(models::CoreStatus::connected);
        m_c.notifier(pr::currentPageLabelProvider)->setState(models::PageLabel::dashboard);
        setMode(int(models::Mode::rule));
        m_c.notifier(pr::trafficsProvider)->clear();
        m_c.notifier(pr::appSettingProvider)->update([](models::AppSettingProps p) {
            p.dashboardWidgets = models::defaultDashboardWidgets();
            return p;
        });
        m_c.notifier(pr::localIpProvider)->setState(std::nullopt);
        m_c.notifier(pr::totalTrafficProvider)->setState(models::Traffic{});
        m_c.notifier(pr::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
            p.tun.enable = false;
            return p;
        });
        m_c.notifier(pr::networkSettingProvider)->update([](models::NetworkProps p) {
            p.systemProxy = false;
            return p;
        });
        m_c.notifier(pr::vpnSettingProvider)->update([](models::VpnProps p) {
            p.enable = false;
            return p;
        });
        db::ConnectionDurationController::resetShared();
        Q_EMIT callsChanged();
    }
    /// Ends the pending start request: `ok` or with a failure.
    Q_INVOKABLE void finishStart(bool ok) { m_pending.complete(ok); }
    Q_INVOKABLE void setStarted(bool on)
    {
        m_c.notifier(pr::runTimeProvider)->setState(on ? std::optional<qint64>(1) : std::nullopt);
    }
    Q_INVOKABLE void setDetection(bool loading, const QString &countryCode)
    {
        models::NetworkDetectionState s;
        s.isLoading = loading;
        if (!countryCode.isEmpty())
            s.ipInfo = models::IpInfo{QStringLiteral("203.0.113.7"), countryCode};
        m_c.notifier(pr::networkDetectionProvider)->setState(s);
    }
    Q_INVOKABLE void setTraffic(double up, double down)
    {
        m_c.notifier(pr::trafficsProvider)->add(models::Traffic{models::Number(up), models::Number(down)});
    }
    Q_INVOKABLE void setMode(int mode)
    {
        m_c.notifier(pr::patchClashConfigProvider)->update([mode](models::PatchClashConfig c) {
            c.mode = models::Mode(mode);
            return c;
        });
    }
    Q_INVOKABLE int mode() { return int(m_c.read(pr::patchClashConfigProvider).mode); }
    Q_INVOKABLE void setCoreStatus(int status) { m_c.notifier(pr::coreStatusProvider)->setState(models::CoreStatus(status)); }
    /// "active", "expired", "noExpiry" or "none".
    Q_INVOKABLE void setPlan(const QString &kind)
    {
        const qint64 now = qint64(m_h.timers->now().count());
        if (kind == QStringLiteral("none")) {
            m_subscription.reset();
            return;
        }
        quorvel::panel::QuorvelSubscription s;
        s.planName = QStringLiteral("Pro 100G");
        s.totalBytes = 100LL * 1024 * 1024 * 1024;
        s.uploadBytes = 1024LL * 1024 * 1024;
        s.downloadBytes = 512LL * 1024 * 1024;
        if (kind == QStringLiteral("active"))
            s.expiresAt = QDateTime::fromMSecsSinceEpoch(now + 36LL * 3600 * 1000);
        else if (kind == QStringLiteral("expired"))
            s.expiresAt = QDateTime::fromMSecsSinceEpoch(now - 3600LL * 1000);
        m_subscription = s;
    }
    Q_INVOKABLE int pageLabel() { return int(m_c.read(pr::currentPageLabelProvider)); }
    Q_INVOKABLE qint64 checkIpNum() { return m_c.read(pr::checkIpNumProvider); }
    /// The traffic log the details screen loads next: `rows` rows of one hour apart,
    /// 100 B up and 0 down at rate 1 (or `fails` as its error).
    Q_INVOKABLE void setTrafficRows(int rows, const QString &fails = QString())
    {
        const QDateTime now(QDate(2026, 4, 10), QTime(12, 0), QTimeZone::utc());
        const qint64 ms = now.toMSecsSinceEpoch();
        db::TrafficDetailsState::setSources(
            {nullptr, [ms] { return ms; }, QTimeZone::utc(),
             [now, rows, fails]() -> QCoro::Task<QList<quorvel::panel::QuorvelTrafficLog>> {
                 if (!fails.isEmpty())
                     throw quorvel::panel::QuorvelServiceError(fails);
                 QList<quorvel::panel::QuorvelTrafficLog> list;
                 for (int i = 0; i < rows; ++i)
                     list.append({now.addSecs(-3600LL * i), 100, 0, 1.0});
                 co_return list;
             }});
    }
    /// The chosen dashboard cards, as Enums.DashboardWidget values.
    Q_INVOKABLE void setCards(const QVariantList &kinds)
    {
        QList<models::DashboardWidget> widgets;
        for (const QVariant &k : kinds)
            widgets.append(models::DashboardWidget(k.toInt()));
        m_c.notifier(pr::appSettingProvider)->update([&widgets](models::AppSettingProps p) {
            p.dashboardWidgets = widgets;
            return p;
        });
    }
    /// The local address; undefined while unknown.
    Q_INVOKABLE void setLocalIp(const QVariant &ip)
    {
        m_c.notifier(pr::localIpProvider)->setState(ip.isValid() && !ip.isNull() ? std::optional<QString>(ip.toString())
                                                                                 : std::nullopt);
    }
    Q_INVOKABLE void setTotal(double up, double down)
    {
        m_c.notifier(pr::totalTrafficProvider)->setState(models::Traffic{models::Number(up), models::Number(down)});
    }
    Q_INVOKABLE bool tunOn() { return m_c.read(pr::patchClashConfigProvider).tun.enable; }
    Q_INVOKABLE bool systemProxyOn() { return m_c.read(pr::networkSettingProvider).systemProxy; }
    Q_INVOKABLE bool vpnOn() { return m_c.read(pr::vpnSettingProvider).enable; }
    /// Moves the hand-driven clock, firing what becomes due.
    Q_INVOKABLE void advance(int ms) { m_h.timers->advance(std::chrono::milliseconds(ms)); }

Q_SIGNALS:
    void callsChanged();

private:
    st::Container &m_c;
    pr::testing::Harness &m_h;
    std::optional<quorvel::panel::QuorvelSubscription> m_subscription;
    quorvel::common::Completion<bool> m_pending;
    int m_starts = 0;
    int m_stops = 0;
};

class Setup : public quorvel::testing::StateQmlTestSetup
{
public:
    Setup() : StateQmlTestSetup(harness().services(), Services::real) {}

protected:
    void prepareState(st::Container &container) override
    {
        m_probe = std::make_unique<DashboardProbe>(container, harness());
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override
    {
        db::ConnectionDurationController::resetShared();
        m_probe.reset();
    }

private:
    static pr::testing::Harness &harness()
    {
        static pr::testing::Harness h;
        return h;
    }
    std::unique_ptr<DashboardProbe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(dashboard_qml_test, Setup)

#include "dashboard_qml_test_main.moc"
