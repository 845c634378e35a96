// The plan cards' model under QAbstractItemModelTester: rows keyed by plan id, a
// reload that edits one plan repaints that row's changed roles only.
#include "views/shop/models/plans_model.h"

#include "model_signal_recorder.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace quorvel::shop;
using quorvel::panel::QuorvelPlan;

namespace {
QuorvelPlan plan(qint64 id, const QString &name, bool sell = true)
{
    QuorvelPlan p;
    p.id = id;
    p.name = name;
    p.sell = sell;
    p.prices = {{"month_price", "月付", 1500}};
    p.features = {{"高速节点", true}, {"专线", false}};
    return p;
}
} // namespace

TEST(PlansModel, RowsFollowTheLoadedPlans)
{
    PlansModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    quorvel::testing::ModelSignalRecorder recorder(model);

    model.setItems({plan(2, "Premium"), plan(1, "Standard", false)});
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, PlansModel::PlanIdRole), QVariant(QStringLiteral("2")));
    EXPECT_EQ(model.data(first, PlansModel::NameRole), QVariant(QStringLiteral("Premium")));
    EXPECT_EQ(model.data(model.index(1), PlansModel::SellableRole), QVariant(false));
    EXPECT_EQ(model.data(first, PlansModel::PriceCountRole), QVariant(1));
    const QVariantList features = model.data(first, PlansModel::FeaturesRole).toList();
    ASSERT_EQ(features.size(), 2);
    EXPECT_EQ(features[1].toMap().value("text"), QVariant(QStringLiteral("专线")));
    EXPECT_EQ(features[1].toMap().value("supported"), QVariant(false));

    struct Step { const char *what; QList<QuorvelPlan> plans; QStringList log; };
    const Step steps[] = {
        {"the same plans again", {plan(2, "Premium"), plan(1, "Standard", false)}, {}},
        {"one plan renamed", {plan(2, "Premium+"), plan(1, "Standard", false)}, {"chg 0-0 name"}},
        {"one plan back on sale", {plan(2, "Premium+"), plan(1, "Standard")}, {"chg 1-1 sellable"}},
        {"a plan added", {plan(2, "Premium+"), plan(1, "Standard"), plan(3, "Max")}, {"ins 2-2"}},
        {"a plan gone", {plan(2, "Premium+"), plan(3, "Max")}, {"rem 1-1"}},
        {"no plans", {}, {"rem 0-1"}},
    };
    for (const Step &s : steps) {
        recorder.log.clear();
        model.setItems(s.plans);
        EXPECT_EQ(recorder.log, s.log) << s.what;
        EXPECT_EQ(model.rowCount(), s.plans.size()) << s.what;
    }
    EXPECT_EQ(model.roleNames().value(PlansModel::FeaturesRole), QByteArray("features"));
}
