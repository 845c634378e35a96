#include "commission_model.h"

#include "views/account/account_rules.h"

namespace quorvel::account {

void CommissionModel::setRecords(const QList<panel::QuorvelCommissionRecord> &records)
{
    QList<CommissionRow> rows;
    rows.reserve(records.size());
    for (const auto &record : records)
        rows.append({int(rows.size()), record});
    setItems(rows);
}

QHash<int, QByteArray> CommissionModel::roleNames() const
{
    return {{TradeNoRole, "tradeNo"}, {AmountRole, "amount"}, {CommissionRole, "commission"}, {DateRole, "date"}};
}

QVariant CommissionModel::roleData(const CommissionRow &row, int role) const
{
    switch (role) {
    case TradeNoRole:
        return shortTradeNo(row.record.tradeNo);
    case AmountRole:
        return formatMoney(row.record.orderAmountCents);
    case CommissionRole:
        return formatMoney(row.record.commissionCents);
    case DateRole:
        return recordDate(row.record.createdAt);
    default:
        return {};
    }
}

} // namespace quorvel::account

#include "moc_commission_model.cpp"
