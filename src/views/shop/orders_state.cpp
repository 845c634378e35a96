#include "views/shop/orders_state.h"

#include "common/completion.h"
#include "views/shop/payment_steps.h"
#include "views/shop/shop_rules.h"
#include "views/shop/shop_state.h"

namespace quorvel::shop {

using panel::QuorvelCheckout;
using panel::QuorvelOrder;

namespace {
QString friendlyError(const std::exception_ptr &error)
{
    return panel::quorvelFriendlyError(error);
}
} // namespace

OrdersViewState::OrdersViewState(QObject *parent)
    : OrdersViewState(installedShopDeps().value_or(ShopDeps{}), std::nullopt, parent)
{
}

OrdersViewState::OrdersViewState(ShopDeps deps, std::optional<ShopData> handed, QObject *parent)
    : QObject(parent), m_deps(std::move(deps)), m_handed(std::move(handed)), m_orders(this)
{
}

OrdersViewState::~OrdersViewState()
{
    *m_alive = false;
    // A first load still waiting for the shop ends (it sees the page gone).
    if (m_shopSettled)
        m_shopSettled->cancel();
}

panel::QuorvelAuthService &OrdersViewState::service() const
{
    if (!m_deps.service)
        throw panel::QuorvelServiceError(QStringLiteral("账号服务不可用"));
    return *m_deps.service;
}

void OrdersViewState::setShop(ShopViewState *shop)
{
    if (m_shop == shop)
        return;
    m_shop = shop;
    Q_EMIT changed();
}

QString OrdersViewState::status() const
{
    if (m_loading)
        return QStringLiteral("loading");
    return m_data ? QStringLiteral("ready") : QStringLiteral("error");
}

QVariantList OrdersViewState::paymentMethods() const
{
    QVariantList out;
    if (m_data)
        for (const auto &method : m_data->paymentMethods)
            out.append(QVariantMap{{QStringLiteral("id"), QString::number(method.id)},
                                   {QStringLiteral("name"), method.name}});
    return out;
}

void OrdersViewState::showToast(const QString &text)
{
    if (m_deps.effects)
        m_deps.effects->showToast(text);
    Q_EMIT toast(text);
}

void OrdersViewState::start()
{
    if (m_started)
        return;
    m_started = true;
    refresh();
}

void OrdersViewState::refresh()
{
    auto task = loadTask();
    Q_UNUSED(task);
}

QCoro::Task<> OrdersViewState::loadTask()
{
    const auto alive = m_alive;
    const int generation = ++m_generation;
    m_loading = true;
    Q_EMIT changed();
    std::optional<ShopData> data;
    QList<QuorvelOrder> listed;
    QString error;
    try {
        // The first load takes the shop page's load, waiting for it to end.
        if (!m_handed && m_shop && generation == 1) {
            if (m_shop->status() == QLatin1String("loading")) {
                common::Completion<bool> settled;
                m_shopSettled = settled;
                const auto connection = connect(m_shop, &ShopViewState::changed, this, [this, settled]() mutable {
                    if (m_shop && m_shop->status() != QLatin1String("loading"))
                        settled.complete(true);
                });
                (void)co_await settled.wait(m_shop.data());
                if (!*alive)
                    co_return;
                disconnect(connection);
                m_shopSettled.reset();
            }
            if (!m_shop)
                throw panel::QuorvelServiceError(texts::noSession);
            if (m_shop->status() != QLatin1String("ready"))
                throw panel::QuorvelServiceError(m_shop->errorText());
            m_handed = m_shop->data();
        }
        // A finished load is reused; without one (the shop's had failed) the shop is
        // loaded again here, so "重试" can succeed once the cause has gone.
        if (m_handed)
            data = m_handed;
        else if (m_deps.load)
            data = co_await m_deps.load();
        else
            data = co_await loadShopData(service());
        if (!*alive)
            co_return;
        m_handed = data;
        const QList<QuorvelOrder> orders = co_await service().fetchOrders(data->session);
        if (!*alive)
            co_return;
        listed = ordersInWindow(orders, m_deps.now());
    } catch (...) {
        if (!*alive)
            co_return;
        error = friendlyError(std::current_exception());
        data.reset();
    }
    if (generation != m_generation)
        co_return;
    m_loading = false;
    m_data = data;
    m_errorText = error;
    m_list = data ? listed : QList<QuorvelOrder>();
    QList<OrderRow> rows;
    for (const auto &order : std::as_const(m_list))
        rows.append({order, m_payingTradeNo == order.tradeNo});
    m_orders.setItems(rows);
    Q_EMIT changed();
    if (m_data) {
        auto sync = syncLatestCompletedOrder(m_list);
        Q_UNUSED(sync);
    }
}

std::optional<QuorvelOrder> OrdersViewState::orderOf(const QString &tradeNo) const
{
    for (const auto &order : m_list)
        if (order.tradeNo == tradeNo)
            return order;
    return std::nullopt;
}

void OrdersViewState::setPaying(const std::optional<QString> &tradeNo)
{
    m_payingTradeNo = tradeNo;
    QList<OrderRow> rows;
    for (const auto &order : std::as_const(m_list))
        rows.append({order, m_payingTradeNo == order.tradeNo});
    m_orders.setItems(rows);
}

void OrdersViewState::continuePay(const QString &tradeNo)
{
    const auto order = orderOf(tradeNo);
    if (!order || !m_data || m_payingTradeNo)
        return;
    if (m_data->paymentMethods.isEmpty()) {
        showToast(texts::noMethods);
        return;
    }
    Q_EMIT methodSheetRequested(QVariantMap{
        {QStringLiteral("tradeNo"), order->tradeNo},
        {QStringLiteral("planName"), order->planName.value_or(QStringLiteral("套餐"))},
        {QStringLiteral("periodText"), periodText(order->period).value_or(QStringLiteral("周期"))},
        {QStringLiteral("totalText"), formatPrice(order->totalAmountCents.value_or(0))},
        {QStringLiteral("dueText"), formatPrice(amountDue(*order))},
    });
}

void OrdersViewState::payWith(const QString &tradeNo, const QString &methodId)
{
    if (methodId.isEmpty())
        return;
    auto task = payTask(tradeNo, methodId.toLongLong());
    Q_UNUSED(task);
}

QCoro::Task<> OrdersViewState::payTask(QString tradeNo, qint64 methodId)
{
    const auto order = orderOf(tradeNo);
    if (!order || !m_data || m_payingTradeNo)
        co_return;
    std::optional<QuorvelPaymentMethod> method;
    for (const auto &m : std::as_const(m_data->paymentMethods))
        if (m.id == methodId)
            method = m;
    if (!method)
        co_return;
    const auto alive = m_alive;
    const auto effects = m_deps.effects;
    setPaying(tradeNo);
    try {
        showOrderDialog(*order, *method);
        if (m_deps.timers)
            co_await common::sleepFor(*m_deps.timers, kHistoryBrowserDelay);
        if (*alive)
            co_await openPayment(*order, *method);
    } catch (...) {
        if (effects)
            effects->showToast(friendlyError(std::current_exception()));
    }
    if (*alive)
        setPaying(std::nullopt);
}

QCoro::Task<> OrdersViewState::openPayment(QuorvelOrder order, QuorvelPaymentMethod method)
{
    const auto alive = m_alive;
    const QuorvelCheckout checkout =
        co_await checkoutWithRetry(service(), m_deps.timers, m_data->session, method, order, alive);
    if (!*alive)
        co_return;
    if (!hasPaymentUrl(checkout)) {
        showToast(texts::noUrl);
        co_return;
    }
    if (const QString refusal = launchPaymentUrl(m_deps.effects.get(), *checkout.paymentUrl); !refusal.isEmpty())
        showToast(refusal);
}

void OrdersViewState::showOrderDialog(const QuorvelOrder &order, const QuorvelPaymentMethod &method)
{
    const int token = ++m_lastDialog;
    m_dialogs.insert(token, {order, method});
    // The order's own plan and period are the fallbacks too, so no notice shows here.
    const QString planName = order.planName.value_or(QStringLiteral("套餐"));
    const QString period = periodText(order.period).value_or(QStringLiteral("周期"));
    Q_EMIT orderDialogRequested(QVariantMap{
        {QStringLiteral("token"), token},
        {QStringLiteral("title"), planName + QStringLiteral(" - ") + period},
        {QStringLiteral("balanceText"), QStringLiteral("- ") + formatPrice(order.balanceAmountCents.value_or(0))},
        {QStringLiteral("totalText"), formatPrice(order.totalAmountCents.value_or(0))},
        {QStringLiteral("dueText"), formatPrice(amountDue(order))},
        {QStringLiteral("notice"), false},
    });
}

void OrdersViewState::answerOrderDialog(int token, const QString &action)
{
    auto task = answerOrderDialogTask(token, action);
    Q_UNUSED(task);
}

QCoro::Task<> OrdersViewState::answerOrderDialogTask(int token, QString action)
{
    if (!m_dialogs.contains(token))
        co_return;
    const DialogOrder dialog = m_dialogs.take(token);
    const auto effects = m_deps.effects;
    try {
        if (action == QLatin1String("paid"))
            co_await checkPaid(dialog.order);
        else if (action == QLatin1String("continuePay"))
            co_await openPayment(dialog.order, dialog.method);
        else if (action == QLatin1String("cancelPay"))
            co_await cancelTask(dialog.order.tradeNo);
    } catch (...) {
        if (effects)
            effects->showToast(friendlyError(std::current_exception()));
    }
}

QCoro::Task<> OrdersViewState::checkPaid(QuorvelOrder order)
{
    const auto alive = m_alive;
    const auto fetched = co_await service().fetchOrder(m_data->session, order.tradeNo);
    if (!*alive)
        co_return;
    if (!fetched) {
        showToast(texts::orderNotFound);
    } else if (isPaidStatus(fetched->status)) {
        co_await syncPaidOrder(*fetched, true, true);
        if (*alive)
            refresh();
    } else {
        showToast(texts::notPaidYet);
    }
}

void OrdersViewState::cancel(const QString &tradeNo)
{
    auto task = cancelTask(tradeNo);
    Q_UNUSED(task);
}

QCoro::Task<> OrdersViewState::cancelTask(QString tradeNo)
{
    const auto order = orderOf(tradeNo);
    if (!order || !m_data)
        co_return;
    const auto alive = m_alive;
    const auto effects = m_deps.effects;
    try {
        co_await service().cancelOrder(m_data->session, *order);
        if (effects)
            effects->showToast(texts::cancelled);
        if (*alive)
            refresh();
    } catch (...) {
        if (effects)
            effects->showToast(friendlyError(std::current_exception()));
    }
}

QCoro::Task<> OrdersViewState::syncLatestCompletedOrder(QList<QuorvelOrder> orders)
{
    if (m_syncing)
        co_return;
    if (const auto order = latestUnsyncedCompleted(orders, m_synced))
        co_await syncPaidOrder(*order, false, false);
}

QCoro::Task<> OrdersViewState::syncPaidOrder(QuorvelOrder order, bool openProxies, bool tell)
{
    const auto alive = m_alive;
    const auto effects = m_deps.effects;
    m_syncing = true;
    try {
        co_await syncSubscription(service(), effects, m_data->session, openProxies);
        if (!*alive)
            co_return;
        m_synced.insert(order.tradeNo);
        if (tell && effects)
            effects->showToast(texts::synced);
    } catch (...) {
        // A quiet sync is tried again by a later load; an asked-for one tells why it failed.
        if (tell && effects)
            effects->showToast(friendlyError(std::current_exception()));
    }
    if (*alive)
        m_syncing = false;
}

} // namespace quorvel::shop

#include "moc_orders_state.cpp"
