#include "database_test_support.h"

#include "database/converters.h"

using namespace quorvel::database;
using namespace quorvel::database::testing;
namespace models = quorvel::models;

namespace {

models::Profile profile(std::int64_t id, const QString &label = QStringLiteral("p"))
{
    return RawProfilExt::toProfile(profileRow(id, label));
}

models::Rule rule(std::int64_t id)
{
    return models::Rule::parse(QStringLiteral("DOMAIN,r%1.example,DIRECT").arg(id), id);
}

models::ProfileRuleLink link(std::optional<std::int64_t> profileId, std::int64_t ruleId,
                             std::optional<models::RuleScene> scene)
{
    models::ProfileRuleLink l;
    l.profileId = profileId;
    l.ruleId = ruleId;
    l.scene = scene;
    l.order = QStringLiteral("zz");  // never used: restore keys links afresh
    return l;
}

models::ProxyGroup group(std::int64_t id, const QString &name)
{
    models::ProxyGroup g;
    g.id = id;
    g.name = name;
    g.proxies = QStringList{QStringLiteral("DIRECT")};
    return g;
}

std::int64_t count(const TempDatabase &t, const std::string &table)
{
    return t.raw("SELECT COUNT(*) FROM " + table).front().at(0).integer();
}

/// A stored state with two profiles, global and custom rules and groups.
void seed(Database &db)
{
    wait(db.put(ProfilesCompanionExt::toCompanion(profile(10, "Home"))));
    wait(db.put(ProfilesCompanionExt::toCompanion(profile(11, "Work"))));
    wait(db.rulesDao().put(rule(1)));
    wait(db.rulesDao().putProfileCustomRule(10, rule(2)));
    wait(db.rulesDao().putProfileCustomRule(11, rule(3)));
    wait(db.put(ProxyGroupsCompanionExt::toCompanion(group(100, "A"), 10)));
    wait(db.put(ProxyGroupsCompanionExt::toCompanion(group(101, "B"), 11)));
}

}  // namespace

TEST(DatabaseRestore, WritesWholeDataSetsInOneBatch)
{
    struct Case {
        const char *name;
        QList<models::Profile> profiles;
        QList<models::Script> scripts;
        QList<models::Rule> rules;
        QList<models::ProfileRuleLink> links;
        QList<models::ProxyGroup> groups;
        std::vector<std::string> profilesAfter;
        std::int64_t rules_, links_, groups_;
    };
    models::Script script;
    script.id = 7;
    script.label = QStringLiteral("s");
    script.lastUpdateTime = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const Case cases[] = {
        {"nothing but groups: no write", {}, {}, {}, {}, {group(200, "X")}, {"10:Home", "11:Work"}, 3, 3, 2},
        {"only scripts: rules, links and groups go, profiles stay", {}, {script}, {}, {}, {},
         {"10:Home", "11:Work"}, 0, 0, 0},
        {"a stored profile is updated, the others kept", {profile(10, "Renamed")}, {}, {rule(5), rule(6)},
         {link(std::nullopt, 6, std::nullopt), link(std::nullopt, 5, std::nullopt), link(10, 5, models::RuleScene::added)},
         {}, {"10:Renamed", "11:Work"}, 2, 3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase t;
        Database &db = t.open();
        seed(db);
        wait(db.restore(c.profiles, c.scripts, c.rules, c.links, c.groups));
        EXPECT_EQ(texts(t.raw("SELECT id || ':' || label FROM profiles ORDER BY id")), c.profilesAfter);
        EXPECT_EQ(count(t, "rules"), c.rules_);
        EXPECT_EQ(count(t, "profile_rule_mapping"), c.links_);
        EXPECT_EQ(count(t, "proxy_groups"), c.groups_);
    }
    // Global rules come back in the order their links had in the list.
    TempDatabase t;
    Database &db = t.open();
    wait(db.restore({}, {}, {rule(5), rule(6)}, {link(std::nullopt, 6, std::nullopt), link(std::nullopt, 5, std::nullopt)}, {}));
    QList<std::int64_t> order;
    for (const auto &r : wait(db.rulesDao().query().get()))
        order.push_back(r.id);
    EXPECT_EQ(order, (QList<std::int64_t>{6, 5}));
}

// Start-up opens the database first and then queues the restore of converted
// data and the profiles query behind it: the query must see the restored rows.
TEST(DatabaseOpen, AnEarlyOpenMakesTheFileAndWhatIsQueuedAfterItRunsInOrder)
{
    TempDatabase t;
    Database &db = t.open();
    EXPECT_FALSE(QFile::exists(t.path())) << "made before it was asked for";
    QFuture<void> opened = db.open();
    QFuture<void> restored = db.restore({profile(10, "Home"), profile(11, "Work")}, {}, {}, {}, {});
    QFuture<QList<models::Profile>> queried = db.profilesDao().query().get();
    QStringList labels;
    for (const auto &p : wait(queried))
        labels << p.label;
    EXPECT_EQ(labels, (QStringList{"Home", "Work"}));
    EXPECT_TRUE(opened.isFinished());
    EXPECT_TRUE(restored.isFinished());
    EXPECT_NO_THROW(wait(opened));
    EXPECT_EQ(t.raw("PRAGMA user_version").front().at(0).integer(), Database::schemaVersion);
    // Opening again changes nothing.
    EXPECT_NO_THROW(wait(db.open()));
    EXPECT_EQ(count(t, "profiles"), 2);
}

TEST(DatabaseOpen, AFailedOpenIsThrownByItAndByEveryLaterStatement)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db(QtFuture::makeReadyFuture(dir.filePath(QStringLiteral("missing/database.sqlite"))));
    EXPECT_THROW(wait(db.open()), SqlError);
    EXPECT_THROW(wait(db.profilesDao().query().get()), SqlError);
}

TEST(DatabaseRestore, FailingBatchLeavesEverythingAsItWas)
{
    TempDatabase t;
    Database &db = t.open();
    seed(db);
    // The link names a rule that the batch does not write: the whole batch is refused.
    EXPECT_THROW(wait(db.restore({profile(12)}, {}, {rule(5)}, {link(std::nullopt, 99, std::nullopt)}, {})), SqlError);
    EXPECT_EQ(count(t, "profiles"), 2);
    EXPECT_EQ(count(t, "rules"), 3);
    EXPECT_EQ(count(t, "proxy_groups"), 2);
}

TEST(DatabaseRestore, ProfileCustomDataTouchesOnlyThatProfile)
{
    struct Case {
        const char *name;
        QList<models::ProxyGroup> groups;
        QList<models::Rule> rules;
        std::vector<std::string> groupsOf10;
        std::vector<std::int64_t> customOf10;
    };
    const Case cases[] = {
        {"new lists in list order", {group(300, "Z"), group(301, "Y")}, {rule(8), rule(7)}, {"Z", "Y"}, {8, 7}},
        {"empty lists", {}, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase t;
        Database &db = t.open();
        seed(db);
        wait(db.setProfileCustomData(10, c.groups, c.rules));
        std::vector<std::string> names;
        for (const auto &g : wait(db.proxyGroupsDao().query(10).get()))
            names.push_back(g.name.toStdString());
        EXPECT_EQ(names, c.groupsOf10);
        std::vector<std::int64_t> custom;
        for (const auto &r : wait(db.rulesDao().queryProfileCustomRules(10).get()))
            custom.push_back(r.id);
        EXPECT_EQ(custom, c.customOf10);
        // Rule 2 lost its only link and is gone; profile 11 and the global rule are untouched.
        EXPECT_EQ(count(t, "rules WHERE id = 2"), 0);
        EXPECT_EQ(wait(db.rulesDao().queryProfileCustomRules(11).get()).size(), 1);
        EXPECT_EQ(wait(db.rulesDao().query().get()).size(), 1);
        EXPECT_EQ(wait(db.proxyGroupsDao().count(11).get()), 1);
    }
}

TEST(DatabaseWatch, EachRelevantWriteDeliversOnce)
{
    TempDatabase t;
    Database &db = t.open();
    seed(db);
    int profiles = 0, rules = 0, groups = 0, icons = 0;
    auto s1 = db.profilesDao().query().watch([&](const QList<models::Profile> &) { ++profiles; });
    auto s2 = db.rulesDao().query().watch([&](const QList<models::Rule> &) { ++rules; });
    auto s3 = db.proxyGroupsDao().query(10).watch([&](const QList<models::ProxyGroup> &) { ++groups; });
    auto s4 = db.iconRecordsDao().query(QString()).watch([&](const std::vector<IconRecord> &) { ++icons; });
    t.drain();
    EXPECT_EQ(std::tie(profiles, rules, groups, icons), std::make_tuple(1, 1, 1, 1));

    struct Case {
        const char *name;
        std::function<void()> write;
        int profiles, rules, groups, icons;
    };
    const Case cases[] = {
        {"insert a profile", [&] { wait(db.put(ProfilesCompanionExt::toCompanion(profile(12)))); }, 1, 0, 0, 0},
        {"delete a profile", [&] {
             Filter f;
             f.equals.emplace_back("id", SqlValue(12));
             wait(db.remove(Table::profiles, f));
         }, 1, 1, 1, 0},
        {"one batch of many writes", [&] { wait(db.setProfileCustomData(10, {group(300, "Z")}, {rule(8), rule(9)})); }, 0, 1, 1, 0},
        {"delete rules", [&] { wait(db.rulesDao().delAll({1})); }, 0, 1, 0, 0},
        {"a refused write", [&] { EXPECT_ANY_THROW(wait(db.put(Companion(Table::profiles)))); }, 0, 0, 0, 0},
        {"a failed batch", [&] { EXPECT_ANY_THROW(wait(db.restore({profile(13)}, {}, {}, {link(std::nullopt, 99, std::nullopt)}, {}))); }, 0, 0, 0, 0},
        {"record an icon", [&] { wait(db.iconRecordsDao().put("https://icons.example/a.png")); }, 0, 0, 0, 1},
        {"a read", [&] { wait(db.rulesDao().queryAddedRules(10).get()); }, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        profiles = rules = groups = icons = 0;
        c.write();
        t.drain();
        EXPECT_EQ(std::tie(profiles, rules, groups, icons), std::make_tuple(c.profiles, c.rules, c.groups, c.icons));
    }
    // A cancelled watch hears nothing more.
    s1.cancel();
    profiles = 0;
    wait(db.put(ProfilesCompanionExt::toCompanion(profile(14))));
    t.drain();
    EXPECT_EQ(profiles, 0);
}

TEST(DatabaseWatch, ReadErrorsReachTheListener)
{
    TempDatabase t;
    Database &db = t.open();
    seed(db);
    int errors = 0, results = 0;
    auto sub = db.proxyGroupsDao().query(10).watch([&](const auto &) { ++results; },
                                                   [&](std::exception_ptr) { ++errors; });
    t.drain();
    t.raw("UPDATE proxy_groups SET type = 'nonsense' WHERE id = 100");
    wait(db.put(ProxyGroupsCompanionExt::toCompanion(group(102, "C"), 10)).then([](std::int64_t) {}));
    t.drain();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(errors, 1);
}
