#pragma once
// The dashboard's state: what the page shows, derived from the providers and the
// account's subscription, the busy flag of the power button, its connect and
// disconnect, and the hand-over of each build to the process-wide connection timer.
#include "dashboard_rules.h"

#include "enum/enums.h"
#include "models/runtime.h"
#include "models/view_state.h"
#include "providers/state/container.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::dashboard {

class ConnectionDurationController;

/// Everything of the state container one dashboard build looks at, in one value
/// so that a change of any of it is one rebuild.
struct DashboardInputs
{
    bool globalShown = false;
    bool started = false;
    models::Traffic lastTraffic;
    models::NetworkDetectionState detection;
    std::optional<QString> selectedNodeName;
    std::optional<qint64> delay;
    models::CoreStatus coreStatus = models::CoreStatus::disconnected;
    bool operator==(const DashboardInputs &) const = default;
};

extern const state::Computed<DashboardInputs> dashboardInputsProvider;

/// The plan card's request to renew the present plan: its id, name and plan, any of
/// them absent. The shop takes it; the dashboard does not know the shop.
struct PlanRenewal
{
    std::optional<qint64> planId;
    std::optional<QString> planName;
    std::optional<panel::QuorvelPlan> plan;
    bool operator==(const PlanRenewal &) const = default;
};

class DashboardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int status READ statusIndex NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool globalShown READ globalShown NOTIFY changed)
    Q_PROPERTY(int planStatus READ planStatusIndex NOTIFY changed)
    Q_PROPERTY(bool planActive READ planActive NOTIFY changed)
    Q_PROPERTY(QString planName READ planNameText NOTIFY changed)
    Q_PROPERTY(QString planAction READ planAction NOTIFY changed)
    Q_PROPERTY(QString usageText READ usage NOTIFY changed)
    Q_PROPERTY(QString validText READ valid NOTIFY changed)
    Q_PROPERTY(QString nodeText READ node NOTIFY changed)
    Q_PROPERTY(QString delayText READ delay NOTIFY changed)
    /// 0 muted, 1 good, 2 slow.
    Q_PROPERTY(int delayTone READ delayToneIndex NOTIFY changed)
    Q_PROPERTY(bool locationLoading READ locationLoading NOTIFY changed)
    Q_PROPERTY(bool hasLocation READ hasLocation NOTIFY changed)
    Q_PROPERTY(QString locationText READ location NOTIFY changed)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY trafficChanged)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY trafficChanged)
    Q_PROPERTY(QString timerText READ timerText NOTIFY timerChanged)
    /// Whether the page is on screen. While it is not, the state keeps following the
    /// providers but tells no change, so nothing is laid out or drawn for a hidden
    /// window; what changed meanwhile is told once it shows again.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    /// Enums.CoreStatus: 0 connecting, 1 connected, 2 disconnected.
    Q_PROPERTY(int coreStatus READ coreStatusIndex NOTIFY changed)
public:
    /// Reads the container installed for QML.
    explicit DashboardState(QObject *parent = nullptr);
    ~DashboardState() override;

    /// Where the subscription comes from; by default the account service's present value.
    using SubscriptionSource = std::function<std::optional<panel::QuorvelSubscription>()>;
    static void setSubscriptionSource(SubscriptionSource source);
    /// What starts and stops proxying; by default the setup action's status update.
    using StatusUpdater = std::function<QCoro::Task<>(state::Container &, bool start, bool isInit)>;
    static void setStatusUpdater(StatusUpdater updater);
    /// Where a renewal request goes before the shop opens; none drops it.
    using RenewalSink = std::function<void(const PlanRenewal &)>;
    static void setRenewalSink(RenewalSink sink);

    [[nodiscard]] ConnectionStatus status() const { return m_status; }
    [[nodiscard]] int statusIndex() const { return int(m_status); }
    [[nodiscard]] QString statusText() const { return connectionStatusText(m_status); }
    [[nodiscard]] bool connected() const { return m_status == ConnectionStatus::connected; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool globalShown() const { return m_inputs.globalShown; }
    [[nodiscard]] PlanStatus plan() const { return m_plan; }
    [[nodiscard]] int planStatusIndex() const { return int(m_plan); }
    [[nodiscard]] bool planActive() const { return m_plan == PlanStatus::active; }
    [[nodiscard]] QString planNameText() const { return planName(m_subscription, m_plan); }
    [[nodiscard]] QString planAction() const { return planActionText(m_plan); }
    [[nodiscard]] QString usage() const { return usageText(m_subscription); }
    [[nodiscard]] QString valid() const;
    [[nodiscard]] QString node() const { return m_nodeText; }
    [[nodiscard]] QString delay() const { return delayText(m_inputs.delay); }
    [[nodiscard]] int delayToneIndex() const;
    [[nodiscard]] bool locationLoading() const { return m_inputs.detection.isLoading; }
    [[nodiscard]] bool hasLocation() const { return m_inputs.detection.ipInfo.has_value(); }
    [[nodiscard]] QString location() const;
    [[nodiscard]] QString uploadText() const { return speedPillText(m_inputs.lastTraffic.up.toDouble()); }
    [[nodiscard]] QString downloadText() const { return speedPillText(m_inputs.lastTraffic.down.toDouble()); }
    [[nodiscard]] QString timerText() const;
    [[nodiscard]] int coreStatusIndex() const { return int(m_inputs.coreStatus); }
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);

    /// The power button: connects when stopped, disconnects when started.
    Q_INVOKABLE void toggleConnection();
    QCoro::Task<> toggleConnectionTask();
    /// Mode index of Enums.Mode; re-applies even when already shown.
    Q_INVOKABLE void changeMode(int mode);
    /// A new public-IP check.
    Q_INVOKABLE void retryLocation();
    /// The node summary: the proxies page with an active plan, the shop otherwise.
    Q_INVOKABLE void openNode();
    /// The plan summary: with a subscription, a request to renew its plan; then the shop.
    Q_INVOKABLE void openPlan();
    /// Asks, then restarts the core; nothing while it is starting.
    Q_INVOKABLE void restartCore();
    QCoro::Task<> restartCoreTask();

Q_SIGNALS:
    /// Everything but the speeds and the timer.
    void changed();
    void trafficChanged();
    void timerChanged();
    void shownChanged();

private:
    void rebuild();
    /// What the properties told by `changed` read, to tell a change only when one of them moved.
    [[nodiscard]] QVariantList shownValues() const;
    void tellPending();
    void scheduleTimerSync();
    [[nodiscard]] ConnectionDurationController &timer();

    QPointer<QObject> m_self;
    state::Container *m_container = nullptr;
    std::optional<state::Subscription> m_watch;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    DashboardInputs m_inputs;
    std::optional<panel::QuorvelSubscription> m_subscription;
    PlanStatus m_plan = PlanStatus::none;
    ConnectionStatus m_status = ConnectionStatus::disconnected;
    QString m_nodeText;
    bool m_busy = false;
    bool m_syncScheduled = false;
    QMetaObject::Connection m_timerConnection;
    QVariantList m_toldValues;
    models::Traffic m_toldTraffic;
    bool m_shown = true;
    bool m_changedPending = false;
    bool m_trafficPending = false;
    bool m_timerPending = false;
};

} // namespace quorvel::dashboard
