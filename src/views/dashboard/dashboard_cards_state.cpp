#include "dashboard_cards_state.h"

#include "actions/setup_action.h"
#include "actions/uiservices.h"
#include "common/common_print.h"
#include "l10n/app_localizations.h"
#include "models/traffic_show.h"
#include "providers/network_detection.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"

#include <utility>

namespace quorvel::dashboard {

namespace st = quorvel::state;
namespace pr = quorvel::providers;

namespace {

DashboardCardsInputs readCardsInputs(st::Ref &ref)
{
    DashboardCardsInputs in;
    in.chosen = ref.watch(st::select(pr::appSettingProvider,
                                     [](const models::AppSettingProps &p) { return shownCards(p.dashboardWidgets); }));
    in.samples = ref.watch(st::select(pr::trafficsProvider,
                                      [](const common::FixedList<models::Traffic> &l) { return l.list(); }));
    in.total = ref.watch(pr::totalTrafficProvider);
    in.mode = ref.watch(st::select(pr::patchClashConfigProvider, [](const models::PatchClashConfig &c) { return c.mode; }));
    in.detection = ref.watch(pr::networkDetectionProvider);
    in.localIp = ref.watch(pr::localIpProvider);
    in.tun = ref.watch(st::select(pr::patchClashConfigProvider, [](const models::PatchClashConfig &c) { return c.tun.enable; }));
    in.systemProxy = ref.watch(st::select(pr::networkSettingProvider, [](const models::NetworkProps &p) { return p.systemProxy; }));
    in.vpn = ref.watch(st::select(pr::vpnSettingProvider, [](const models::VpnProps &p) { return p.enable; }));
    return in;
}

QVariantMap trafficShow(const models::Number &bytes)
{
    const models::TrafficShow show = models::NumExt::traffic(bytes.toDouble());
    return {{QStringLiteral("value"), show.value}, {QStringLiteral("unit"), show.unit}};
}

} // namespace

const st::Computed<DashboardCardsInputs> dashboardCardsInputsProvider{"dashboardCardsInputsProvider",
                                                                      st::Lifetime::AutoDispose, readCardsInputs};

DashboardCardsState::DashboardCardsState(QObject *parent) : QObject(parent), m_container(pr::qml::installedContainer())
{
    if (!m_container) {
        return;
    }
    m_watch = m_container->listen<DashboardCardsInputs>(
        dashboardCardsInputsProvider,
        [this](const std::optional<DashboardCardsInputs> &previous, const DashboardCardsInputs &next) {
            const bool cardsMoved = !previous || previous->chosen != next.chosen;
            const bool trafficMoved = !previous || previous->samples != next.samples || previous->total != next.total;
            bool restMoved = !previous;
            if (previous) {
                DashboardCardsInputs rest = *previous;
                rest.chosen = next.chosen;
                rest.samples = next.samples;
                rest.total = next.total;
                restMoved = !(rest == next);
            }
            m_inputs = next;
            // The cards themselves change at once, shown or not: the grid's slots follow them.
            if (cardsMoved) {
                Q_EMIT cardsChanged();
            }
            m_changedPending = m_changedPending || restMoved;
            m_trafficPending = m_trafficPending || trafficMoved;
            tellPending();
        },
        true);
}

void DashboardCardsState::setShown(bool shown)
{
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    Q_EMIT shownChanged();
    tellPending();
}

void DashboardCardsState::tellPending()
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
}

QVariantList DashboardCardsState::cards() const
{
    QVariantList out;
    for (const models::DashboardWidget widget : m_inputs.chosen) {
        const CardHeader header = cardHeader(widget);
        out.append(QVariantMap{{QStringLiteral("kind"), int(widget)},
                               {QStringLiteral("rows"), cardRows(widget)},
                               {QStringLiteral("headerKey"), header.key},
                               {QStringLiteral("fixedHeader"), header.fixedText}});
    }
    return out;
}

QString DashboardCardsState::speedText() const
{
    return models::TrafficExt::speedText(lastSample(m_inputs.samples));
}

QVariantList DashboardCardsState::speedPoints() const
{
    QVariantList out;
    for (const QPointF &p : speedChartPoints(m_inputs.samples)) {
        out.append(p);
    }
    return out;
}

QVariantMap DashboardCardsState::uploadTotal() const
{
    return trafficShow(m_inputs.total.up);
}

QVariantMap DashboardCardsState::downloadTotal() const
{
    return trafficShow(m_inputs.total.down);
}

QString DashboardCardsState::detectionIp() const
{
    return m_inputs.detection.ipInfo ? m_inputs.detection.ipInfo->ip : QString();
}

QString DashboardCardsState::detectionFlag() const
{
    return m_inputs.detection.ipInfo ? countryCodeToEmoji(m_inputs.detection.ipInfo->countryCode) : QString();
}

void DashboardCardsState::changeMode(int mode)
{
    if (m_container) {
        m_container->notifier(actions::setupActionProvider)->changeMode(static_cast<models::Mode>(mode));
    }
}

void DashboardCardsState::setTun(bool on)
{
    if (m_container) {
        m_container->notifier(pr::patchClashConfigProvider)->update([on](models::PatchClashConfig c) {
            return withTunEnabled(std::move(c), on);
        });
    }
}

void DashboardCardsState::setSystemProxy(bool on)
{
    if (m_container) {
        m_container->notifier(pr::networkSettingProvider)->update([on](models::NetworkProps p) {
            p.systemProxy = on;
            return p;
        });
    }
}

void DashboardCardsState::setVpn(bool on)
{
    if (m_container) {
        m_container->notifier(pr::vpnSettingProvider)->update([on](models::VpnProps p) {
            p.enable = on;
            return p;
        });
    }
}

void DashboardCardsState::showDetectionTip()
{
    if (!m_container) {
        return;
    }
    actions::MessageRequest request;
    request.title = l10n::AppLocalizations::lookup(QStringLiteral("tip"));
    request.text = l10n::AppLocalizations::lookup(QStringLiteral("detectionTip"));
    request.cancelable = false;
    [](std::shared_ptr<actions::UiServices> ui, actions::MessageRequest message) -> QCoro::Task<> {
        try {
            co_await ui->showMessage(message);
        } catch (const std::exception &e) {
            common::CommonPrint::instance().log(QStringLiteral("detection tip: %1").arg(QString::fromUtf8(e.what())));
        }
    }(m_container->read(actions::uiServicesProvider), std::move(request));
}

} // namespace quorvel::dashboard

#include "moc_dashboard_cards_state.cpp"
