#pragma once
// The plans on sale as cards: one row per plan, keyed by its id, in the order the
// service gives them. A new load that changes one plan repaints that card only.
#include "models/keyed_list_model.h"
#include "panel/records.h"

#include <QtQml/qqmlregistration.h>

namespace quorvel::shop {

class PlansModel : public models::KeyedListModel<panel::QuorvelPlan>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the shop's flow object owns it")
public:
    enum Roles {
        PlanIdRole = Qt::UserRole + 1, ///< text: ids cross into QML as text
        NameRole,                      ///< the plan's name as the panel gives it
        SellableRole,                  ///< whether the grid may choose it
        FeaturesRole,                  ///< list of {text, supported}
        PriceCountRole,
    };
    Q_ENUM(Roles)
    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] QString keyOf(const panel::QuorvelPlan &plan) const override;
    [[nodiscard]] QVariant roleData(const panel::QuorvelPlan &plan, int role) const override;
};

} // namespace quorvel::shop
