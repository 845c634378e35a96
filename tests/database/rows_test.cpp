#include "database_test_support.h"

#include "database/converters.h"

using namespace quorvel::database;
using namespace quorvel::database::testing;
namespace models = quorvel::models;

namespace {

std::vector<std::string> columnNames(const Companion &c)
{
    std::vector<std::string> out;
    for (const auto &[name, value] : c.present())
        out.emplace_back(name);
    return out;
}

}  // namespace

TEST(DatabaseRows, ColumnMapsLeaveOutAbsentOptionals)
{
    RawProxyGroup lazyOff = groupRow(1, "G");
    lazyOff.lazy = false;
    RawProfileRuleLink global{"34", std::nullopt, 34, std::nullopt, std::nullopt};
    struct Case {
        const char *name;
        Companion columns;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"minimal profile", profileRow(1).toColumns(),
         {"id", "label", "url", "overwrite_type", "auto_update_duration_millis", "auto_update", "selected_map",
          "unfold_set"}},
        {"minimal group", groupRow(1, "G").toColumns(), {"id", "name", "type"}},
        {"false is a value", lazyOff.toColumns(), {"id", "name", "type", "lazy"}},
        {"global link", global.toColumns(), {"id", "rule_id"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(columnNames(c.columns), c.expected) << c.name;
    EXPECT_EQ(profileRow(1).toColumns().get("selected_map")->text(), "{}");
    EXPECT_EQ(profileRow(1).toColumns().get("unfold_set")->text(), "[]");
}

// Each row record lists its columns once; the list must be the table's, in
// order, so that a column added to one is added to the other, and every listed
// column reaches the column map, the JSON form and the text form.
template <typename R>
void expectColumnsFollowTheTable(const R &row)
{
    const TableInfo &info = tableInfo(R::kTable);
    SCOPED_TRACE(std::string(info.recordName));
    std::vector<std::string> sql, keys, tableSql, members;
    std::apply([&](const auto &...c) { (sql.emplace_back(c.sql), ...); }, R::kColumns);
    std::apply([&](const auto &...c) { (keys.emplace_back(c.key), ...); }, R::kColumns);
    for (const Column &c : info.columns) {
        tableSql.emplace_back(c.name);
        members.emplace_back(c.member);
    }
    EXPECT_EQ(sql, tableSql);
    EXPECT_EQ(keys, members);

    std::vector<std::string> jsonKeys;
    const auto written = row.toJson();
    for (const auto &[key, value] : written.items())
        jsonKeys.push_back(key);
    EXPECT_EQ(jsonKeys, members);
    const std::string text = row.toString();
    for (const auto &m : members)
        EXPECT_NE(text.find(m + ": "), std::string::npos) << m;
    // A row with every column set writes every column and reads back as itself.
    const Companion columns = row.toColumns();
    EXPECT_EQ(columnNames(columns), tableSql);
    std::vector<std::pair<std::string, SqlValue>> values;
    for (const auto &[name, value] : columns.present())
        values.emplace_back(std::string(name), value);
    R back = R::read(Row(values));
    EXPECT_EQ(back.toJson(), row.toJson());
}

TEST(DatabaseRows, ColumnListsFollowTheTables)
{
    const auto list = std::make_shared<const QStringList>(QStringList{QStringLiteral("a")});
    const auto map = std::make_shared<const StringPairs>(StringPairs{{QStringLiteral("k"), QStringLiteral("v")}});
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    RawProfile profile = profileRow(1);
    profile.currentGroupName = QStringLiteral("G");
    profile.lastUpdateDate = time;
    profile.scriptId = 2;
    profile.subscriptionInfo = StoredSubscriptionInfo{1, 2, 3, 4};
    profile.selectedMap = map;
    profile.unfoldSet = list;
    profile.order = 3;
    RawRule rule = ruleRow(1);
    rule.ruleProvider = QStringLiteral("p");
    rule.subRule = QStringLiteral("s");
    rule.noResolve = true;
    RawProxyGroup group = groupRow(1, "G", 1);
    group.proxies = group.use = list;
    group.url = group.filter = group.excludeFilter = group.excludeType = group.expectedStatus = group.icon =
        group.order = QStringLiteral("x");
    group.interval = group.timeout = group.maxFailedTimes = 5;
    group.lazy = group.disableUDP = group.includeAll = group.includeAllProxies = group.includeAllProviders =
        group.hidden = true;
    expectColumnsFollowTheTable(profile);
    expectColumnsFollowTheTable(RawScript{1, QStringLiteral("s"), time});
    expectColumnsFollowTheTable(rule);
    expectColumnsFollowTheTable(
        RawProfileRuleLink{QStringLiteral("1_2_added"), 1, 2, models::RuleScene::added, QStringLiteral("a0")});
    expectColumnsFollowTheTable(group);
    expectColumnsFollowTheTable(IconRecord{QStringLiteral("u"), 5});
}

TEST(DatabaseRows, JsonTextEqualityAndHash)
{
    const RawScript script{1, QStringLiteral("s"), QDateTime::fromMSecsSinceEpoch(1500)};
    EXPECT_EQ(script.toJson()["lastUpdateTime"], 1500);
    EXPECT_EQ(script.toString().rfind("RawScript(id: 1, label: s, lastUpdateTime: ", 0), 0u);
    EXPECT_EQ((IconRecord{QStringLiteral("u"), 5}.toString()), "IconRecord(url: u, lastAccessed: 5)");

    EXPECT_EQ(ruleRow(1), ruleRow(1));
    EXPECT_EQ(ruleRow(1).hash(), ruleRow(1).hash());
    EXPECT_NE(ruleRow(1), ruleRow(2));

    // Member lists compare by identity: equal names in two lists are not equal rows.
    RawProxyGroup a = groupRow(1, "G"), b = groupRow(1, "G");
    a.proxies = std::make_shared<const QStringList>(QStringList{"x"});
    b.proxies = std::make_shared<const QStringList>(QStringList{"x"});
    EXPECT_NE(a, b);
    b.proxies = a.proxies;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
}

TEST(DatabaseRows, StoredTextsThatCannotBeRead)
{
    struct Case {
        const char *name;
        const char *column;
        const char *stored;
    };
    const Case cases[] = {
        {"selected map not an object", "selected_map", "[]"},
        {"selected map value not a text", "selected_map", R"({"a":1})"},
        {"unfold set not an array of texts", "unfold_set", "[1]"},
        {"subscription not an object", "subscription_info", "[]"},
        {"subscription field not a number", "subscription_info", R"({"upload":"1"})"},
        {"hyphenated keyword instead of a name", "overwrite_type", "Standard"},
        {"not JSON", "unfold_set", "[x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase t;
        wait(t.open().put(profileRow(1).toColumns()));
        t.raw(std::string("UPDATE profiles SET ") + c.column + " = ?", {SqlValue(c.stored)});
        EXPECT_ANY_THROW(wait(t.open().profilesDao().query().get()));
    }
    // Missing and null subscription fields read as 0; fractions are cut off.
    TempDatabase t;
    wait(t.open().put(profileRow(1).toColumns()));
    t.raw(R"(UPDATE profiles SET subscription_info = '{"upload":1.9,"download":null,"total":3}')");
    EXPECT_EQ(wait(t.open().profilesDao().queryRows().get()).at(0).subscriptionInfo,
              (StoredSubscriptionInfo{1, 0, 3, 0}));
}

TEST(DatabaseRows, RecordsSurviveTheRoundTrip)
{
    TempDatabase t;
    Database &db = t.open();

    models::Profile p;
    p.id = 10;
    p.label = QStringLiteral("Héllo");
    p.url = QStringLiteral("https://example.org/sub");
    p.currentGroupName = QStringLiteral("G");
    p.lastUpdateDate = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    p.autoUpdateDuration = std::chrono::milliseconds(3'600'000);
    p.subscriptionInfo = models::SubscriptionInfo{1, 2, 3, 4};
    p.selectedMap.insert(QStringLiteral("b"), QStringLiteral("x"));
    p.selectedMap.insert(QStringLiteral("a"), QStringLiteral("y"));
    p.unfoldSet.insert(QStringLiteral("z"));
    p.unfoldSet.insert(QStringLiteral("a"));
    p.overwriteType = models::OverwriteType::custom;
    p.scriptId = 7;
    p.order = 3;
    wait(db.put(ProfilesCompanionExt::toCompanion(p)));
    EXPECT_EQ(wait(db.profilesDao().query().get()).at(0), p);
    EXPECT_EQ(texts(t.raw("SELECT selected_map || unfold_set || overwrite_type FROM profiles")),
              std::vector<std::string>{R"({"b":"x","a":"y"}["z","a"]custom)"});
    // An explicit order of 0 wins over the profile's own.
    EXPECT_EQ(ProfilesCompanionExt::toCompanion(p, 0).get("order")->integer(), 0);

    const models::Rule r = models::Rule::parse(QStringLiteral("SRC-IP-CIDR,10.0.0.0/8,Proxy,no-resolve"), 20);
    wait(db.rulesDao().put(r));
    const auto rules = wait(db.rulesDao().query().get());
    ASSERT_EQ(rules.size(), 1);
    models::Rule expected = r;
    expected.order = std::nullopt;
    EXPECT_EQ(rules.at(0), expected);
    EXPECT_EQ(texts(t.raw("SELECT rule_action FROM rules")), std::vector<std::string>{"SRC_IP_CIDR"});

    models::ProxyGroup g;
    g.id = 30;
    g.name = QStringLiteral("Auto");
    g.type = models::GroupType::URLTest;
    g.proxies = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    g.lazy = false;
    g.interval = 300;
    g.icon = QStringLiteral("https://icons.example/a.svg");
    g.order = QStringLiteral("a0");
    wait(db.put(ProxyGroupsCompanionExt::toCompanion(g, 10)));
    models::ProxyGroup stored = g;
    stored.profileId = 10;
    EXPECT_EQ(wait(db.proxyGroupsDao().query(10).get()).at(0), stored);
    EXPECT_EQ(texts(t.raw("SELECT type FROM proxy_groups")), std::vector<std::string>{"url-test"});

    models::ProfileRuleLink l;
    l.profileId = 12;
    l.ruleId = 34;
    l.scene = models::RuleScene::custom;
    EXPECT_EQ(ProfileRuleLinksCompanionExt::toCompanion(l).get("id")->text(), "12_34_custom");
}

// A companion made from a shared record is the whole row: every column present,
// NULL where the record has no value, so a put replaces what was stored.
TEST(DatabaseRows, CompanionsOfRecordsWriteEveryColumn)
{
    models::ProxyGroup owned;
    owned.name = QStringLiteral("Own");
    owned.profileId = 7;
    models::ProfileRuleLink link;
    link.ruleId = 34;
    link.order = QStringLiteral("a0");
    struct Case {
        const char *name;
        Companion values;
        std::vector<std::pair<std::string, std::string>> expected;  // column, value text
    };
    const Case cases[] = {
        {"blank profile", ProfilesCompanionExt::toCompanion(models::Profile{}),
         {{"current_group_name", "NULL"}, {"script_id", "NULL"}, {"selected_map", "'{}'"}, {"unfold_set", "'[]'"},
          {"order", "NULL"}, {"auto_update_duration_millis", "86400000"}}},
        {"blank group, owner given", ProxyGroupsCompanionExt::toCompanion(models::ProxyGroup{}, 10),
         {{"profile_id", "10"}, {"proxies", "NULL"}, {"use", "NULL"}, {"lazy", "NULL"}, {"type", "'select'"}}},
        {"the group's own owner wins", ProxyGroupsCompanionExt::toCompanion(owned, 10, QStringLiteral("b1")),
         {{"profile_id", "7"}, {"order", "'b1'"}}},
        {"global link", ProfileRuleLinksCompanionExt::toCompanion(link),
         {{"id", "'34'"}, {"profile_id", "NULL"}, {"scene", "NULL"}, {"order", "'a0'"}}},
        {"link with an order given", ProfileRuleLinksCompanionExt::toCompanion(link, QStringLiteral("z9")),
         {{"order", "'z9'"}}},
        {"blank rule", RulesCompanionExt::toCompanion(models::Rule{}),
         {{"content", "NULL"}, {"sub_rule", "NULL"}, {"no_resolve", "0"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> every;
        for (const Column &column : tableInfo(c.values.table).columns)
            every.emplace_back(column.name);
        EXPECT_EQ(columnNames(c.values), every);
        for (const auto &[column, text] : c.expected)
            EXPECT_EQ(c.values.get(column)->toString(), text) << column;
    }
}

TEST(DatabaseInstance, OpensThePathItIsGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("database.sqlite"));
    Database::setPathSource([path] { return QtFuture::makeReadyFuture(path); });
    Database &db = Database::instance();
    EXPECT_EQ(&db, &Database::instance());
    EXPECT_TRUE(wait(db.profilesDao().query().get()).isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    wait(db.close());
    EXPECT_THROW(wait(db.scriptsDao().query().get()), SqlError);
}
