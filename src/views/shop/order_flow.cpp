#include "views/shop/order_flow.h"

#include "common/completion.h"
#include "views/shop/payment_steps.h"
#include "views/shop/shop_rules.h"

namespace quorvel::shop {

using panel::QuorvelCheckout;
using panel::QuorvelOrder;

namespace {
QString friendlyOf(const std::exception_ptr &error)
{
    return panel::quorvelFriendlyError(error);
}

bool hasUrl(const QuorvelCheckout &checkout)
{
    return hasPaymentUrl(checkout);
}
} // namespace

OrderFlow::OrderFlow(ShopDeps deps, ShopData data, panel::QuorvelPlan plan, QObject *parent)
    : QObject(parent), m_deps(std::move(deps)), m_data(std::move(data)), m_plan(std::move(plan))
{
    if (!m_plan.prices.isEmpty())
        m_price = m_plan.prices.first();
}

OrderFlow::~OrderFlow()
{
    *m_alive = false;
    cancelPolling();
}

panel::QuorvelAuthService &OrderFlow::service() const
{
    if (!m_deps.service)
        throw panel::QuorvelServiceError(QStringLiteral("账号服务不可用"));
    return *m_deps.service;
}

void OrderFlow::showToast(const QString &text)
{
    if (m_deps.effects)
        m_deps.effects->showToast(text);
    Q_EMIT toast(text);
}

QVariantList OrderFlow::prices() const
{
    QVariantList out;
    for (const auto &price : m_plan.prices)
        out.append(QVariantMap{{QStringLiteral("period"), price.period},
                               {QStringLiteral("label"), price.label},
                               {QStringLiteral("amountText"), formatPrice(price.amountCents)}});
    return out;
}

QVariantList OrderFlow::paymentMethods() const
{
    QVariantList out;
    for (const auto &method : m_data.paymentMethods)
        out.append(QVariantMap{{QStringLiteral("id"), QString::number(method.id)},
                               {QStringLiteral("name"), method.name}});
    return out;
}

QString OrderFlow::payingMethodIdText() const
{
    return m_payingMethodId ? QString::number(*m_payingMethodId) : QString();
}

QString OrderFlow::originalPriceText() const
{
    return formatPrice(m_price.amountCents);
}

QString OrderFlow::discountText() const
{
    return m_coupon ? QStringLiteral("- ") + formatPrice(m_coupon->discountFor(m_price.amountCents)) : QString();
}

void OrderFlow::selectPeriod(const QString &period)
{
    for (const auto &price : std::as_const(m_plan.prices)) {
        if (price.period == period) {
            m_price = price;
            // An applied coupon stays: its discount follows the new amount.
            m_couponError.clear();
            Q_EMIT changed();
            return;
        }
    }
}

void OrderFlow::setCouponText(const QString &text)
{
    if (text == m_couponText)
        return;
    m_couponText = text;
    m_coupon.reset();
    m_couponError.clear();
    Q_EMIT changed();
}

void OrderFlow::checkCoupon()
{
    auto task = checkCouponTask();
    Q_UNUSED(task);
}

QCoro::Task<> OrderFlow::checkCouponTask()
{
    const QString code = m_couponText.trimmed();
    if (code.isEmpty() || m_checkingCoupon)
        co_return;
    const auto alive = m_alive;
    m_checkingCoupon = true;
    m_couponError.clear();
    Q_EMIT changed();
    try {
        auto coupon = co_await service().checkCoupon(m_data.session, code, m_plan, m_price);
        if (!*alive)
            co_return;
        m_coupon = std::move(coupon);
    } catch (...) {
        if (!*alive)
            co_return;
        m_coupon.reset();
        m_couponError = friendlyOf(std::current_exception());
    }
    m_checkingCoupon = false;
    Q_EMIT changed();
}

void OrderFlow::pay(const QString &methodId)
{
    for (const auto &method : std::as_const(m_data.paymentMethods)) {
        if (QString::number(method.id) == methodId) {
            auto task = payTask(method);
            Q_UNUSED(task);
            return;
        }
    }
}

QCoro::Task<> OrderFlow::payTask(QuorvelPaymentMethod method)
{
    if (m_payingMethodId)
        co_return;
    const auto alive = m_alive;
    const auto effects = m_deps.effects;
    m_payingMethodId = method.id;
    Q_EMIT changed();
    bool pendingError = false;
    try {
        const auto unpaid = co_await service().fetchLatestUnpaidOrder(m_data.session);
        if (!*alive)
            co_return;
        if (unpaid) {
            co_await showPendingOrderDialog();
        } else {
            // Only an applied coupon goes with the order, whatever the field holds.
            const std::optional<QString> code = m_coupon ? std::optional(m_coupon->code) : std::nullopt;
            QuorvelOrder order = co_await service().createOrder(m_data.session, code, m_plan, m_price);
            if (!*alive)
                co_return;
            if (auto fetched = co_await service().fetchOrder(m_data.session, order.tradeNo))
                order = std::move(*fetched);
            if (!*alive)
                co_return;
            if (isPaidStatus(order.status))
                co_await syncPaidOrder(true);
            else
                co_await presentPayment(order, method);
        }
    } catch (...) {
        const QString text = friendlyOf(std::current_exception());
        if (isPendingOrderError(text)) {
            if (!*alive)
                co_return;
            pendingError = true;
        } else if (effects) {
            effects->showToast(text);
            if (*alive)
                Q_EMIT toast(text);
        }
    }
    // Awaited outside the handler: a coroutine cannot wait inside one.
    if (pendingError)
        co_await showPendingOrderDialog();
    if (!*alive)
        co_return;
    m_payingMethodId.reset();
    Q_EMIT changed();
}

QCoro::Task<QuorvelCheckout> OrderFlow::checkoutWithRetry(QuorvelOrder order, QuorvelPaymentMethod method)
{
    return shop::checkoutWithRetry(service(), m_deps.timers, m_data.session, std::move(method), std::move(order),
                                   m_alive);
}

QCoro::Task<> OrderFlow::presentPayment(QuorvelOrder order, QuorvelPaymentMethod method)
{
    const auto alive = m_alive;
    const QuorvelCheckout checkout = co_await checkoutWithRetry(order, method);
    if (!*alive)
        co_return;
    if (hasUrl(checkout)) {
        showOrderDialog(order, method);
        if (m_deps.timers)
            co_await common::sleepFor(*m_deps.timers, kBrowserDelay);
        if (!*alive)
            co_return;
        launchPaymentUrl(*checkout.paymentUrl);
        startPaymentPolling(order.tradeNo);
        co_return;
    }
    if (auto fetched = co_await service().fetchOrder(m_data.session, order.tradeNo))
        order = std::move(*fetched);
    if (!*alive)
        co_return;
    if (isPaidStatus(order.status)) {
        co_await syncPaidOrder(true);
        co_return;
    }
    showToast(texts::noUrlYet);
    Q_EMIT openOrdersRequested();
}

void OrderFlow::launchPaymentUrl(const QString &text)
{
    if (const QString refusal = shop::launchPaymentUrl(m_deps.effects.get(), text); !refusal.isEmpty())
        showToast(refusal);
}

void OrderFlow::cancelPolling()
{
    if (m_pollTimer && m_deps.timers)
        m_deps.timers->cancel(*m_pollTimer);
    m_pollTimer.reset();
}

void OrderFlow::startPaymentPolling(const QString &tradeNo)
{
    cancelPolling();
    m_polledTradeNo = tradeNo;
    m_pollTicks = 0;
    schedulePollTick();
}

void OrderFlow::schedulePollTick()
{
    if (!m_deps.timers)
        return;
    m_pollTimer = m_deps.timers->startSingleShot(kPollInterval, [this, alive = std::weak_ptr<bool>(m_alive)] {
        const auto flag = alive.lock();
        if (!flag || !*flag)
            return;
        m_pollTimer.reset();
        ++m_pollTicks;
        if (!pollTickChecks(m_pollTicks) || !m_polledTradeNo)
            return;
        schedulePollTick();
        auto task = checkPaymentQuietly(*m_polledTradeNo);
        Q_UNUSED(task);
    });
}

QCoro::Task<> OrderFlow::checkPaymentQuietly(QString tradeNo)
{
    if (m_quietCheck || m_polledTradeNo != tradeNo)
        co_return;
    const auto alive = m_alive;
    m_quietCheck = true;
    try {
        const auto order = co_await service().fetchOrder(m_data.session, tradeNo);
        if (!*alive)
            co_return;
        if (order && isPaidStatus(order->status)) {
            cancelPolling();
            m_polledTradeNo.reset();
            co_await syncPaidOrder(false);
        }
    } catch (...) {
        // A quiet check tells nobody; the next tick tries again.
    }
    if (*alive)
        m_quietCheck = false;
}

QCoro::Task<> OrderFlow::syncPaidOrder(bool openProxies)
{
    const auto effects = m_deps.effects;
    co_await syncSubscription(service(), effects, m_data.session, openProxies);
    if (effects)
        effects->showToast(texts::synced);
}

void OrderFlow::showOrderDialog(const QuorvelOrder &order, const QuorvelPaymentMethod &method)
{
    const int token = ++m_lastDialog;
    m_dialogs.insert(token, {order, method});
    const QString fallbackPeriod = periodText(m_price.period).value_or(QString());
    const QString title = order.planName.value_or(m_plan.name) + QStringLiteral(" - ")
        + (order.period ? periodText(order.period).value_or(QString()) : fallbackPeriod);
    Q_EMIT orderDialogRequested(QVariantMap{
        {QStringLiteral("token"), token},
        {QStringLiteral("title"), title},
        {QStringLiteral("balanceText"), QStringLiteral("- ") + formatPrice(order.balanceAmountCents.value_or(0))},
        {QStringLiteral("totalText"), formatPrice(order.totalAmountCents.value_or(m_price.amountCents))},
        {QStringLiteral("dueText"), formatPrice(amountDue(order, m_price.amountCents))},
        {QStringLiteral("notice"), showsOtherOrderNotice(order, m_plan.name, fallbackPeriod)},
    });
}

QCoro::Task<> OrderFlow::showPendingOrderDialog()
{
    const auto alive = m_alive;
    common::Completion<bool> answer;
    m_pendingAnswer = answer;
    Q_EMIT pendingOrderDialogRequested();
    // None when the page goes first.
    const std::optional<bool> viewOrders = co_await answer.wait(this);
    if (!*alive)
        co_return;
    m_pendingAnswer.reset();
    if (viewOrders.value_or(false))
        Q_EMIT openOrdersRequested();
}

void OrderFlow::answerPendingDialog(bool viewOrders)
{
    if (m_pendingAnswer)
        m_pendingAnswer->complete(viewOrders);
}

void OrderFlow::answerOrderDialog(int token, const QString &action)
{
    auto task = answerOrderDialogTask(token, action);
    Q_UNUSED(task);
}

QCoro::Task<> OrderFlow::answerOrderDialogTask(int token, QString action)
{
    if (!m_dialogs.contains(token))
        co_return;
    const DialogOrder dialog = m_dialogs.take(token);
    const auto alive = m_alive;
    const auto effects = m_deps.effects;
    try {
        if (action == QLatin1String("paid")) {
            const auto order = co_await service().fetchOrder(m_data.session, dialog.order.tradeNo);
            if (!*alive)
                co_return;
            if (!order)
                showToast(texts::orderNotFound);
            else if (isPaidStatus(order->status))
                co_await syncPaidOrder(true);
            else
                showToast(texts::notPaidYet);
        } else if (action == QLatin1String("continuePay")) {
            const QuorvelCheckout checkout = co_await checkoutWithRetry(dialog.order, dialog.method);
            if (!*alive)
                co_return;
            if (hasUrl(checkout)) {
                launchPaymentUrl(*checkout.paymentUrl);
                startPaymentPolling(dialog.order.tradeNo);
            } else {
                showToast(texts::noUrl);
            }
        } else if (action == QLatin1String("cancelPay")) {
            co_await service().cancelOrder(m_data.session, dialog.order);
            if (effects)
                effects->showToast(texts::cancelled);
        }
    } catch (...) {
        if (effects)
            effects->showToast(friendlyOf(std::current_exception()));
    }
}

} // namespace quorvel::shop

#include "moc_order_flow.cpp"
