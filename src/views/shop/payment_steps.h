#pragma once
// The steps of paying that the order page and the order history share: asking for a
// payment address with retries, handing it to the browser, and bringing the new plan
// into the client once an order is paid.
#include "views/shop/shop_deps.h"

#include <memory>

namespace quorvel::shop {

/// Up to five checkout calls until one gives an address (450 ms after the first
/// miss, 650 ms after each later one); all missing gives the first reply. Stops
/// asking once `alive` is false.
QCoro::Task<panel::QuorvelCheckout> checkoutWithRetry(panel::QuorvelAuthService &service,
                                                      common::TimerSource *timers, QuorvelSession session,
                                                      QuorvelPaymentMethod method, panel::QuorvelOrder order,
                                                      std::shared_ptr<bool> alive);
[[nodiscard]] bool hasPaymentUrl(const panel::QuorvelCheckout &checkout);
/// Opens a web payment address; the toast to show when it is refused or the
/// browser could not open it, else empty.
[[nodiscard]] QString launchPaymentUrl(ShopEffects *effects, const QString &text);
/// Fetches the new subscription (which the service publishes) and refreshes the
/// provider's profile with it; failures go to the caller.
QCoro::Task<> syncSubscription(panel::QuorvelAuthService &service, std::shared_ptr<ShopEffects> effects,
                               QuorvelSession session, bool openProxies);

} // namespace quorvel::shop
