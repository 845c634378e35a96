#pragma once
// What the shop's flows share: one load of the shop (session, subscription, plans,
// payment methods), the effects they have on the rest of the client, the renewal
// request the dashboard hands over, and the dependencies the application installs.
#include "common/timer_source.h"
#include "panel/auth_service.h"

#include <QDateTime>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::state {
class Container;
}

namespace quorvel::shop {

using panel::QuorvelPaymentMethod;
using panel::QuorvelSession;

/// One load of the shop, handed on to the order page and the order history.
struct ShopData
{
    QuorvelSession session;
    std::optional<panel::QuorvelSubscription> subscription;
    QList<panel::QuorvelPlan> plans;
    QList<QuorvelPaymentMethod> paymentMethods;
};

/// Loads the shop: the session (restored when none is held), the subscription
/// (a failure leaves it none) and, side by side, the plans and payment methods.
QCoro::Task<ShopData> loadShopData(panel::QuorvelAuthService &service);

/// What the shop does to the rest of the client.
class ShopEffects
{
public:
    virtual ~ShopEffects() = default;
    virtual void showToast(const QString &text) = 0;
    /// Opens a web address in the default browser; false when the platform could not.
    virtual bool openUrl(const QUrl &url) = 0;
    /// Downloads the provider's profile for `subscription`, makes it current and
    /// applies it; with `openProxies` the home page then shows the proxies page.
    virtual QCoro::Task<> updateSubscriptionProfile(panel::QuorvelSubscription subscription, bool openProxies) = 0;
};

/// The effects through the container's actions and the desktop.
class ContainerShopEffects final : public ShopEffects
{
public:
    explicit ContainerShopEffects(state::Container &container) : m_container(container) {}
    void showToast(const QString &text) override;
    bool openUrl(const QUrl &url) override;
    QCoro::Task<> updateSubscriptionProfile(panel::QuorvelSubscription subscription, bool openProxies) override;

private:
    state::Container &m_container;
};

struct ShopDeps
{
    panel::QuorvelAuthService *service = nullptr;
    std::shared_ptr<ShopEffects> effects;
    /// Every wait and poll of the shop runs on it.
    common::TimerSource *timers = nullptr;
    /// The shop's load; loadShopData on the service unless set.
    std::function<QCoro::Task<ShopData>()> load;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

/// What the application installs before a shop page is created (none uninstalls).
void installShopDeps(std::optional<ShopDeps> deps);
[[nodiscard]] const std::optional<ShopDeps> &installedShopDeps();

/// A renewal request: the current plan's id, name and plan, any of them absent.
struct QuorvelShopTargetPlan
{
    std::optional<qint64> planId;
    std::optional<QString> planName;
    std::optional<panel::QuorvelPlan> plan;
    bool operator==(const QuorvelShopTargetPlan &) const = default;
};

/// The process-wide renewal request: the dashboard sets it, only the shop takes it.
[[nodiscard]] panel::ChangeNotifier<std::optional<QuorvelShopTargetPlan>> &quorvelShopTargetPlanNotifier();

} // namespace quorvel::shop
