#pragma once
// The order page's flow: the chosen period, the coupon, and paying — an unpaid
// order in the way, the order created, a payment address asked for (with retries),
// the browser opened, the order watched until it is paid, and then the new
// subscription fetched and the provider's profile refreshed. The order page binds
// to it; its dialogs are the page's, their answers come back here.
#include "common/completion.h"
#include "views/shop/shop_deps.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvel::shop {

class OrderFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shop page for one plan")
    Q_PROPERTY(QString planName READ planName CONSTANT)
    /// Each {period, label, amountText}.
    Q_PROPERTY(QVariantList prices READ prices CONSTANT)
    /// Each {id (text), name}.
    Q_PROPERTY(QVariantList paymentMethods READ paymentMethods CONSTANT)
    Q_PROPERTY(QString selectedPeriod READ selectedPeriod NOTIFY changed)
    Q_PROPERTY(QString couponText READ couponText WRITE setCouponText NOTIFY changed)
    Q_PROPERTY(bool couponApplied READ couponApplied NOTIFY changed)
    Q_PROPERTY(QString couponError READ couponError NOTIFY changed)
    Q_PROPERTY(bool checkingCoupon READ checkingCoupon NOTIFY changed)
    Q_PROPERTY(bool canApplyCoupon READ canApplyCoupon NOTIFY changed)
    Q_PROPERTY(QString originalPriceText READ originalPriceText NOTIFY changed)
    Q_PROPERTY(QString discountText READ discountText NOTIFY changed)
    /// The id of the method whose payment is being started, empty when none.
    Q_PROPERTY(QString payingMethodId READ payingMethodIdText NOTIFY changed)
public:
    OrderFlow(ShopDeps deps, ShopData data, panel::QuorvelPlan plan, QObject *parent = nullptr);
    ~OrderFlow() override;

    [[nodiscard]] const QString &planName() const { return m_plan.name; }
    [[nodiscard]] QVariantList prices() const;
    [[nodiscard]] QVariantList paymentMethods() const;
    [[nodiscard]] QString selectedPeriod() const { return m_price.period; }
    [[nodiscard]] const panel::QuorvelPlanPrice &selectedPrice() const { return m_price; }
    [[nodiscard]] const QString &couponText() const { return m_couponText; }
    void setCouponText(const QString &text);
    [[nodiscard]] bool couponApplied() const { return m_coupon.has_value(); }
    [[nodiscard]] const std::optional<panel::QuorvelCoupon> &coupon() const { return m_coupon; }
    [[nodiscard]] const QString &couponError() const { return m_couponError; }
    [[nodiscard]] bool checkingCoupon() const { return m_checkingCoupon; }
    [[nodiscard]] bool canApplyCoupon() const { return !m_couponText.trimmed().isEmpty() && !m_checkingCoupon; }
    [[nodiscard]] QString originalPriceText() const;
    [[nodiscard]] QString discountText() const;
    [[nodiscard]] std::optional<qint64> payingMethodId() const { return m_payingMethodId; }
    [[nodiscard]] QString payingMethodIdText() const;
    /// Polling: the order watched and how many ticks have passed; none when idle.
    [[nodiscard]] const std::optional<QString> &polledTradeNo() const { return m_polledTradeNo; }
    [[nodiscard]] int pollTicks() const { return m_pollTicks; }
    [[nodiscard]] bool polling() const { return m_pollTimer.has_value(); }
    [[nodiscard]] bool quietCheckRunning() const { return m_quietCheck; }

    Q_INVOKABLE void selectPeriod(const QString &period);
    Q_INVOKABLE void checkCoupon();
    Q_INVOKABLE void pay(const QString &methodId);
    /// The order dialog's answer: "paid", "continuePay", "cancelPay", or empty for none.
    Q_INVOKABLE void answerOrderDialog(int token, const QString &action);
    /// The pending-order dialog's answer: "查看订单" (true) or anything else.
    Q_INVOKABLE void answerPendingDialog(bool viewOrders);
    [[nodiscard]] bool pendingDialogOpen() const { return m_pendingAnswer.has_value(); }

    QCoro::Task<> checkCouponTask();
    QCoro::Task<> payTask(QuorvelPaymentMethod method);
    QCoro::Task<> answerOrderDialogTask(int token, QString action);

Q_SIGNALS:
    void changed();
    /// The page shows "订单信息": {token, title, balanceText, totalText, dueText, notice}.
    void orderDialogRequested(const QVariantMap &dialog);
    /// The page shows "订单提醒" and hands its answer to answerPendingDialog.
    void pendingOrderDialogRequested();
    /// The page replaces itself by the order history.
    void openOrdersRequested();
    void toast(const QString &text);

private:
    struct DialogOrder
    {
        panel::QuorvelOrder order;
        QuorvelPaymentMethod method;
    };
    /// Shows the pending-order dialog, waits for its answer and opens the history on "查看订单".
    QCoro::Task<> showPendingOrderDialog();
    QCoro::Task<> presentPayment(panel::QuorvelOrder order, QuorvelPaymentMethod method);
    QCoro::Task<panel::QuorvelCheckout> checkoutWithRetry(panel::QuorvelOrder order, QuorvelPaymentMethod method);
    QCoro::Task<> syncPaidOrder(bool openProxies);
    QCoro::Task<> checkPaymentQuietly(QString tradeNo);
    void launchPaymentUrl(const QString &text);
    void startPaymentPolling(const QString &tradeNo);
    void schedulePollTick();
    void cancelPolling();
    void showOrderDialog(const panel::QuorvelOrder &order, const QuorvelPaymentMethod &method);
    void showToast(const QString &text);
    [[nodiscard]] panel::QuorvelAuthService &service() const;

    ShopDeps m_deps;
    ShopData m_data;
    panel::QuorvelPlan m_plan;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    panel::QuorvelPlanPrice m_price;
    QString m_couponText;
    std::optional<panel::QuorvelCoupon> m_coupon;
    QString m_couponError;
    std::optional<qint64> m_payingMethodId;
    bool m_checkingCoupon = false;
    std::optional<common::TimerSource::TimerId> m_pollTimer;
    std::optional<QString> m_polledTradeNo;
    int m_pollTicks = 0;
    bool m_quietCheck = false;
    int m_lastDialog = 0;
    QHash<int, DialogOrder> m_dialogs;
    std::optional<common::Completion<bool>> m_pendingAnswer;
};

} // namespace quorvel::shop
