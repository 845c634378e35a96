#include "views/shop/models/plans_model.h"

#include <QVariantMap>

namespace quorvel::shop {

QHash<int, QByteArray> PlansModel::roleNames() const
{
    return {{PlanIdRole, "planId"},
            {NameRole, "name"},
            {SellableRole, "sellable"},
            {FeaturesRole, "features"},
            {PriceCountRole, "priceCount"}};
}

QString PlansModel::keyOf(const panel::QuorvelPlan &plan) const
{
    return QString::number(plan.id);
}

QVariant PlansModel::roleData(const panel::QuorvelPlan &plan, int role) const
{
    switch (role) {
    case PlanIdRole:
        return QString::number(plan.id);
    case NameRole:
        return plan.name;
    case SellableRole:
        return plan.sell;
    case FeaturesRole: {
        QVariantList features;
        for (const auto &feature : plan.features)
            features.append(QVariantMap{{QStringLiteral("text"), feature.text},
                                        {QStringLiteral("supported"), feature.supported}});
        return features;
    }
    case PriceCountRole:
        return int(plan.prices.size());
    default:
        return {};
    }
}

} // namespace quorvel::shop

#include "moc_plans_model.cpp"
