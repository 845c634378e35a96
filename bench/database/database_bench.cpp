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
BENCHMARK(BM_WriteAndReadRules)->Arg(5000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_WriteAndReadProfilesWithGroups)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
