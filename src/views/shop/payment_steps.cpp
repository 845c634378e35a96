#include "views/shop/payment_steps.h"

#include "common/completion.h"
#include "views/shop/shop_rules.h"

namespace quorvel::shop {

bool hasPaymentUrl(const panel::QuorvelCheckout &checkout)
{
    return checkout.paymentUrl && !checkout.paymentUrl->trimmed().isEmpty();
}

QCoro::Task<panel::QuorvelCheckout> checkoutWithRetry(panel::QuorvelAuthService &service,
                                                      common::TimerSource *timers, QuorvelSession session,
                                                      QuorvelPaymentMethod method, panel::QuorvelOrder order,
                                                      std::shared_ptr<bool> alive)
{
    panel::QuorvelCheckout first;
    for (int calls = 1; calls <= kMaxCheckoutCalls; ++calls) {
        panel::QuorvelCheckout checkout = co_await service.checkoutOrder(session, method, order);
        if (hasPaymentUrl(checkout))
            co_return checkout;
        if (calls == 1)
            first = checkout;
        if (timers)
            co_await common::sleepFor(*timers, checkoutRetryDelay(calls));
        // A page that went away asks no more.
        if (!*alive)
            break;
    }
    co_return first;
}

QString launchPaymentUrl(ShopEffects *effects, const QString &text)
{
    const auto url = openablePaymentUrl(text);
    if (!url)
        return texts::refusedUrl;
    if (!effects || !effects->openUrl(*url))
        return texts::noBrowser;
    return {};
}

QCoro::Task<> syncSubscription(panel::QuorvelAuthService &service, std::shared_ptr<ShopEffects> effects,
                               QuorvelSession session, bool openProxies)
{
    const panel::QuorvelSubscription subscription = co_await service.getSubscription(session);
    if (effects)
        co_await effects->updateSubscriptionProfile(subscription, openProxies);
}

} // namespace quorvel::shop
