#include "providers/database_lists.h"
#include "providers/database_store.h"

#include "database/database.h"
#include "database/icon_records_dao.h"

#include "provider_fakes.h"

#include "common/common_print.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::providers;
using namespace quorvel::providers::testing;

namespace {

models::Profile profile(qint64 id, const QString &label, std::optional<qint64> order)
{
    models::Profile p;
    p.id = id;
    p.label = label;
    p.order = order;
    return p;
}

QList<qint64> ids(const QList<models::Profile> &list)
{
    QList<qint64> out;
    for (const auto &p : list)
        out << p.id;
    return out;
}

models::Rule rule(qint64 id, std::optional<QString> order, QString target = "DIRECT")
{
    models::Rule r;
    r.id = id;
    r.order = order;
    r.content = QStringLiteral("example%1.test").arg(id);
    r.ruleTarget = target;
    return r;
}

models::ProxyGroup group(qint64 id, const QString &name, std::optional<QString> order = std::nullopt)
{
    models::ProxyGroup g;
    g.id = id;
    g.name = name;
    g.order = order;
    return g;
}

struct ListsTest : ::testing::Test {
    Harness h;
    std::unique_ptr<st::Container> c;
    std::vector<st::Subscription> keep;

    void start()
    {
        c = h.make();
        keep.push_back(c->listen<QList<models::Profile>>(profilesProvider, [](auto &, auto &) {}));
        h.turn();
    }
    void TearDown() override
    {
        keep.clear();
        c.reset();
    }
};

} // namespace

TEST_F(ListsTest, ProfilesPutMakesLabelsUniqueAndShowsNewOnesFirstUntilTheQueryEmits)
{
    h.store->profiles = {profile(1, "Home", 0), profile(2, "Work", 1)};
    start();
    EXPECT_EQ(ids(c->read(profilesProvider)), (QList<qint64>{1, 2}));

    auto profiles = c->notifier(profilesProvider);
    profiles->put(profile(3, "Home", std::nullopt));
    EXPECT_EQ(ids(c->read(profilesProvider)), (QList<qint64>{3, 1, 2})) << "at once, in front";
    EXPECT_EQ(c->read(profilesProvider)[0].label, "Home(1)");
    h.turn();
    EXPECT_EQ(ids(c->read(profilesProvider)), (QList<qint64>{1, 2, 3})) << "the query's order";

    profiles->put(c->read(profilesProvider)[2]);
    EXPECT_EQ(c->read(profilesProvider)[2].label, "Home(1)") << "the profile itself is no other profile";
}

TEST_F(ListsTest, ProfilesKeepTheirNewestWriteWhileOlderQueryResultsArrive)
{
    // The database answers each write's watch before the write itself finishes, so
    // the result of the first of two quick updates arrives while the second is on
    // its way. Showing it would put the older row over the newer one, and an action
    // reading the list then would write the older row back.
    h.store->likeTheWorker = true;
    h.store->profiles = {profile(1, "Home", 0)};
    start();
    QStringList seen;
    keep.push_back(c->listen<QList<models::Profile>>(profilesProvider, [&](auto &, const auto &next) {
        seen << (next.isEmpty() ? QStringLiteral("<none>") : next[0].label);
    }));
    auto profiles = c->notifier(profilesProvider);
    const auto relabel = [&](const QString &label) {
        profiles->updateProfile(1, [label](models::Profile p) {
            p.label = label;
            return p;
        });
    };
    relabel("First");
    relabel("Second");
    seen.clear();
    h.turn();
    for (const auto &label : seen)
        EXPECT_EQ(label.toStdString(), "Second") << "shown after both writes: " << seen.join(", ").toStdString();
    EXPECT_EQ(c->read(profilesProvider)[0].label, "Second");

    // Once nothing of its own is on its way, the list follows the query again.
    h.store->profiles[0].label = QStringLiteral("Renamed elsewhere");
    h.store->emitAll();
    h.turn();
    EXPECT_EQ(c->read(profilesProvider)[0].label, "Renamed elsewhere");
}

TEST_F(ListsTest, ProfilesReorderWritesOnlyMovedRows)
{
    struct Case {
        const char *name;
        QList<qint64> order;
        QString write; // "" for none
    };
    const std::vector<Case> cases{
        {"unchanged", {1, 2, 3}, ""},
        {"last to front", {3, 1, 2}, "putProfiles 3@0,1@1,2@2"},
        {"swap two", {2, 1, 3}, "putProfiles 2@0,1@1"},
    };
    for (const auto &tc : cases) {
        keep.clear();
        c.reset();
        h = Harness{};
        h.store->profiles = {profile(1, "a", 0), profile(2, "b", 1), profile(3, "c", 2)};
        start();
        auto current = c->read(profilesProvider);
        QList<models::Profile> wanted;
        for (auto id : tc.order)
            for (const auto &p : current)
                if (p.id == id)
                    wanted << p;
        c->notifier(profilesProvider)->reorder(wanted);
        EXPECT_EQ(ids(c->read(profilesProvider)), tc.order) << tc.name;
        EXPECT_EQ(h.store->writes.join("|"), tc.write) << tc.name;
        h.turn();
        EXPECT_EQ(ids(c->read(profilesProvider)), tc.order) << tc.name << " after the query";
    }
}

TEST_F(ListsTest, AFailedWriteRestoresThatOperationsSnapshotAndIsLogged)
{
    QStringList logged;
    common::CommonPrint::instance().attach([&](models::LogLevel, const QString &line) { logged << line; });
    h.store->profiles = {profile(1, "a", 0), profile(2, "b", 1)};
    start();
    int heard = 0;
    keep.push_back(c->listen<QList<models::Profile>>(profilesProvider, [&](auto &, auto &) { ++heard; }));
    h.store->failWrites = true;
    auto profiles = c->notifier(profilesProvider);
    profiles->del(1);
    profiles->del(2); // a second operation before the first write fails
    EXPECT_TRUE(c->read(profilesProvider).isEmpty());
    spin();
    // The second write's snapshot ([b]) is restored last.
    EXPECT_EQ(ids(c->read(profilesProvider)), (QList<qint64>{2}));
    EXPECT_EQ(logged.filter("delete profile failed").size(), 2) << logged.join("\n").toStdString();
    common::CommonPrint::instance().detach();
}

TEST_F(ListsTest, ProfilesUpdateAndSetAndReorder)
{
    h.store->profiles = {profile(1, "a", 5), profile(2, "b", 9)};
    start();
    auto profiles = c->notifier(profilesProvider);
    profiles->updateProfile(99, [](models::Profile p) { return p; });
    EXPECT_TRUE(h.store->writes.isEmpty()) << "unknown id: nothing written";
    profiles->updateProfile(2, [](models::Profile p) {
        p.overwriteType = models::OverwriteType::custom;
        return p;
    });
    EXPECT_EQ(c->read(profilesProvider)[1].overwriteType, models::OverwriteType::custom);
    profiles->setAndReorder(c->read(profilesProvider));
    h.turn();
    EXPECT_EQ(c->read(profilesProvider)[0].order, 0);
    EXPECT_EQ(c->read(profilesProvider)[1].order, 1);
}

TEST_F(ListsTest, AnEqualEmissionNotifiesNobody)
{
    h.store->profiles = {profile(1, "a", 0)};
    start();
    int heard = 0;
    keep.push_back(c->listen<QList<models::Profile>>(profilesProvider, [&](auto &, auto &) { ++heard; }));
    h.store->emitAll();
    h.turn();
    EXPECT_EQ(heard, 0);
}

TEST_F(ListsTest, ScriptsAndTheScriptLookup)
{
    models::Script s1;
    s1.id = 1;
    s1.label = "Rules";
    h.store->scripts = {s1};
    c = h.make();
    keep.push_back(c->listen<AsyncList<models::Script>>(scriptsProvider, [](auto &, auto &) {}));
    keep.push_back(c->listen<st::AsyncValue<std::optional<models::Script>>>(scriptProvider(1), [](auto &, auto &) {}));
    EXPECT_TRUE(c->read(scriptsProvider).isLoading());
    EXPECT_TRUE(c->read(scriptProvider(1)).isLoading());
    h.turn();
    auto scripts = c->notifier(scriptsProvider);
    EXPECT_TRUE(scripts->isExits("Rules"));
    EXPECT_FALSE(scripts->isExits("rules")) << "case-sensitive";
    EXPECT_EQ(c->read(scriptProvider(1)).value()->value().label, "Rules");
    EXPECT_EQ(*c->read(scriptProvider(std::nullopt)).value(), std::nullopt);

    scripts->del(42);
    EXPECT_TRUE(h.store->writes.isEmpty());
    models::Script s2;
    s2.id = 2;
    s2.label = "More";
    scripts->put(s2);
    EXPECT_EQ(scripts->value().last().id, 2) << "a new script goes last";
    scripts->del(1);
    h.turn();
    EXPECT_EQ(*c->read(scriptProvider(1)).value(), std::nullopt);
    EXPECT_EQ(h.store->writes, (QStringList{"putScript 2", "deleteScript 1"}));
}

TEST_F(ListsTest, ScriptsKeepTheirNewestWriteWhileOlderQueryResultsArrive)
{
    // The same order of answers as for the profiles: the script list must not show
    // the first of two quick writes again once the second has been made.
    h.store->likeTheWorker = true;
    models::Script script;
    script.id = 1;
    script.label = "Home";
    h.store->scripts = {script};
    c = h.make();
    QStringList seen;
    keep.push_back(c->listen<AsyncList<models::Script>>(scriptsProvider, [&](auto &, const auto &next) {
        if (next.value())
            seen << (next.value()->isEmpty() ? QStringLiteral("<none>") : next.value()->first().label);
    }));
    h.turn();
    ASSERT_EQ(seen, QStringList{"Home"});
    auto scripts = c->notifier(scriptsProvider);
    for (const auto *label : {"First", "Second"}) {
        script.label = QString::fromUtf8(label);
        scripts->put(script);
    }
    seen.clear();
    h.turn();
    for (const auto &label : seen)
        EXPECT_EQ(label.toStdString(), "Second") << "shown after both writes: " << seen.join(", ").toStdString();
    EXPECT_EQ(scripts->value().first().label, "Second");
    EXPECT_EQ(h.store->scripts.first().label, "Second");

    // Once nothing of its own is on its way, the list follows the query again.
    h.store->scripts[0].label = QStringLiteral("Renamed elsewhere");
    h.store->emitAll();
    h.turn();
    EXPECT_EQ(scripts->value().first().label, "Renamed elsewhere");
}

TEST_F(ListsTest, RulesPutFirstAndMoveBetweenNeighbours)
{
    h.store->rules = {{rule(1, "a1"), std::nullopt, std::nullopt}, {rule(2, "a2"), std::nullopt, std::nullopt},
                      {rule(3, "a3"), std::nullopt, std::nullopt}};
    struct Case {
        int from;
        int to;
        QList<qint64> order;
        std::function<bool(const QString &)> keyOk;
    };
    const std::vector<Case> cases{
        {0, 2, {2, 1, 3}, [](const QString &k) { return k > "a2" && k < "a3"; }},
        {2, 0, {3, 1, 2}, [](const QString &k) { return k < "a1"; }},
        {0, 3, {2, 3, 1}, [](const QString &k) { return k > "a3"; }},
    };
    for (const auto &tc : cases) {
        Harness fresh;
        fresh.store->rules = h.store->rules;
        auto cc = fresh.make();
        auto s = cc->listen<AsyncList<models::Rule>>(globalRulesProvider, [](auto &, auto &) {});
        fresh.turn();
        cc->notifier(globalRulesProvider)->order(tc.from, tc.to);
        QList<qint64> got;
        for (const auto &r : cc->notifier(globalRulesProvider)->value())
            got << r.id;
        EXPECT_EQ(got, tc.order) << tc.from << "->" << tc.to;
        ASSERT_EQ(fresh.store->writes.size(), 1);
        const QString key = fresh.store->writes[0].section(' ', 2);
        EXPECT_TRUE(tc.keyOk(key)) << key.toStdString();
    }

    c = h.make();
    keep.push_back(c->listen<AsyncList<models::Rule>>(globalRulesProvider, [](auto &, auto &) {}));
    h.turn();
    auto rules = c->notifier(globalRulesProvider);
    rules->put(rule(-1, std::nullopt));
    const auto first = rules->value().first();
    EXPECT_NE(first.id, -1) << "an unsaved rule gets its id";
    ASSERT_TRUE(first.order);
    EXPECT_LT(*first.order, QString("a1"));
    rules->put(rule(2, "a2", "REJECT"));
    EXPECT_EQ(rules->value()[2].ruleTarget, "REJECT") << "an edited rule keeps its place";
    const auto before = h.store->writes.size();
    rules->delAll({});
    EXPECT_EQ(h.store->writes.size(), before);
}

TEST_F(ListsTest, DisabledRuleIdsKeepOneEntry)
{
    c = h.make();
    keep.push_back(c->listen<AsyncList<qint64>>(profileDisabledRuleIdsProvider(7), [](auto &, auto &) {}));
    h.turn();
    auto disabled = c->notifier(profileDisabledRuleIdsProvider(7));
    disabled->put(5);
    disabled->put(5);
    EXPECT_EQ(disabled->value(), QList<qint64>{5});
    h.turn();
    EXPECT_EQ(disabled->value(), QList<qint64>{5});
    disabled->del(5);
    h.turn();
    EXPECT_TRUE(disabled->value().isEmpty());
}

TEST_F(ListsTest, ProxyGroupsNamesRenamesAndRollback)
{
    auto a = group(1, "A", "a1");
    a.profileId = 7;
    auto b = group(2, "B", "a2");
    b.profileId = 7;
    b.proxies = QStringList{"A", "x"};
    h.store->groups = {a, b};
    h.store->rules = {{rule(10, std::nullopt, "A"), 7, models::RuleScene::custom}};
    c = h.make();
    keep.push_back(c->listen<AsyncList<models::ProxyGroup>>(proxyGroupsProvider(7), [](auto &, auto &) {}));
    keep.push_back(c->listen<st::AsyncValue<qint64>>(proxyGroupsCountProvider(7), [](auto &, auto &) {}));
    h.turn();
    auto groups = c->notifier(proxyGroupsProvider(7));

    EXPECT_FALSE(groups->put(group(-1, "A"))) << "a new group with a taken name";
    EXPECT_FALSE(groups->put(group(2, "A"))) << "a stored group renamed to a taken name";
    EXPECT_TRUE(h.store->writes.isEmpty());

    EXPECT_TRUE(groups->put(group(3, "C")));
    EXPECT_EQ(groups->value().last().name, "C") << "a new group goes last at once";
    h.turn();
    EXPECT_EQ(groups->value().last().name, "C") << "unkeyed: after the keyed ones";
    EXPECT_EQ(c->read(proxyGroupsCountProvider(7)).value(), 3);

    auto renamed = groups->value()[0];
    renamed.name = "Z";
    EXPECT_TRUE(groups->put(renamed));
    h.turn();
    EXPECT_EQ(h.store->rules[0].rule.ruleTarget, "Z");
    EXPECT_EQ(h.store->groupsOf(7)[1].proxies, (QStringList{"Z", "x"}));

    h.store->failWrites = true;
    const auto before = groups->value();
    groups->del("B");
    EXPECT_EQ(groups->value().size(), before.size() - 1);
    spin();
    EXPECT_EQ(groups->value(), before) << "restored after the failed write";
}

TEST_F(ListsTest, ProxyGroupsKeepTheShownOrderThroughAnySequenceOfMoves)
{
    struct Move {
        int from;
        int to;
    };
    struct Case {
        const char *what;
        QList<std::optional<QString>> keys; // of the stored groups A, B, C, D in that order
        std::vector<Move> moves;
        bool settleBetween;                 // the query answers between the moves
        QString order;                      // the names afterwards
    };
    const std::optional<QString> none;
    const std::vector<Case> cases{
        {"keyed, two quick moves", {"a1", "a2", "a3", "a4"}, {{0, 2}, {1, 4}}, false, "BCDA"},
        {"keyed, a move back and forth", {"a1", "a2", "a3", "a4"}, {{3, 0}, {0, 4}, {3, 0}}, false, "DABC"},
        {"keyed, settled between", {"a1", "a2", "a3", "a4"}, {{0, 2}, {1, 4}}, true, "BCDA"},
        {"new groups unkeyed, moved among themselves", {"a1", none, none, none}, {{3, 2}}, false, "ABDC"},
        {"an unkeyed group to the top", {none, none, none, none}, {{2, 0}}, true, "CABD"},
        {"a keyed group past unkeyed ones", {"a1", "a2", none, none}, {{0, 4}}, false, "BCDA"},
        {"a keyed group in among unkeyed ones", {"a1", "a2", none, none}, {{1, 3}, {0, 3}}, false, "CBAD"},
        {"many quick moves", {"a1", "a2", none, none}, {{3, 0}, {1, 3}, {0, 4}, {2, 1}, {3, 1}}, false, "BDCA"},
    };
    for (const auto &tc : cases) {
        Harness fresh;
        const QString names = QStringLiteral("ABCD");
        for (int i = 0; i < 4; ++i) {
            auto g = group(i + 1, names.mid(i, 1), tc.keys[i]);
            g.profileId = 7;
            fresh.store->groups << g;
        }
        auto cc = fresh.make();
        auto s = cc->listen<AsyncList<models::ProxyGroup>>(proxyGroupsProvider(7), [](auto &, auto &) {});
        fresh.turn();
        auto groups = cc->notifier(proxyGroupsProvider(7));
        for (const auto &m : tc.moves) {
            groups->order(m.from, m.to);
            if (tc.settleBetween)
                fresh.turn();
        }
        const auto namesOf = [](const QList<models::ProxyGroup> &list) {
            QString out;
            for (const auto &g : list)
                out += g.name;
            return out;
        };
        EXPECT_EQ(namesOf(groups->value()), tc.order) << tc.what << ": shown at once";
        fresh.turn();
        EXPECT_EQ(namesOf(fresh.store->groupsOf(7)), tc.order) << tc.what << ": stored";
        EXPECT_EQ(namesOf(groups->value()), tc.order) << tc.what << ": shown after the query answered";
        // Keyed groups first, keys strictly ascending: a later move keys between real neighbours.
        std::optional<QString> previous;
        bool unkeyedSeen = false;
        for (const auto &g : fresh.store->groupsOf(7)) {
            if (!g.order) {
                unkeyedSeen = true;
                continue;
            }
            EXPECT_FALSE(unkeyedSeen) << tc.what << ": " << g.name.toStdString() << " keyed after an unkeyed group";
            if (previous) {
                EXPECT_LT(*previous, *g.order) << tc.what;
            }
            previous = g.order;
        }
    }
}

TEST(DatabaseStoreTest, CustomDataReplacedInOneStepAndIconRecordsSearched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    database::Database db(QtFuture::makeReadyFuture(dir.filePath(QStringLiteral("store.sqlite"))));
    DatabaseStore store(db);
    const auto wait = [](auto future) {
        future.waitForFinished();
        return future;
    };
    auto p = profile(7, "P", 0);
    p.url = QStringLiteral("https://example.org/7");
    wait(store.putProfile(p));
    auto old = group(1, "Old", "a0");
    wait(store.putProxyGroup(7, old));
    wait(store.putRule(rule(50, "a0", "Old"), 7, models::RuleScene::custom));

    // Both kinds are replaced, in the given order, whichever side held data before.
    auto proxy = group(2, "Proxy");
    proxy.proxies = QStringList{R"(quo"te)", R"(back\slash)"};
    wait(store.setProfileCustomData(7, {proxy, group(3, "Auto")}, {rule(60, std::nullopt), rule(61, std::nullopt, "Proxy")}));
    const auto groups = wait(store.queryProxyGroups(7)).result();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].name, "Proxy");
    EXPECT_EQ(groups[0].proxies, proxy.proxies);
    EXPECT_EQ(groups[1].name, "Auto");
    ASSERT_TRUE(groups[0].order && groups[1].order);
    EXPECT_LT(*groups[0].order, *groups[1].order);
    const auto rules = wait(store.queryCustomRules(7)).result();
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].id, 60);
    EXPECT_EQ(rules[1].ruleTarget, "Proxy");

    // Empty lists clear the custom data.
    wait(store.setProfileCustomData(7, {}, {}));
    EXPECT_TRUE(wait(store.queryProxyGroups(7)).result().isEmpty());
    EXPECT_TRUE(wait(store.queryCustomRules(7)).result().isEmpty());

    qint64 now = 1000;
    db.iconRecordsDao().setClock([&now] { return now++; });
    for (const char *url : {"https://a.test/one.SVG", "https://b.test/two.png", "https://c.test/three.svg"})
        wait(store.recordIcon(QString::fromLatin1(url)));
    wait(store.recordIcon(QStringLiteral("https://b.test/two.png")));
    struct Case {
        QString text;
        QStringList urls;
    };
    const std::vector<Case> cases{
        {"", {"https://b.test/two.png", "https://c.test/three.svg", "https://a.test/one.SVG"}},
        {"svg", {"https://c.test/three.svg", "https://a.test/one.SVG"}},
        {"' OR 1=1 --", {}},
        {"nothing", {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(wait(store.queryIconRecords(c.text)).result(), c.urls) << c.text.toStdString();
    }
    wait(db.close());
}
