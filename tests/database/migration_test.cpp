#include "database_test_support.h"

using namespace quorvel::database;
using namespace quorvel::database::testing;
using quorvel::models::RuleAction;

namespace {

int version(const TempDatabase &t)
{
    return static_cast<int>(t.raw("PRAGMA user_version;").front().at(0).integer());
}

std::vector<std::string> entities(const TempDatabase &t)
{
    return texts(t.raw("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"));
}

std::vector<std::string> columns(const TempDatabase &t, const std::string &table)
{
    return texts(t.raw("SELECT name FROM pragma_table_info(?)", {SqlValue(table)}));
}

}  // namespace

TEST(DatabaseMigration, VersionOneRuleLinesBecomeColumns)
{
    TempDatabase t;
    t.rawScript(QStringLiteral("v1.sql"));
    Database &db = t.open();
    const auto rows = wait(db.worker()->submit<std::vector<RawRule>>([](Session &s) {
        std::vector<RawRule> out;
        for (const Row &r : s.connection.query("SELECT * FROM rules ORDER BY id"))
            out.push_back(RawRule::read(r));
        return out;
    }));
    struct Expected {
        RuleAction action;
        std::optional<QString> content, target, provider;
        bool noResolve;
    };
    const Expected expected[] = {
        {RuleAction::DOMAIN_SUFFIX, "google.com", "Proxy", std::nullopt, false},
        {RuleAction::IP_CIDR, "10.0.0.0/8", "DIRECT", std::nullopt, true},
        {RuleAction::DOMAIN, std::nullopt, "DIRECT", std::nullopt, false},
        {RuleAction::RULE_SET, std::nullopt, "REJECT", "ads", false},
    };
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].toString());
        EXPECT_EQ(rows[i].ruleAction, expected[i].action);
        EXPECT_EQ(rows[i].content, expected[i].content);
        EXPECT_EQ(rows[i].ruleTarget, expected[i].target);
        EXPECT_EQ(rows[i].ruleProvider, expected[i].provider);
        EXPECT_EQ(rows[i].noResolve, expected[i].noResolve);
        EXPECT_FALSE(rows[i].src);
    }
    // The stored action is the name, never the rule-line keyword.
    EXPECT_EQ(texts(t.raw("SELECT rule_action FROM rules WHERE id = 1")), std::vector<std::string>{"DOMAIN_SUFFIX"});
    EXPECT_EQ(columns(t, "rules"), (std::vector<std::string>{"id", "rule_action", "content", "rule_target",
                                                              "rule_provider", "sub_rule", "no_resolve", "src"}));
    EXPECT_EQ(entities(t), (std::vector<std::string>{"icon_records", "idx_rule_target", "profile_rule_mapping",
                                                      "profiles", "proxy_groups", "rules", "scripts"}));
    EXPECT_EQ(version(t), 2);
    // Old descending keys become ascending ones: the global list now reads 4, 2, 1.
    std::vector<std::int64_t> global;
    for (const auto &r : wait(db.rulesDao().queryRows(std::nullopt, std::nullopt).get()))
        global.push_back(r.rule.id);
    EXPECT_EQ(global, (std::vector<std::int64_t>{4, 2, 1}));
    EXPECT_EQ(texts(t.raw(R"(SELECT id || ':' || ifnull("order", '-') FROM profile_rule_mapping ORDER BY id)")),
              (std::vector<std::string>{"1:a2", "10_1_disabled:a4", "10_3_added:a3", "2:a1", "4:a0"}));
    // The converted flag columns carry no CHECK: any non-zero value reads as set.
    t.raw("UPDATE rules SET src = 5 WHERE id = 3");
    EXPECT_TRUE(wait(db.rulesDao().queryProfileAddedRules(10).get()).at(0).src);
    // Profiles and scripts read back as they were.
    const auto profiles = wait(db.profilesDao().queryRows().get());
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].subscriptionInfo, (StoredSubscriptionInfo{1, 2, 3, 0}));
}

TEST(DatabaseMigration, OtherVersionOneShapes)
{
    struct Case {
        const char *name;
        const char *prepare;
        std::vector<std::string> entities;
        std::vector<std::string> ruleTargets;
    };
    const Case cases[] = {
        {"rules already converted",
         R"(DROP TABLE rules; CREATE TABLE "rules" ("id" INTEGER NOT NULL, "rule_action" TEXT NOT NULL, "content" TEXT NULL, "rule_target" TEXT NULL, "rule_provider" TEXT NULL, "sub_rule" TEXT NULL, "no_resolve" INTEGER NOT NULL DEFAULT 0, "src" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("id")); INSERT INTO rules VALUES (1, 'MATCH', NULL, 'Kept', NULL, NULL, 0, 0);)",
         {"icon_records", "profile_rule_mapping", "profiles", "proxy_groups", "rules", "scripts"},
         {"Kept"}},
        {"no rules table", "DROP TABLE rules;",
         {"icon_records", "profile_rule_mapping", "profiles", "proxy_groups", "rules", "scripts"},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase t;
        t.rawScript(QStringLiteral("v1.sql"));
        Connection(t.path().toStdString()).exec(c.prepare);
        t.drain();
        EXPECT_EQ(entities(t), c.entities);
        EXPECT_EQ(texts(t.raw("SELECT rule_target FROM rules")), c.ruleTargets);
        EXPECT_EQ(version(t), 2);
        // The links were re-keyed in both shapes.
        EXPECT_EQ(texts(t.raw(R"(SELECT "order" FROM profile_rule_mapping WHERE id = '4')")),
                  std::vector<std::string>{"a0"});
    }
}

TEST(DatabaseMigration, FailedUpgradeChangesNothingAndIsRetriedNextStart)
{
    TempDatabase t;
    t.rawScript(QStringLiteral("v1.sql"));
    t.raw("INSERT INTO rules VALUES (99, 'DOMAIN')");  // one part only: the parser refuses it

    Database &db = t.open();
    std::string first;
    try {
        wait(db.profilesDao().queryRows().get());
        ADD_FAILURE() << "opening succeeded";
    } catch (const std::exception &e) {
        first = e.what();
    }
    EXPECT_FALSE(first.empty());
    // Every later statement of the run fails with the same error, reads included.
    for (int i = 0; i < 2; ++i) {
        try {
            wait(db.scriptsDao().queryRows().get());
            ADD_FAILURE() << "statement ran after a failed upgrade";
        } catch (const std::exception &e) {
            EXPECT_EQ(e.what(), first);
        }
    }
    // Nothing of the upgrade stayed: version, tables, columns and keys are as before.
    EXPECT_EQ(version(t), 1);
    EXPECT_EQ(entities(t), (std::vector<std::string>{"profile_rule_mapping", "profiles", "rules", "scripts"}));
    EXPECT_EQ(columns(t, "rules"), (std::vector<std::string>{"id", "value"}));
    EXPECT_EQ(texts(t.raw(R"(SELECT "order" FROM profile_rule_mapping WHERE id = '4')")), std::vector<std::string>{"a2"});

    // Next start, with the line mended: the whole upgrade runs again.
    t.db.reset();
    t.raw("UPDATE rules SET value = 'DOMAIN,example.org,DIRECT' WHERE id = 99");
    t.drain();
    EXPECT_EQ(version(t), 2);
    EXPECT_EQ(texts(t.raw("SELECT content FROM rules WHERE id = 99")), std::vector<std::string>{"example.org"});
    EXPECT_EQ(texts(t.raw(R"(SELECT "order" FROM profile_rule_mapping WHERE id = '4')")), std::vector<std::string>{"a0"});
}
