// The proxies page's keyed models against a container of the real providers:
// they pass QAbstractItemModelTester, a delay result changes one row's delay
// role, and a tab switch or another group's sort leaves a group's model alone.
#include "views/proxies/models/proxies_models.h"

#include "panel/records.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

#include "model_signal_recorder.h"
#include "provider_fakes.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace quorvel::proxies {
namespace {

namespace pr = quorvel::providers;

models::Group makeGroup(const QString &name, QStringList proxies, models::GroupType type = models::GroupType::Selector,
                        std::optional<QString> now = std::nullopt)
{
    models::Group g;
    g.name = name;
    g.type = type;
    g.hidden = false;
    g.now = now;
    for (const auto &p : proxies)
        g.all.append(models::Proxy{p, QStringLiteral("Shadowsocks"), std::nullopt});
    return g;
}

struct ModelsFixture : ::testing::Test {
    pr::testing::Harness h;
    std::unique_ptr<state::Container> c = h.make();

    void SetUp() override
    {
        c->notifier(pr::appSettingProvider)->update([](models::AppSettingProps s) {
            s.testUrl = QStringLiteral("http://t");
            return s;
        });
        setGroups({makeGroup("A", {"a1", "a2", "a3"}, models::GroupType::Selector, "a2"),
                   makeGroup("B", {"HK 01 2x", "b2"}, models::GroupType::URLTest, "b2")});
    }
    void TearDown() override { NodeMetas::instance().setMap({}); }
    void setGroups(QList<models::Group> groups) { c->notifier(pr::groupsProvider)->setState(std::move(groups)); }
    void setDelay(const QString &name, std::optional<qint64> value)
    {
        c->notifier(pr::delayDataSourceProvider)->setDelay(models::Delay{name, QStringLiteral("http://t"), value});
    }
    static QStringList column(const QAbstractItemModel &m, int role)
    {
        QStringList out;
        for (int row = 0; row < m.rowCount(); ++row)
            out << m.index(row, 0).data(role).toString();
        return out;
    }
};

TEST_F(ModelsFixture, GroupsModelListsTheShownGroupsAndTheCurrentOne)
{
    ProxyGroupsModel groups;
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    groups.attach(c.get());
    EXPECT_EQ(column(groups, ProxyGroupsModel::NameRole), (QStringList{"A", "B"}));
    EXPECT_EQ(column(groups, ProxyGroupsModel::TypeNameRole), (QStringList{"Selector", "URLTest"}));
    EXPECT_EQ(column(groups, ProxyGroupsModel::ProxyCountRole), (QStringList{"3", "2"}));
    EXPECT_EQ(groups.currentIndex(), 0) << "no current profile: the first shown group";
    EXPECT_EQ(groups.currentGroupName(), "A");

    testing::ModelSignalRecorder rec(groups);
    c->notifier(pr::queryProvider(models::QueryTag::proxies))->setState(QStringLiteral("hk"));
    EXPECT_EQ(column(groups, ProxyGroupsModel::NameRole), (QStringList{"B"})) << "a search hides group A";
    EXPECT_EQ(rec.log, (QStringList{"rem 0-0", "chg 0-0 proxyCount"}));
    EXPECT_EQ(groups.currentGroupName(), "B");
}

TEST_F(ModelsFixture, ProxiesModelRowsSelectionChipsAndNestedDescriptions)
{
    setGroups({makeGroup("A", {"a1", "B"}, models::GroupType::Selector, "B"),
               makeGroup("B", {"HK 01 2x", "b2"}, models::GroupType::URLTest, "b2")});
    GroupProxiesModel proxies;
    QAbstractItemModelTester tester(&proxies, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxies.setGroupName("A");
    proxies.attach(c.get());
    EXPECT_EQ(column(proxies, GroupProxiesModel::NameRole), (QStringList{"a1", "B"}));
    EXPECT_EQ(column(proxies, GroupProxiesModel::SelectedRole), (QStringList{"false", "true"}));
    EXPECT_EQ(proxies.selectedIndex(), 1);

    GroupProxiesModel b;
    b.setGroupName("B");
    b.attach(c.get());
    EXPECT_EQ(b.index(0).data(GroupProxiesModel::RateRole).toString(), "2x");
    const auto chips = b.index(0).data(GroupProxiesModel::ChipsRole).toList();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips[0].toMap().value("label").toString(), "HK");
    EXPECT_EQ(b.groupType(), int(models::GroupType::URLTest));
    EXPECT_EQ(column(b, GroupProxiesModel::SelectedRole), (QStringList{"false", "true"})) << "the core's choice";

    // The node list replaces the chips read out of the name.
    panel::QuorvelNodeMetaMap map;
    panel::QuorvelNodeMeta node;
    node.name = "HK 01 2x";
    node.rate = 1.0;
    node.tags = {"Premium"};
    map.insert(node.name, node);
    testing::ModelSignalRecorder rec(b);
    NodeMetas::instance().setMap(map);
    EXPECT_EQ(rec.log, (QStringList{"chg 0-0 rate,chips"}));
    EXPECT_EQ(b.index(0).data(GroupProxiesModel::RateRole).toString(), "x1");
}

TEST_F(ModelsFixture, ADelayResultChangesOneRowsDelayRoleOnly)
{
    GroupProxiesModel a;
    QAbstractItemModelTester tester(&a, QAbstractItemModelTester::FailureReportingMode::Fatal);
    a.setGroupName("A");
    a.attach(c.get());
    GroupProxiesModel b;
    b.setGroupName("B");
    b.attach(c.get());
    testing::ModelSignalRecorder recA(a);
    testing::ModelSignalRecorder recB(b);
    const int rebuilds = a.fullRebuilds();

    setDelay("a2", 0);
    setDelay("a2", 120);
    EXPECT_EQ(recA.log, (QStringList{"chg 1-1 delay", "chg 1-1 delay"}));
    EXPECT_TRUE(recB.log.isEmpty()) << recB.log.join("; ").toStdString();
    EXPECT_EQ(a.index(1).data(GroupProxiesModel::DelayRole).toLongLong(), 120);
    EXPECT_TRUE(a.index(0).data(GroupProxiesModel::DelayRole).isNull()) << "untested";
    EXPECT_EQ(a.fullRebuilds(), rebuilds) << "a delay only looks the delays up again";

    setDelay("b2", -1);
    EXPECT_EQ(recB.log, (QStringList{"chg 1-1 delay"}));
    EXPECT_EQ(recA.log.size(), 2);
}

TEST_F(ModelsFixture, ATabSwitchOrAnotherGroupsSortLeavesAGroupAlone)
{
    GroupProxiesModel a;
    a.setGroupName("A");
    a.attach(c.get());
    testing::ModelSignalRecorder recA(a);

    // Group B's proxies come back in another order (a sort by name or delay).
    setGroups({makeGroup("A", {"a1", "a2", "a3"}, models::GroupType::Selector, "a2"),
               makeGroup("B", {"b2", "HK 01 2x"}, models::GroupType::URLTest, "b2")});
    EXPECT_TRUE(recA.log.isEmpty()) << recA.log.join("; ").toStdString();

    // The current group changes with the tab: group A's model hears nothing.
    c->notifier(pr::proxiesStyleSettingProvider)->update([](models::ProxiesStyleProps s) {
        s.cardType = models::ProxyCardType::min;
        return s;
    });
    EXPECT_TRUE(recA.log.isEmpty()) << recA.log.join("; ").toStdString();

    // Its own sort moves rows, never resets.
    setGroups({makeGroup("A", {"a3", "a1", "a2"}, models::GroupType::Selector, "a2"),
               makeGroup("B", {"b2", "HK 01 2x"}, models::GroupType::URLTest, "b2")});
    EXPECT_EQ(column(a, GroupProxiesModel::NameRole), (QStringList{"a3", "a1", "a2"}));
    EXPECT_FALSE(recA.log.contains("reset"));
    EXPECT_EQ(a.selectedIndex(), 2);
}

} // namespace
} // namespace quorvel::proxies
