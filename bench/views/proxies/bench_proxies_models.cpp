// The proxies page's models on a 10,000-proxy profile (100 groups of 100): a
// new group list reaching the groups model and the shown group's cards, a
// stream of delay results reaching the shown cards, and a tab switch (the new
// group's cards built, the current group changed).
#include "provider_fakes.h"

#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "views/proxies/models/proxies_models.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace quorvel::providers;

namespace {

constexpr int kGroups = 100;
constexpr int kProxiesPerGroup = 100;

QList<models::Group> groupList(int variant)
{
    QList<models::Group> groups;
    for (int g = 0; g < kGroups; ++g) {
        models::Group group;
        group.name = QStringLiteral("Group %1").arg(g);
        group.hidden = false;
        group.now = QStringLiteral("HK %1-0 Netflix").arg(g);
        for (int p = 0; p < kProxiesPerGroup; ++p)
            group.all.append(models::Proxy{QStringLiteral("HK %1-%2 Netflix").arg(g).arg(p),
                                           QStringLiteral("Shadowsocks"), std::nullopt});
        groups.append(group);
    }
    groups[0].all[1].name = QStringLiteral("JP variant %1").arg(variant);
    return groups;
}

struct Page {
    providers::testing::Harness harness;
    std::unique_ptr<st::Container> c = harness.make();
    proxies::ProxyGroupsModel groups;
    std::unique_ptr<proxies::GroupProxiesModel> shown;
    Page()
    {
        c->notifier(appSettingProvider)->update([](models::AppSettingProps s) {
            s.testUrl = QStringLiteral("http://t");
            return s;
        });
    }
    void show(const QString &group)
    {
        shown = std::make_unique<proxies::GroupProxiesModel>();
        shown->setGroupName(group);
        shown->attach(c.get());
    }
    void turn()
    {
        for (auto &fn : std::exchange(harness.posted, {}))
            fn();
    }
};

// From a first group list to the groups model and the first group's cards.
void BM_BuildModels(benchmark::State &state)
{
    const QList<models::Group> list = groupList(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        state.ResumeTiming();
        page->c->notifier(groupsProvider)->setState(list);
        page->groups.attach(page->c.get());
        page->show(page->groups.currentGroupName());
        benchmark::DoNotOptimize(page->shown->rowCount());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["proxies"] = kGroups * kProxiesPerGroup;
}
BENCHMARK(BM_BuildModels)->Unit(benchmark::kMillisecond);

// A new list from the core (one proxy renamed) while the page shows a group.
void BM_GroupListChange(benchmark::State &state)
{
    Page page;
    const QList<models::Group> lists[2] = {groupList(0), groupList(1)};
    page.c->notifier(groupsProvider)->setState(lists[0]);
    page.groups.attach(page.c.get());
    page.show(QStringLiteral("Group 0"));
    int i = 1;
    for (auto _ : state) {
        page.c->notifier(groupsProvider)->setState(lists[i++ % 2]);
        benchmark::DoNotOptimize(page.shown->rowCount());
        page.turn();
    }
}
BENCHMARK(BM_GroupListChange)->Unit(benchmark::kMillisecond);

// One second's worth of delay results (1,000), each as it arrives, for the shown group.
void BM_ThousandDelayResults(benchmark::State &state)
{
    Page page;
    page.c->notifier(groupsProvider)->setState(groupList(0));
    page.groups.attach(page.c.get());
    page.show(QStringLiteral("Group 0"));
    auto delays = page.c->notifier(delayDataSourceProvider);
    qint64 value = 1;
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) {
            const int g = k % 10; // results for the shown group and nine others
            const int p = (k / 10) % kProxiesPerGroup;
            delays->setDelay(models::Delay{QStringLiteral("HK %1-%2 Netflix").arg(g).arg(p), QStringLiteral("http://t"),
                                           value++});
        }
        benchmark::DoNotOptimize(page.shown->rowCount());
    }
    state.counters["results"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ThousandDelayResults)->Unit(benchmark::kMillisecond);

// A tab switch: the next group's cards are built and it becomes the current group.
void BM_TabSwitch(benchmark::State &state)
{
    Page page;
    page.c->notifier(groupsProvider)->setState(groupList(0));
    page.groups.attach(page.c.get());
    page.show(QStringLiteral("Group 0"));
    int i = 0;
    for (auto _ : state) {
        page.show(QStringLiteral("Group %1").arg(++i % kGroups));
        benchmark::DoNotOptimize(page.shown->rowCount());
        page.turn();
    }
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
