#pragma once
// The dashboard cards' state: the chosen cards and, for each, the part of the state it
// watches, in one value so that a change of any of it is one rebuild; and the cards'
// quick actions (mode, TUN, system proxy, VPN), each storing nothing when the value
// stays the same.
#include "dashboard_rules.h"

#include "enum/enums.h"
#include "models/runtime.h"
#include "models/view_state.h"
#include "providers/state/container.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel::dashboard {

struct DashboardCardsInputs
{
    QList<models::DashboardWidget> chosen;
    QList<models::Traffic> samples;
    models::Traffic total;
    models::Mode mode = models::Mode::rule;
    models::NetworkDetectionState detection;
    std::optional<QString> localIp;
    bool tun = false;
    bool systemProxy = false;
    bool vpn = false;
    bool operator==(const DashboardCardsInputs &) const = default;
};

extern const state::Computed<DashboardCardsInputs> dashboardCardsInputsProvider;

class DashboardCardsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The cards to show, in order: {kind (Enums.DashboardWidget), rows, headerKey, fixedHeader}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QString speedText READ speedText NOTIFY trafficChanged)
    /// The speed chart's points as QPointF.
    Q_PROPERTY(QVariantList speedPoints READ speedPoints NOTIFY trafficChanged)
    Q_PROPERTY(double uploadArc READ uploadArc NOTIFY trafficChanged)
    Q_PROPERTY(double downloadArc READ downloadArc NOTIFY trafficChanged)
    /// {value, unit} of the totals since the start.
    Q_PROPERTY(QVariantMap uploadTotal READ uploadTotal NOTIFY trafficChanged)
    Q_PROPERTY(QVariantMap downloadTotal READ downloadTotal NOTIFY trafficChanged)
    /// Enums.Mode.
    Q_PROPERTY(int mode READ mode NOTIFY changed)
    /// 0 the address, 1 loading, 2 timed out.
    Q_PROPERTY(int detectionLine READ detectionLineIndex NOTIFY changed)
    Q_PROPERTY(QString detectionIp READ detectionIp NOTIFY changed)
    /// The country's flag while the address is known, else empty.
    Q_PROPERTY(QString detectionFlag READ detectionFlag NOTIFY changed)
    /// 0 loading, 1 no network, 2 the address.
    Q_PROPERTY(int intranetLine READ intranetLineIndex NOTIFY changed)
    Q_PROPERTY(QString intranetIp READ intranetIp NOTIFY changed)
    Q_PROPERTY(bool tun READ tun NOTIFY changed)
    Q_PROPERTY(bool systemProxy READ systemProxy NOTIFY changed)
    Q_PROPERTY(bool vpn READ vpn NOTIFY changed)
    /// Whether the cards are on screen. While they are not, the state keeps following
    /// the providers but tells no change; what changed meanwhile is told once they show.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
public:
    /// Reads the container installed for QML.
    explicit DashboardCardsState(QObject *parent = nullptr);

    [[nodiscard]] QVariantList cards() const;
    [[nodiscard]] QString speedText() const;
    [[nodiscard]] QVariantList speedPoints() const;
    [[nodiscard]] double uploadArc() const { return usageArcs(m_inputs.total).first; }
    [[nodiscard]] double downloadArc() const { return usageArcs(m_inputs.total).second; }
    [[nodiscard]] QVariantMap uploadTotal() const;
    [[nodiscard]] QVariantMap downloadTotal() const;
    [[nodiscard]] int mode() const { return int(m_inputs.mode); }
    [[nodiscard]] int detectionLineIndex() const { return int(detectionLine(m_inputs.detection)); }
    [[nodiscard]] QString detectionIp() const;
    [[nodiscard]] QString detectionFlag() const;
    [[nodiscard]] int intranetLineIndex() const { return int(intranetLine(m_inputs.localIp)); }
    [[nodiscard]] QString intranetIp() const { return m_inputs.localIp.value_or(QString()); }
    [[nodiscard]] bool tun() const { return m_inputs.tun; }
    [[nodiscard]] bool systemProxy() const { return m_inputs.systemProxy; }
    [[nodiscard]] bool vpn() const { return m_inputs.vpn; }
    [[nodiscard]] const DashboardCardsInputs &inputs() const { return m_inputs; }
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);

    /// Enums.Mode, through the setup action.
    Q_INVOKABLE void changeMode(int mode);
    Q_INVOKABLE void setTun(bool on);
    Q_INVOKABLE void setSystemProxy(bool on);
    Q_INVOKABLE void setVpn(bool on);
    /// Where the public address comes from, in a message with only a confirm button.
    Q_INVOKABLE void showDetectionTip();

Q_SIGNALS:
    /// Everything but the traffic (mode, addresses, switches).
    void changed();
    /// The speeds and totals, which move with every sample.
    void trafficChanged();
    void cardsChanged();
    void shownChanged();

private:
    void tellPending();

    state::Container *m_container = nullptr;
    std::optional<state::Subscription> m_watch;
    DashboardCardsInputs m_inputs;
    bool m_shown = true;
    bool m_changedPending = false;
    bool m_trafficPending = false;
};

} // namespace quorvel::dashboard
