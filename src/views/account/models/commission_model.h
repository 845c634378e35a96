#pragma once
// The commission records tab's rows, in the service's order. Records carry no
// id of their own (a trade number may be absent or repeat), so a row is keyed
// by its place in the list.
#include "models/keyed_list_model.h"
#include "panel/records.h"

#include <QtQml/qqmlregistration.h>

namespace quorvel::account {

struct CommissionRow
{
    int place = 0;
    panel::QuorvelCommissionRecord record;
    bool operator==(const CommissionRow &) const = default;
};

class CommissionModel : public models::KeyedListModel<CommissionRow, int>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the invitations page")

public:
    enum Roles {
        TradeNoRole = Qt::UserRole + 1, ///< the short form of the trade number
        AmountRole,                     ///< the order amount as money
        CommissionRole,                 ///< the commission as money
        DateRole,                       ///< month-day, "-" without a time
    };
    Q_ENUM(Roles)

    using KeyedListModel::KeyedListModel;
    void setRecords(const QList<panel::QuorvelCommissionRecord> &records);
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] int keyOf(const CommissionRow &row) const override { return row.place; }
    [[nodiscard]] QVariant roleData(const CommissionRow &row, int role) const override;
};

} // namespace quorvel::account
