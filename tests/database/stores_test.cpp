#include "database_test_support.h"

#include "database/converters.h"
#include "database/with_rollback.h"

using namespace quorvel::database;
using namespace quorvel::database::testing;
using quorvel::models::RuleScene;

namespace {

std::vector<std::int64_t> ids(const auto &records)
{
    std::vector<std::int64_t> out;
    for (const auto &r : records) {
        if constexpr (requires { r.rule; })
            out.push_back(r.rule.id);
        else
            out.push_back(r.id);
    }
    return out;
}

std::int64_t count(const TempDatabase &t, const std::string &table)
{
    return t.raw("SELECT COUNT(*) FROM " + table).front().at(0).integer();
}

void putProfile(Database &db, std::int64_t id, std::optional<std::int64_t> order = std::nullopt)
{
    RawProfile p = profileRow(id);
    p.order = order;
    wait(db.put(p.toColumns()));
}

RuleWrite ruleWrite(std::int64_t id, std::optional<QString> order, const QString &target = QStringLiteral("DIRECT"))
{
    return {ruleRow(id, target).toColumns(), std::move(order)};
}

}  // namespace

TEST(DatabaseProfiles, QueryOrderPutsUnorderedLastThenById)
{
    struct Case {
        const char *name;
        std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>> stored;  // id, order
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {"by order", {{1, 5}, {2, 2}, {3, 9}}, {2, 1, 3}},
        {"unordered last, smaller id first", {{30, std::nullopt}, {10, std::nullopt}, {50, 0}}, {50, 10, 30}},
        {"equal orders by id", {{7, 1}, {4, 1}, {9, 0}}, {9, 4, 7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase t;
        for (const auto &[id, order] : c.stored)
            putProfile(t.open(), id, order);
        EXPECT_EQ(ids(wait(t.open().profilesDao().query().get())), c.expected);
    }
}

TEST(DatabaseProfiles, SetAllRewritesOrdersAndCascadesDeletes)
{
    TempDatabase t;
    Database &db = t.open();
    for (std::int64_t id : {1, 2, 3})
        putProfile(db, id, id * 3);
    wait(db.rulesDao().put(ruleWrite(100, "a0"), 2, RuleScene::added));
    Batch batch;
    db.proxyGroupsDao().setAllWithBatch(2, batch, std::vector<Companion>{groupRow(200, "G").toColumns()});
    wait(db.batch(std::move(batch)));

    // Orders 5, 2, 9 given in list order are stored as 0, 1, 2; profile 2 leaves.
    QList<quorvel::models::Profile> keep;
    for (std::int64_t id : {3, 1}) {
        auto p = RawProfilExt::toProfile(profileRow(id));
        p.order = id == 3 ? 5 : 2;
        keep.push_back(p);
    }
    wait(db.profilesDao().setAll(keep));
    EXPECT_EQ(texts(t.raw(R"(SELECT id || ':' || "order" FROM profiles ORDER BY "order")")),
              (std::vector<std::string>{"3:0", "1:1"}));
    // The cascades removed the link and the group of the deleted profile.
    EXPECT_EQ(count(t, "profile_rule_mapping"), 0);
    EXPECT_EQ(count(t, "proxy_groups"), 0);

    wait(db.profilesDao().putAll(std::vector<Companion>{}));
    EXPECT_EQ(count(t, "profiles"), 2);
    wait(db.profilesDao().setAll(QList<quorvel::models::Profile>{}));
    EXPECT_EQ(count(t, "profiles"), 0);
}

TEST(DatabaseScripts, GetAndReplaceAll)
{
    TempDatabase t;
    Database &db = t.open();
    for (std::int64_t id : {2, 1})
        wait(db.put(RawScript{id, QStringLiteral("s"), QDateTime::fromMSecsSinceEpoch(1'700'000'000'900)}.toColumns()));
    const auto scripts = wait(db.scriptsDao().query().get());
    EXPECT_EQ(ids(scripts), (std::vector<std::int64_t>{1, 2}));
    // Whole seconds only: the 900 ms do not survive.
    EXPECT_EQ(scripts.front().lastUpdateTime.toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_TRUE(wait(db.scriptsDao().get(2).get()).has_value());
    EXPECT_FALSE(wait(db.scriptsDao().get(3).get()).has_value());
    Batch batch;
    db.scriptsDao().setAllWithBatch(batch, QList<quorvel::models::Script>{});
    wait(db.batch(std::move(batch)));
    EXPECT_EQ(count(t, "scripts"), 0);
}

TEST(DatabaseRules, EffectiveAddedRules)
{
    TempDatabase t;
    Database &db = t.open();
    putProfile(db, 10);
    putProfile(db, 11);
    wait(db.rulesDao().put(ruleWrite(1, "a0"), std::nullopt, std::nullopt));
    wait(db.rulesDao().put(ruleWrite(2, "a1"), std::nullopt, std::nullopt));
    wait(db.rulesDao().put(ruleWrite(3, "a0"), 10, RuleScene::added));
    wait(db.rulesDao().put(ruleWrite(4, "a1"), 10, RuleScene::added));
    struct Case {
        const char *name;
        std::int64_t profile;
        bool disableFirst;
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {"global then added, each by key descending", 10, false, {2, 1, 4, 3}},
        {"disabled global rule left out", 10, true, {2, 4, 3}},
        {"another profile keeps it", 11, true, {2, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.disableFirst) {
            wait(db.rulesDao().putDisabledLink(10, 1));
            wait(db.rulesDao().putDisabledLink(10, 1));
        }
        EXPECT_EQ(ids(wait(db.rulesDao().queryAddedRules(c.profile).get())), c.expected);
    }
    EXPECT_EQ(count(t, "profile_rule_mapping"), 5);  // the disabled link was written once
    EXPECT_EQ(ids(wait(db.rulesDao().queryProfileDisabledRules(10).get())), std::vector<std::int64_t>{1});
    EXPECT_FALSE(wait(db.rulesDao().delDisabledLink(11, 1)));
    EXPECT_TRUE(wait(db.rulesDao().delDisabledLink(10, 1)));
    EXPECT_EQ(count(t, "profile_rule_mapping"), 4);
}

TEST(DatabaseRules, PutWritesRuleAndLinkTogether)
{
    TempDatabase t;
    t.open();
    t.drain();
    // A rule row already stored, updated before this connection inserted anything.
    t.raw("INSERT INTO rules (id, rule_action, rule_target) VALUES (5, 'DOMAIN', 'OLD')");
    t.reopen();
    Database &db = t.open();
    wait(db.rulesDao().put(ruleWrite(5, "a3", "NEW"), std::nullopt, std::nullopt));
    EXPECT_EQ(texts(t.raw(R"(SELECT id || ':' || "order" FROM profile_rule_mapping)")), std::vector<std::string>{"5:a3"});
    EXPECT_EQ(texts(t.raw("SELECT rule_target FROM rules")), std::vector<std::string>{"NEW"});

    // A link to a profile that does not exist fails, and takes the rule write back.
    EXPECT_THROW(wait(db.rulesDao().put(ruleWrite(6, "a0"), 999, RuleScene::custom)), SqlError);
    EXPECT_EQ(count(t, "rules"), 1);
}

TEST(DatabaseRules, OrderRenameAndDelete)
{
    TempDatabase t;
    Database &db = t.open();
    putProfile(db, 10);
    putProfile(db, 11);
    wait(db.rulesDao().put(ruleWrite(1, "a0", "G"), std::nullopt, std::nullopt));
    wait(db.rulesDao().put(ruleWrite(1, "a0", "G"), 10, RuleScene::added));
    wait(db.rulesDao().put(ruleWrite(2, "a0", "G"), 10, RuleScene::custom));
    wait(db.rulesDao().put(ruleWrite(3, "a1", "GG"), 10, RuleScene::custom));
    wait(db.rulesDao().put(ruleWrite(4, "a0", "G"), 11, RuleScene::custom));

    EXPECT_EQ(wait(db.rulesDao().orderGlobalRule("b0", 1)), 1);
    EXPECT_EQ(texts(t.raw(R"(SELECT "order" FROM profile_rule_mapping WHERE rule_id = 1 ORDER BY id)")),
              (std::vector<std::string>{"b0", "a0"}));
    EXPECT_EQ(wait(db.rulesDao().orderProfileCustomRule(10, "c0", 99)), 0);

    EXPECT_EQ(wait(db.rulesDao().renameCustomRuleTarget(10, "H", "G")), 1);
    EXPECT_EQ(texts(t.raw("SELECT id || ':' || rule_target FROM rules ORDER BY id")),
              (std::vector<std::string>{"1:G", "2:H", "3:GG", "4:G"}));
    EXPECT_EQ(wait(db.rulesDao().profileCustomRulesCount(10).get()), 2);

    wait(db.rulesDao().delAll({}));
    EXPECT_EQ(count(t, "rules"), 4);
    wait(db.rulesDao().delAll({1, 2}));
    EXPECT_EQ(count(t, "rules"), 2);
    EXPECT_EQ(count(t, "profile_rule_mapping"), 2);  // both links of rule 1 and the link of rule 2 went along
}

TEST(DatabaseRules, ReplaceCustomRulesAndRestore)
{
    TempDatabase t;
    Database &db = t.open();
    putProfile(db, 10);
    wait(db.rulesDao().put(ruleWrite(1, "a0"), std::nullopt, std::nullopt));
    wait(db.rulesDao().put(ruleWrite(2, "a0"), 10, RuleScene::custom));

    struct Case {
        const char *name;
        std::vector<std::int64_t> rules;
        std::vector<std::int64_t> custom;
        std::vector<std::int64_t> remaining;
    };
    const Case cases[] = {
        {"new list in list order", {5, 3}, {5, 3}, {1, 3, 5}},
        {"empty list removes unlinked rules", {}, {}, {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Companion> rows;
        for (auto id : c.rules)
            rows.push_back(ruleRow(id).toColumns());
        Batch batch;
        db.rulesDao().setWithBatch(batch, std::move(rows), 10);
        wait(db.batch(std::move(batch)));
        EXPECT_EQ(ids(wait(db.rulesDao().queryRows(10, RuleScene::custom).get())), c.custom);
        EXPECT_EQ(texts(t.raw("SELECT id FROM rules ORDER BY id")).size(), c.remaining.size());
        EXPECT_EQ(ids(wait(db.rulesDao().queryRows(std::nullopt, std::nullopt).get())), std::vector<std::int64_t>{1});
    }

    Batch restore;
    db.rulesDao().restoreWithBatch(restore, std::vector<Companion>{}, std::vector<RawProfileRuleLink>{});
    wait(db.batch(std::move(restore)));
    EXPECT_EQ(count(t, "rules"), 0);
    EXPECT_EQ(count(t, "profile_rule_mapping"), 0);
}

TEST(DatabaseRules, ResetOrdersReversesEachList)
{
    TempDatabase t;
    Database &db = t.open();
    for (int i = 0; i < 3; ++i)
        wait(db.rulesDao().put(ruleWrite(i + 1, QStringLiteral("a%1").arg(i)), std::nullopt, std::nullopt));
    wait(db.rulesDao().resetOrders());
    EXPECT_EQ(ids(wait(db.rulesDao().queryRows(std::nullopt, std::nullopt).get())),
              (std::vector<std::int64_t>{3, 2, 1}));
}

TEST(DatabaseProxyGroups, ReplaceScopeOrderAndCount)
{
    TempDatabase t;
    Database &db = t.open();
    putProfile(db, 10);
    putProfile(db, 11);
    auto setAll = [&](std::optional<std::int64_t> profile, std::vector<RawProxyGroup> groups) {
        std::vector<Companion> rows;
        for (const auto &g : groups)
            rows.push_back(g.toColumns());
        Batch batch;
        db.proxyGroupsDao().setAllWithBatch(profile, batch, std::move(rows));
        wait(db.batch(std::move(batch)));
    };
    auto keyed = [](RawProxyGroup g, const char *order) {
        g.order = QString::fromLatin1(order);
        return g;
    };
    setAll(10, {keyed(groupRow(1, "A"), "z9"), keyed(groupRow(2, "B"), "a0")});
    setAll(11, {groupRow(3, "C")});
    EXPECT_EQ(ids(wait(db.proxyGroupsDao().queryRows(10).get())), (std::vector<std::int64_t>{1, 2}));

    struct Case {
        const char *name;
        std::optional<std::int64_t> profile;
        std::vector<RawProxyGroup> groups;
        std::int64_t count10, count11;
    };
    const Case cases[] = {
        {"profile scope only", 10, {}, 0, 1},
        {"no profile: every group replaced", std::nullopt, {groupRow(4, "D", 10)}, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setAll(c.profile, c.groups);
        EXPECT_EQ(wait(db.proxyGroupsDao().count(10).get()), c.count10);
        EXPECT_EQ(wait(db.proxyGroupsDao().count(11).get()), c.count11);
    }
}

TEST(DatabaseProxyGroups, RenameMembersMatchesWholeNamesOnly)
{
    struct Case {
        QStringList members;
        QString from, to;
        QStringList expected;
    };
    const Case cases[] = {
        {{"A", "AB", "A"}, "A", "B", {"B", "AB", "B"}},
        {{R"(say "hi")", "x"}, R"(say "hi")", "y", {"y", "x"}},
        {{R"(a\b)", "A"}, R"(a\b)", "c", {"c", "A"}},
        {{"A"}, "Z", "B", {"A"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        TempDatabase t;
        Database &db = t.open();
        putProfile(db, 10);
        putProfile(db, 11);
        RawProxyGroup mine = groupRow(1, "G", 10);
        mine.proxies = std::make_shared<const QStringList>(c.members);
        mine.use = std::make_shared<const QStringList>(c.members);
        RawProxyGroup other = groupRow(2, "G", 11);
        other.proxies = mine.proxies;
        wait(db.put(mine.toColumns()));
        wait(db.put(other.toColumns()));
        wait(db.put(groupRow(3, "Empty", 10).toColumns()));
        wait(db.proxyGroupsDao().renameProxies(10, c.to, c.from));
        auto groups = wait(db.proxyGroupsDao().queryRows(10).get());
        std::sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
        ASSERT_EQ(groups.size(), 2u);
        ASSERT_NE(groups.at(0).proxies, nullptr);
        EXPECT_EQ(*groups.at(0).proxies, c.expected);
        EXPECT_EQ(*groups.at(0).use, c.members);
        EXPECT_EQ(groups.at(1).proxies, nullptr);
        EXPECT_EQ(*wait(db.proxyGroupsDao().queryRows(11).get()).at(0).proxies, c.members);
    }
}

TEST(DatabaseProxyGroups, StoredTypeNames)
{
    struct Case {
        const char *stored;
        std::optional<quorvel::models::GroupType> expected;
    };
    const Case cases[] = {
        {"select", quorvel::models::GroupType::Selector},
        {"SELECTOR", quorvel::models::GroupType::Selector},
        {"loadbalance", quorvel::models::GroupType::LoadBalance},
        {"round-robin", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        TempDatabase t;
        Database &db = t.open();
        putProfile(db, 10);
        RawProxyGroup g = groupRow(1, "G", 10);
        g.type = QString::fromLatin1(c.stored);
        wait(db.put(g.toColumns()));
        if (c.expected)
            EXPECT_EQ(wait(db.proxyGroupsDao().query(10).get()).at(0).type, *c.expected);
        else
            EXPECT_ANY_THROW(wait(db.proxyGroupsDao().query(10).get()));
    }
}

TEST(DatabaseIcons, CapRecencyAndSearch)
{
    TempDatabase t;
    Database &db = t.open();
    t.drain();
    {
        Connection c(t.path().toStdString());
        Transaction tx(c);
        for (int i = 0; i < 1000; ++i)
            c.run("INSERT INTO icon_records VALUES (?, ?)",
                  {SqlValue("https://icons.example/" + std::to_string(i) + ".png"), SqlValue(1000 + i)});
        tx.commit();
    }
    std::int64_t now = 5000;
    db.iconRecordsDao().setClock([&now] { return now++; });

    wait(db.iconRecordsDao().put("https://icons.example/0.png"));  // known: moves to the front, removes nothing
    EXPECT_EQ(count(t, "icon_records"), 1000);
    wait(db.iconRecordsDao().put("https://icons.example/NEW.png"));  // the 1001st: the oldest (1) goes
    EXPECT_EQ(count(t, "icon_records"), 1000);
    EXPECT_EQ(count(t, "icon_records WHERE url = 'https://icons.example/1.png'"), 0);
    wait(db.iconRecordsDao().putIfAbsent("https://icons.example/2.png"));
    EXPECT_EQ(t.raw("SELECT last_accessed FROM icon_records WHERE url = 'https://icons.example/2.png'")
                  .front().at(0).integer(),
              1002);

    struct Case {
        QString text;
        std::vector<std::string> firstUrls;
        std::size_t size;
    };
    const Case cases[] = {
        {"", {"https://icons.example/NEW.png", "https://icons.example/0.png"}, 1000},
        {"new", {"https://icons.example/NEW.png"}, 1},
        {"99", {"https://icons.example/999.png", "https://icons.example/998.png"}, 19},
    };
    for (const auto &c : cases) {
        const auto found = wait(db.iconRecordsDao().query(c.text).get());
        ASSERT_EQ(found.size(), c.size) << c.text.toStdString();
        for (std::size_t i = 0; i < c.firstUrls.size(); ++i)
            EXPECT_EQ(found[i].url.toStdString(), c.firstUrls[i]);
    }
}

TEST(DatabaseRollback, RestoresOnlyOnFailure)
{
    TempDatabase t;
    Database &db = t.open();
    struct Case {
        bool fail;
        int rollbacks;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        int calls = 0;
        QList<int> seen;
        Companion row = c.fail ? Companion(Table::profiles) : profileRow(1).toColumns();
        auto done = withRollback<std::int64_t, QList<int>>(
            qApp, db.put(row),
            [&](const QList<int> &previous) {
                ++calls;
                seen = previous;
            },
            QList<int>{1, 2});
        while (!done.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(calls, c.rollbacks);
        if (c.fail) {
            EXPECT_EQ(seen, (QList<int>{1, 2}));
            EXPECT_THROW(done.waitForFinished(), SqlError);
        }
    }
}
