#include "views/shop/shop_deps.h"

#include "actions/profiles_action.h"
#include "actions/uiservices.h"
#include "providers/state/container.h"

namespace quorvel::shop {

namespace {
std::optional<ShopDeps> &installed()
{
    static std::optional<ShopDeps> deps;
    return deps;
}
} // namespace

void installShopDeps(std::optional<ShopDeps> deps)
{
    installed() = std::move(deps);
}

const std::optional<ShopDeps> &installedShopDeps()
{
    return installed();
}

panel::ChangeNotifier<std::optional<QuorvelShopTargetPlan>> &quorvelShopTargetPlanNotifier()
{
    static panel::ChangeNotifier<std::optional<QuorvelShopTargetPlan>> notifier;
    return notifier;
}

QCoro::Task<ShopData> loadShopData(panel::QuorvelAuthService &service)
{
    std::optional<QuorvelSession> session = service.sessionNotifier.value();
    if (!session)
        session = co_await service.restoreSession();
    if (!session)
        throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
    std::optional<panel::QuorvelSubscription> subscription = service.subscriptionNotifier.value();
    if (!subscription) {
        try {
            subscription = co_await service.getSubscription(*session);
        } catch (...) {
            // Without it the shop only never asks before a plan change.
            subscription.reset();
        }
    }
    // Both lists are asked for at once; tasks start running when made.
    auto plans = service.fetchPlans(*session);
    auto methods = service.fetchPaymentMethods(*session);
    ShopData data;
    data.session = *session;
    data.subscription = std::move(subscription);
    std::exception_ptr failure;
    try {
        data.plans = co_await plans;
    } catch (...) {
        failure = std::current_exception();
    }
    // The second call is awaited even after the first failed, so it never outlives its frame.
    try {
        data.paymentMethods = co_await methods;
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

void ContainerShopEffects::showToast(const QString &text)
{
    m_container.read(actions::uiServicesProvider)->showNotifier(text);
}

bool ContainerShopEffects::openUrl(const QUrl &url)
{
    return m_container.read(actions::uiServicesProvider)->openUrl(url);
}

QCoro::Task<> ContainerShopEffects::updateSubscriptionProfile(panel::QuorvelSubscription subscription,
                                                              bool openProxies)
{
    const auto action = m_container.notifier(actions::profilesActionProvider);
    actions::QuorvelSubscription handed{subscription.subscribeUrl, subscription.planName};
    co_await action->updateQuorvelSubscriptionProfile(std::move(handed), openProxies);
}

} // namespace quorvel::shop
