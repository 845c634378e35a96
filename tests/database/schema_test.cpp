#include "database_test_support.h"

#include "database/schema.h"

using namespace quorvel::database;
using namespace quorvel::database::testing;

namespace {

struct Declaration {
    Table table;
    const char *sql;
};

const Declaration kDeclarations[] = {
    {Table::profiles,
     R"(CREATE TABLE IF NOT EXISTS "profiles" ("id" INTEGER NOT NULL, "label" TEXT NOT NULL, "current_group_name" TEXT NULL, "url" TEXT NOT NULL, "last_update_date" INTEGER NULL, "overwrite_type" TEXT NOT NULL, "script_id" INTEGER NULL, "auto_update_duration_millis" INTEGER NOT NULL, "subscription_info" TEXT NULL, "auto_update" INTEGER NOT NULL CHECK ("auto_update" IN (0, 1)), "selected_map" TEXT NOT NULL, "unfold_set" TEXT NOT NULL, "order" INTEGER NULL, PRIMARY KEY ("id"));)"},
    {Table::scripts,
     R"(CREATE TABLE IF NOT EXISTS "scripts" ("id" INTEGER NOT NULL, "label" TEXT NOT NULL, "last_update_time" INTEGER NOT NULL, PRIMARY KEY ("id"));)"},
    {Table::rules,
     R"(CREATE TABLE IF NOT EXISTS "rules" ("id" INTEGER NOT NULL, "rule_action" TEXT NOT NULL, "content" TEXT NULL, "rule_target" TEXT NULL, "rule_provider" TEXT NULL, "sub_rule" TEXT NULL, "no_resolve" INTEGER NOT NULL DEFAULT 0 CHECK ("no_resolve" IN (0, 1)), "src" INTEGER NOT NULL DEFAULT 0 CHECK ("src" IN (0, 1)), PRIMARY KEY ("id"));)"},
    {Table::profileRuleLinks,
     R"(CREATE TABLE IF NOT EXISTS "profile_rule_mapping" ("id" TEXT NOT NULL, "profile_id" INTEGER NULL REFERENCES profiles (id) ON DELETE CASCADE, "rule_id" INTEGER NOT NULL REFERENCES rules (id) ON DELETE CASCADE, "scene" TEXT NULL, "order" TEXT NULL, PRIMARY KEY ("id"));)"},
    {Table::proxyGroups,
     R"(CREATE TABLE IF NOT EXISTS "proxy_groups" ("id" INTEGER NOT NULL, "profile_id" INTEGER NULL REFERENCES profiles (id) ON DELETE CASCADE, "name" TEXT NOT NULL, "type" TEXT NOT NULL, "proxies" TEXT NULL, "use" TEXT NULL, "url" TEXT NULL, "interval" INTEGER NULL, "timeout" INTEGER NULL, "max_failed_times" INTEGER NULL, "lazy" INTEGER NULL CHECK ("lazy" IN (0, 1)), "disable_u_d_p" INTEGER NULL CHECK ("disable_u_d_p" IN (0, 1)), "filter" TEXT NULL, "exclude_filter" TEXT NULL, "exclude_type" TEXT NULL, "expected_status" TEXT NULL, "include_all" INTEGER NULL CHECK ("include_all" IN (0, 1)), "include_all_proxies" INTEGER NULL CHECK ("include_all_proxies" IN (0, 1)), "include_all_providers" INTEGER NULL CHECK ("include_all_providers" IN (0, 1)), "hidden" INTEGER NULL CHECK ("hidden" IN (0, 1)), "icon" TEXT NULL, "order" TEXT NULL, PRIMARY KEY ("id"));)"},
    {Table::iconRecords,
     R"(CREATE TABLE IF NOT EXISTS "icon_records" ("url" TEXT NOT NULL, "last_accessed" INTEGER NOT NULL, PRIMARY KEY ("url"));)"},
};

const char *const kIndexes[][2] = {
    {"idx_rule_target", "CREATE INDEX idx_rule_target ON rules (rule_target)"},
    {"idx_profile_scene_order", R"(CREATE INDEX idx_profile_scene_order ON profile_rule_mapping (profile_id, scene, "order"))"},
    {"idx_profile_name_order", R"(CREATE INDEX idx_profile_name_order ON proxy_groups (profile_id, name, "order"))"},
    {"last_accessed_url", "CREATE INDEX last_accessed_url ON icon_records (last_accessed, url)"},
};

/// What SQLite keeps of a CREATE TABLE IF NOT EXISTS ...; statement.
std::string stored(std::string sql)
{
    sql.erase(sql.find("IF NOT EXISTS "), 14);
    sql.pop_back();
    return sql;
}

int version(const TempDatabase &t)
{
    return static_cast<int>(t.raw("PRAGMA user_version;").front().at(0).integer());
}

}  // namespace

TEST(DatabaseSchema, DeclarationsAreExact)
{
    for (const auto &d : kDeclarations)
        EXPECT_EQ(tableInfo(d.table).createStatement(), d.sql);
}

TEST(DatabaseSchema, NewFileGetsTheTenEntitiesInOrderAndVersionTwo)
{
    TempDatabase t;
    EXPECT_EQ(wait(t.open().scriptsDao().queryRows().get()).size(), 0u);
    const auto rows = t.raw("SELECT name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid");
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].at("name").text(), tableInfo(kDeclarations[i].table).name);
        EXPECT_EQ(rows[i].at("sql").text(), stored(kDeclarations[i].sql));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[6 + i].at("name").text(), kIndexes[i][0]);
        EXPECT_EQ(rows[6 + i].at("sql").text(), kIndexes[i][1]);
    }
    EXPECT_EQ(version(t), 2);
}

TEST(DatabaseSchema, CurrentOrLaterVersionsAreNotTouched)
{
    struct Case {
        int stored;
        bool dropIndexFirst;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.stored);
        TempDatabase t;
        if (c.stored == 2) {
            wait(t.open().scriptsDao().queryRows().get());
            t.db.reset();
            t.raw("DROP INDEX last_accessed_url");
        } else {
            t.raw("CREATE TABLE keep (x INTEGER)");
            t.raw("PRAGMA user_version = 3");
        }
        const auto before = texts(t.raw("SELECT name FROM sqlite_master ORDER BY rowid"));
        t.drain();  // opens the file
        EXPECT_EQ(texts(t.raw("SELECT name FROM sqlite_master ORDER BY rowid")), before);
        EXPECT_EQ(version(t), 2);
    }
}

TEST(DatabaseSchema, WritePropagationFollowsTheCascades)
{
    using K = UpdateKind;
    struct Case {
        TableUpdate in;
        std::set<Table> out;
    };
    const Case cases[] = {
        {{Table::profiles, K::remove}, {Table::profiles, Table::profileRuleLinks, Table::proxyGroups}},
        {{Table::profiles, std::nullopt}, {Table::profiles, Table::profileRuleLinks, Table::proxyGroups}},
        {{Table::rules, K::remove}, {Table::rules, Table::profileRuleLinks}},
        {{Table::profiles, K::insert}, {Table::profiles}},
        {{Table::rules, K::update}, {Table::rules}},
        {{Table::profileRuleLinks, K::remove}, {Table::profileRuleLinks}},
        {{Table::iconRecords, K::remove}, {Table::iconRecords}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tablesOf(propagateUpdates({c.in})), c.out) << tableInfo(c.in.table).name;
    // Each resulting update appears once, with its kind.
    const auto all = propagateUpdates({{Table::profiles, K::remove}, {Table::rules, K::remove}});
    EXPECT_EQ(all.size(), 4u);
    EXPECT_TRUE(all.contains(TableUpdate{Table::profileRuleLinks, K::remove}));
}

TEST(DatabaseSchema, InsertCheckNamesMissingAndNullColumns)
{
    struct Case {
        Companion values;
        bool insert;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {Companion(Table::profiles), true,
         {"label: is required for an insert", "url: is required for an insert",
          "autoUpdateDurationMillis: is required for an insert", "autoUpdate: is required for an insert"}},
        {Companion(Table::profiles), false, {}},
        {Companion(Table::profiles).set("label", SqlValue()), false, {"label: must not be null"}},
        {Companion(Table::rules), true, {}},
        {Companion(Table::profileRuleLinks), true, {"id: is required for an insert", "ruleId: is required for an insert"}},
        {Companion(Table::proxyGroups).set("name", "g").set("type", "select").set("proxies", SqlValue()), true, {}},
        {Companion(Table::iconRecords).set("url", "u"), true, {"lastAccessed: is required for an insert"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tableInfo(c.values.table).check(c.values, c.insert), c.problems) << c.values.toString();
}

TEST(DatabaseSchema, RefusedWritesLeaveTheTableAlone)
{
    TempDatabase t;
    Database &db = t.open();
    const RawProfile p = profileRow(1);
    struct Case {
        const char *name;
        Companion values;
        const char *message;
    };
    Companion noLabel = p.toColumns();
    noLabel.values[tableInfo(Table::profiles).columnIndex("label")].reset();
    Companion noOverwrite = p.toColumns();
    noOverwrite.values[tableInfo(Table::profiles).columnIndex("overwrite_type")].reset();
    Companion badFlag = p.toColumns();
    badFlag.set("auto_update", SqlValue(2));
    const Case cases[] = {
        {"label missing, refused before SQL", noLabel, "label: is required"},
        {"overwrite type missing, refused by SQLite", noOverwrite, "NOT NULL constraint failed: profiles.overwrite_type"},
        {"flag outside 0 and 1", badFlag, "CHECK constraint failed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            wait(db.put(c.values));
            ADD_FAILURE() << "write was accepted";
        } catch (const SqlError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.raw("SELECT COUNT(*) FROM profiles").front().at(0).integer(), 0);
    }
}
