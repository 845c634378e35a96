#pragma once
// The order history's cards: one row per order, keyed by trade number, newest first.
// The card being paid is a row too, so marking it repaints that card only.
#include "models/keyed_list_model.h"
#include "panel/records.h"

#include <QtQml/qqmlregistration.h>

namespace quorvel::shop {

struct OrderRow
{
    panel::QuorvelOrder order;
    bool paying = false;
    bool operator==(const OrderRow &) const = default;
};

class OrdersModel : public models::KeyedListModel<OrderRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the order history owns it")
public:
    enum Roles {
        TradeNoRole = Qt::UserRole + 1,
        StatusLabelRole, ///< the status's label ("待支付", "已完成", ...)
        UnpaidRole,      ///< status 0 or 1: the card offers "继续支付" and "取消订单"
        PlanNameRole,    ///< the plan's name or "套餐"
        PeriodRole,      ///< the period's long name, or "周期"
        TotalTextRole,
        AmountLabelRole, ///< "待支付金额" for an unpaid order, else "实付金额"
        AmountTextRole,
        PayingRole,      ///< this card's payment is being started
    };
    Q_ENUM(Roles)
    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] QString keyOf(const OrderRow &row) const override { return row.order.tradeNo; }
    [[nodiscard]] QVariant roleData(const OrderRow &row, int role) const override;
};

} // namespace quorvel::shop
