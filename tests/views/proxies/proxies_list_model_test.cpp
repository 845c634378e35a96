// The list layout's model on the real providers and actions: items placed by
// their known heights, only those near the viewport handed to the view, the
// pinned header, fold and locate targets, folding stored in the profile, and
// a row of cards that hears one card's delay as that card's change.
#include "views/proxies/models/proxies_list_model.h"
#include "views/proxies/models/proxies_models.h"

#include "action_harness.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/view_providers.h"

#include "model_signal_recorder.h"

#include <QAbstractItemModelTester>

namespace quorvel::proxies {
namespace {

using actions::testing::ActionHarness;
namespace pl = quorvel::providers;

constexpr double kHeader = 70;
constexpr double kCard = 120;

models::Group listGroup(const QString &name, int size, std::optional<QString> now = std::nullopt)
{
    models::Group g;
    g.name = name;
    g.hidden = false;
    g.now = now;
    for (int i = 0; i < size; ++i)
        g.all.append(models::Proxy{QStringLiteral("%1-%2").arg(name).arg(i), QStringLiteral("Shadowsocks"), std::nullopt});
    return g;
}

models::Config currentProfileOne()
{
    models::Config config;
    config.currentProfileId = 1;
    config.appSettingProps.testUrl = QStringLiteral("http://t");
    return config;
}

struct ListFixture : ::testing::Test {
    std::unique_ptr<ActionHarness> f;
    ProxiesListModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;

    void make(const QStringList &unfolded, QList<models::Group> groups)
    {
        auto profile = actions::testing::makeProfile(1, "p");
        for (const auto &name : unfolded)
            profile.unfoldSet.insert(name);
        f = std::make_unique<ActionHarness>(currentProfileOne(), QList<models::Profile>{profile});
        // 400 px wide: two columns.
        f->c->notifier(pl::viewSizeProvider)->setState(models::ViewSize{400, 800});
        f->c->notifier(pl::groupsProvider)->setState(std::move(groups));
        f->settle();
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setItemHeight(kCard);
        model.setHeaderHeight(kHeader);
        model.attach(f->c.get());
    }
    [[nodiscard]] QStringList keys() const
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto i = model.index(row);
            const QString name = i.data(ProxiesListModel::GroupNameRole).toString();
            out << (i.data(ProxiesListModel::KindRole).toInt() == int(ListItemKind::header)
                        ? QStringLiteral("H ") + name
                        : QStringLiteral("R %1 %2").arg(name).arg(i.data(ProxiesListModel::FirstProxyRole).toInt()));
        }
        return out;
    }
    [[nodiscard]] QList<double> ys() const
    {
        QList<double> out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row).data(ProxiesListModel::YRole).toDouble();
        return out;
    }
};

TEST_F(ListFixture, ItemsArePlacedByTheirKnownHeights)
{
    // A folded, B unfolded with 5 proxies in 2 columns.
    make({"B"}, {listGroup("A", 3), listGroup("B", 5)});
    ASSERT_EQ(model.columns(), 2);
    EXPECT_EQ(keys(), (QStringList{"H A", "H B", "R B 0", "R B 2", "R B 4"}));
    const double b = kHeader + 8;
    EXPECT_EQ(ys(), (QList<double>{0, b, b + kHeader + 8, b + kHeader + 8 + kCard + 8, b + kHeader + 8 + 2 * (kCard + 8)}));
    EXPECT_EQ(model.contentHeight(), b + kHeader + 8 + 3 * (kCard + 8));
    EXPECT_EQ(model.layout().headerOffsets, (QList<double>{0, b}));
    EXPECT_EQ(model.index(1).data(ProxiesListModel::TypeNameRole).toString(), "Selector");
    EXPECT_TRUE(model.index(1).data(ProxiesListModel::UnfoldedRole).toBool());
    EXPECT_FALSE(model.index(0).data(ProxiesListModel::UnfoldedRole).toBool());
}

TEST_F(ListFixture, ThePinnedHeaderIsPushedUpByTheNextOne)
{
    make({"B"}, {listGroup("A", 3), listGroup("B", 5)});
    const double b = kHeader + 8;
    struct Case {
        double x;
        double offset;
        int index;
    };
    for (const auto &tc : {Case{0, 0, 0}, Case{1, 1, 0}, Case{b - 1, b - 1, 0}, Case{b, 0, 1}, Case{b + 500, 0, 1},
                           Case{-5, b - 5, -1}}) {
        SCOPED_TRACE(tc.x);
        const auto state = model.headerState(tc.x);
        EXPECT_EQ(state.value("offset").toDouble(), tc.offset);
        EXPECT_EQ(state.value("currentIndex").toInt(), tc.index);
    }
    EXPECT_EQ(model.groupAt(1).value("groupName").toString(), "B");
    EXPECT_TRUE(model.groupAt(5).isEmpty());
}

TEST_F(ListFixture, OnlyItemsNearTheViewportAreShownAndScrollingAddsAndDropsAtTheEdges)
{
    make({"A", "B"}, {listGroup("A", 40), listGroup("B", 40)});
    model.setViewportHeight(300);
    const int first = model.rowCount();
    EXPECT_LT(first, 10) << keys().join(", ").toStdString();
    EXPECT_EQ(keys().value(0), "H A");

    testing::ModelSignalRecorder rec(model);
    model.setViewportY(2000);
    EXPECT_FALSE(rec.log.contains("reset"));
    EXPECT_FALSE(keys().contains("H A"));
    const auto top = ys();
    ASSERT_FALSE(top.isEmpty());
    EXPECT_LE(top.first(), 2000 - 16);
    EXPECT_GE(top.last() + kCard, 2000 - 16 + 300);
    for (const QString &line : rec.log)
        EXPECT_TRUE(line.startsWith("ins") || line.startsWith("rem")) << line.toStdString();
}

TEST_F(ListFixture, FoldAndLocateTargets)
{
    make({"A", "B"}, {listGroup("A", 10, "A-7"), listGroup("B", 10, "B-0")});
    model.setViewportHeight(300);
    const double b = model.layout().headerOffsets[1];
    ASSERT_EQ(b, kHeader + 8 + 5 * (kCard + 8));
    // Wholly below the viewport: its end comes into sight with 24 px to spare.
    EXPECT_EQ(model.foldScrollTarget("B"), b + kHeader - 300 + 24);
    model.setViewportY(b + 10);
    EXPECT_EQ(model.foldScrollTarget("B"), b) << "partly above: its start";
    model.setViewportY(b);
    EXPECT_EQ(model.foldScrollTarget("B"), -1) << "in sight: no scroll";
    EXPECT_EQ(model.groupOffset("gone"), 0) << "an unknown name counts as the first group";

    // Locate: the selected row just below the pinned header (A-7 sits in row 3 of 2 columns).
    EXPECT_EQ(model.locateTarget("A"), 0 + 8 + 3 * kCard + 2 * 8);
    EXPECT_EQ(model.locateTarget("B"), b + 8 - 8) << "the first row";
    EXPECT_EQ(model.proxyNames("B").size(), 10);

    // A list that fits its viewport does not move.
    model.setViewportHeight(100000);
    EXPECT_EQ(model.groupOffset("B"), 0);
    EXPECT_EQ(model.locateTarget("A"), 0);
}

TEST_F(ListFixture, FoldingIsStoredInTheCurrentProfileAndRebuildsOnlyThatGroup)
{
    make({"B"}, {listGroup("A", 4), listGroup("B", 2)});
    testing::ModelSignalRecorder rec(model);
    model.toggle("A");
    f->settle();
    EXPECT_TRUE(f->profile(1)->unfoldSet.contains("A"));
    EXPECT_EQ(keys(), (QStringList{"H A", "R A 0", "R A 2", "H B", "R B 0"}));
    EXPECT_FALSE(rec.log.contains("reset"));

    model.toggle("B");
    f->settle();
    EXPECT_FALSE(f->profile(1)->unfoldSet.contains("B"));
    EXPECT_EQ(keys(), (QStringList{"H A", "R A 0", "R A 2", "H B"}));
}

TEST_F(ListFixture, ARowOfCardsHearsOneCardsDelay)
{
    make({"A"}, {listGroup("A", 5)});
    auto *cards = qobject_cast<GroupProxiesModel *>(model.groupModel("A"));
    ASSERT_TRUE(cards);
    EXPECT_EQ(model.groupModel("A"), cards) << "one model per group";
    EXPECT_EQ(model.groupModel("nope"), nullptr);

    ProxyRowModel row;
    QAbstractItemModelTester rowTester(&row, QAbstractItemModelTester::FailureReportingMode::Fatal);
    row.setSource(cards);
    row.setFirst(2);
    row.setSize(2);
    ASSERT_EQ(row.rowCount(), 2);
    EXPECT_EQ(row.index(0).data(GroupProxiesModel::NameRole).toString(), "A-2");
    row.setFirst(4);
    EXPECT_EQ(row.rowCount(), 1) << "the last row is filled up with empty slots";

    row.setFirst(2);
    testing::ModelSignalRecorder rec(row);
    f->c->notifier(pl::delayDataSourceProvider)->setDelay(models::Delay{"A-3", "http://t", 99});
    f->c->notifier(pl::delayDataSourceProvider)->setDelay(models::Delay{"A-0", "http://t", 99});
    EXPECT_EQ(rec.log, (QStringList{"chg 1-1 delay"})) << "another row's card is not this row's change";
    EXPECT_EQ(row.index(1).data(GroupProxiesModel::DelayRole).toLongLong(), 99);
}

} // namespace
} // namespace quorvel::proxies
