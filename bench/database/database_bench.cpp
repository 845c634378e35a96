// Writing and reading back a large rule list and many profiles with their
// custom proxy groups, each write as the one batch the client issues.
#include "database/converters.h"
#include "database/database.h"
#include "database/profiles_dao.h"
#include "database/proxy_groups_dao.h"
#include "database/rules_dao.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using namespace quorvel::database;
namespace models = quorvel::models;

namespace {

QList<models::Rule> makeRules(int n)
{
    QList<models::Rule> rules;
    for (int i = 0; i < n; ++i)
        rules.push_back(models::Rule::parse(QStringLiteral("DOMAIN-SUFFIX,host%1.example,Proxy").arg(i), 1'000'000 + i));
    return rules;
}

QList<models::ProfileRuleLink> globalLinks(const QList<models::Rule> &rules)
{
    QList<models::ProfileRuleLink> links;
    for (const auto &r : rules) {
        models::ProfileRuleLink l;
        l.ruleId = r.id;
        links.push_back(l);
    }
    return links;
}

void BM_WriteAndReadRules(benchmark::State &state)
{
    const auto rules = makeRules(static_cast<int>(state.range(0)));
    const auto links = globalLinks(rules);
    for (auto _ : state) {
        QTemporaryDir dir;
        Database db(QtFuture::makeReadyFuture(dir.filePath(QStringLiteral("database.sqlite"))));
        db.restore({}, {}, rules, links, {}).waitForFinished();
        const auto back = db.rulesDao().query().get().result();
        if (back.size() != rules.size())
            state.SkipWithError("rules lost");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteAndReadRules)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor for the store: the same schema, the same rows inserted with two
// prepared statements in one transaction, and the same joined read, on plain
// sqlite3 without any layer above it.
void check(int rc, int expected, benchmark::State &state)
{
    if (rc != expected)
        state.SkipWithError(sqlite3_errstr(rc));
}

void BM_PlainSqliteWriteAndReadRules(benchmark::State &state)
{
    const auto rules = makeRules(static_cast<int>(state.range(0)));
    const QStringList orders = freshKeys(static_cast<int>(rules.size()));
    struct Line {
        std::int64_t id;
        std::string action, content, target, link, order;
    };
    std::vector<Line> lines;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const auto &r = rules[i];
        lines.push_back({r.id, std::string(models::enumName(r.ruleAction)), r.content.value_or(QString()).toStdString(),
                         r.ruleTarget.value_or(QString()).toStdString(), std::to_string(r.id),
                         orders.at(i).toStdString()});
    }
    const auto schema = schemaStatements();
    for (auto _ : state) {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(QStringLiteral("database.sqlite")).toUtf8();
        sqlite3 *db = nullptr;
        check(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr),
              SQLITE_OK, state);
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK, state);
        for (const auto &statement : schema)
            check(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK, state);
        check(sqlite3_exec(db, "COMMIT; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), SQLITE_OK, state);

        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK, state);
        sqlite3_stmt *insertRule = nullptr;
        sqlite3_stmt *insertLink = nullptr;
        sqlite3_prepare_v2(db,
                           R"(INSERT INTO "rules" ("id", "rule_action", "content", "rule_target", "no_resolve", "src"))"
                           R"( VALUES (?, ?, ?, ?, 0, 0))",
                           -1, &insertRule, nullptr);
        sqlite3_prepare_v2(db, R"(INSERT INTO "profile_rule_mapping" ("id", "rule_id", "order") VALUES (?, ?, ?))", -1,
                           &insertLink, nullptr);
        for (const Line &l : lines) {
            sqlite3_bind_int64(insertRule, 1, l.id);
            sqlite3_bind_text(insertRule, 2, l.action.data(), static_cast<int>(l.action.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insertRule, 3, l.content.data(), static_cast<int>(l.content.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insertRule, 4, l.target.data(), static_cast<int>(l.target.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(insertRule), SQLITE_DONE, state);
            sqlite3_reset(insertRule);
        }
        for (const Line &l : lines) {
            sqlite3_bind_text(insertLink, 1, l.link.data(), static_cast<int>(l.link.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insertLink, 2, l.id);
            sqlite3_bind_text(insertLink, 3, l.order.data(), static_cast<int>(l.order.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(insertLink), SQLITE_DONE, state);
            sqlite3_reset(insertLink);
        }
        sqlite3_finalize(insertRule);
        sqlite3_finalize(insertLink);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK, state);

        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db,
                           R"(SELECT r.*, l."order" AS "link_order" FROM "rules" r INNER JOIN "profile_rule_mapping" l)"
                           R"( ON l."rule_id" = r."id" WHERE l."profile_id" IS NULL ORDER BY l."order" ASC)",
                           -1, &select, nullptr);
        QList<QString> read;
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto text = [&](int column) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, column)),
                                         sqlite3_column_bytes(select, column));
            };
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0));
            read.push_back(text(1) + text(2) + text(3) + text(8));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        if (read.size() != rules.size())
            state.SkipWithError("rules lost");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainSqliteWriteAndReadRules)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteAndReadProfilesWithGroups(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    QList<models::Profile> profiles;
    QList<models::ProxyGroup> groups;
    for (int i = 0; i < n; ++i) {
        models::Profile p;
        p.id = 1 + i;
        p.label = QStringLiteral("Profile %1").arg(i);
        p.url = QStringLiteral("https://example.org/sub/%1").arg(i);
        p.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("Node 1"));
        profiles.push_back(p);
        for (int g = 0; g < 3; ++g) {
            models::ProxyGroup group;
            group.profileId = p.id;
            group.id = 10'000'000 + i * 3 + g;
            group.name = QStringLiteral("Group %1").arg(g);
            group.proxies = QStringList{QStringLiteral("Node 1"), QStringLiteral("Node 2"), QStringLiteral("DIRECT")};
            groups.push_back(group);
        }
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        Database db(QtFuture::makeReadyFuture(dir.filePath(QStringLiteral("database.sqlite"))));
        db.profilesDao().setAll(profiles).waitForFinished();
        Batch batch;
        db.proxyGroupsDao().setAllWithBatch(std::nullopt, batch, groups);
        db.batch(std::move(batch)).waitForFinished();
        const auto back = db.profilesDao().query().get().result();
        qsizetype read = 0;
        for (const auto &p : back)
            read += db.proxyGroupsDao().query(p.id).get().result().size();
        if (back.size() != profiles.size() || read != groups.size())
            state.SkipWithError("records lost");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteAndReadProfilesWithGroups)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
