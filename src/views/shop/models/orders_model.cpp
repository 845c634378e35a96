#include "views/shop/models/orders_model.h"

#include "views/shop/shop_rules.h"

namespace quorvel::shop {

QHash<int, QByteArray> OrdersModel::roleNames() const
{
    return {{TradeNoRole, "tradeNo"},         {StatusLabelRole, "statusLabel"}, {UnpaidRole, "unpaid"},
            {PlanNameRole, "planName"},       {PeriodRole, "periodText"},       {TotalTextRole, "totalText"},
            {AmountLabelRole, "amountLabel"}, {AmountTextRole, "amountText"},   {PayingRole, "paying"}};
}

QVariant OrdersModel::roleData(const OrderRow &row, int role) const
{
    const panel::QuorvelOrder &order = row.order;
    const bool unpaid = isUnpaidStatus(order.status);
    switch (role) {
    case TradeNoRole:
        return order.tradeNo;
    case StatusLabelRole:
        return orderStatusLabel(order.status);
    case UnpaidRole:
        return unpaid;
    case PlanNameRole:
        return order.planName.value_or(QStringLiteral("套餐"));
    case PeriodRole:
        return periodText(order.period).value_or(QStringLiteral("周期"));
    case TotalTextRole:
        return formatPrice(order.totalAmountCents.value_or(0));
    case AmountLabelRole:
        return unpaid ? QStringLiteral("待支付金额") : QStringLiteral("实付金额");
    case AmountTextRole:
        return formatPrice(amountDue(order));
    case PayingRole:
        return row.paying;
    default:
        return {};
    }
}

} // namespace quorvel::shop

#include "moc_orders_model.cpp"
