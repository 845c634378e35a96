#pragma once
// The order history's state: the orders of the last 183 days, newest first; paying
// an unpaid one with a chosen method, checking it, cancelling it; and quietly
// bringing in a plan whose payment was completed outside the client.
#include "common/completion.h"
#include "views/shop/models/orders_model.h"
#include "views/shop/shop_deps.h"
#include "views/shop/shop_state.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvel::shop {

class OrdersViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// "loading", "error" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(quorvel::shop::OrdersModel *orders READ orders CONSTANT)
    /// Each {id (text), name}.
    Q_PROPERTY(QVariantList paymentMethods READ paymentMethods NOTIFY changed)
    /// The shop page whose load this history starts from; set once, before start().
    Q_PROPERTY(quorvel::shop::ShopViewState *shop READ shop WRITE setShop NOTIFY changed)
public:
    /// Takes the installed dependencies.
    explicit OrdersViewState(QObject *parent = nullptr);
    /// `handed`: the shop's load as it finished; none when it failed or never ran.
    OrdersViewState(ShopDeps deps, std::optional<ShopData> handed, QObject *parent = nullptr);
    ~OrdersViewState() override;

    [[nodiscard]] QString status() const;
    [[nodiscard]] const QString &errorText() const { return m_errorText; }
    [[nodiscard]] OrdersModel *orders() { return &m_orders; }
    [[nodiscard]] QVariantList paymentMethods() const;
    [[nodiscard]] ShopViewState *shop() const { return m_shop.data(); }
    void setShop(ShopViewState *shop);
    [[nodiscard]] const QSet<QString> &syncedTradeNos() const { return m_synced; }
    [[nodiscard]] bool syncing() const { return m_syncing; }
    [[nodiscard]] const std::optional<QString> &payingTradeNo() const { return m_payingTradeNo; }

    Q_INVOKABLE void start();
    /// "重试" and "刷新": loads again. The first load takes the shop page's load
    /// (waiting for it when it still runs); a later one whose shop load had failed
    /// runs the shop load again, rather than handing back the same failure.
    Q_INVOKABLE void refresh();
    /// "继续支付": asks for a method (methodSheetRequested), or toasts "暂无支付方式".
    Q_INVOKABLE void continuePay(const QString &tradeNo);
    /// The method sheet's choice; an empty id (closed without choosing) starts nothing.
    Q_INVOKABLE void payWith(const QString &tradeNo, const QString &methodId);
    Q_INVOKABLE void cancel(const QString &tradeNo);
    /// The order dialog's answer: "paid", "continuePay", "cancelPay", or empty for none.
    Q_INVOKABLE void answerOrderDialog(int token, const QString &action);

    QCoro::Task<> loadTask();
    QCoro::Task<> payTask(QString tradeNo, qint64 methodId);
    QCoro::Task<> cancelTask(QString tradeNo);
    QCoro::Task<> answerOrderDialogTask(int token, QString action);

Q_SIGNALS:
    void changed();
    /// The page shows "选择支付方式" for the order: {tradeNo, planName, periodText, totalText, dueText}.
    void methodSheetRequested(const QVariantMap &order);
    /// The page shows "订单信息": {token, title, balanceText, totalText, dueText, notice}.
    void orderDialogRequested(const QVariantMap &dialog);
    void toast(const QString &text);

private:
    struct DialogOrder
    {
        panel::QuorvelOrder order;
        QuorvelPaymentMethod method;
    };
    QCoro::Task<> syncLatestCompletedOrder(QList<panel::QuorvelOrder> orders);
    QCoro::Task<> syncPaidOrder(panel::QuorvelOrder order, bool openProxies, bool tell);
    QCoro::Task<> openPayment(panel::QuorvelOrder order, QuorvelPaymentMethod method);
    QCoro::Task<> checkPaid(panel::QuorvelOrder order);
    void showOrderDialog(const panel::QuorvelOrder &order, const QuorvelPaymentMethod &method);
    void setPaying(const std::optional<QString> &tradeNo);
    void showToast(const QString &text);
    [[nodiscard]] std::optional<panel::QuorvelOrder> orderOf(const QString &tradeNo) const;
    [[nodiscard]] panel::QuorvelAuthService &service() const;

    ShopDeps m_deps;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<ShopViewState> m_shop;
    /// Set while the first load waits for the shop's own load to end.
    std::optional<common::Completion<bool>> m_shopSettled;
    std::optional<ShopData> m_handed;
    std::optional<ShopData> m_data;
    bool m_started = false;
    bool m_loading = true;
    int m_generation = 0;
    QString m_errorText;
    QList<panel::QuorvelOrder> m_list;
    std::optional<QString> m_payingTradeNo;
    QSet<QString> m_synced;
    bool m_syncing = false;
    int m_lastDialog = 0;
    QHash<int, DialogOrder> m_dialogs;
    OrdersModel m_orders;
};

} // namespace quorvel::shop
