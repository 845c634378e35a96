// The derived proxies state of a 10,000-proxy profile: the time from a new
// group list (or a new search) to recomputed list and tab states, with the
// proxies screen's watchers attached, as on the real page.
#include "provider_fakes.h"

#include "providers/derived_state.h"
#include "providers/view_providers.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace quorvel::providers;

namespace {

constexpr int kGroups = 10;
constexpr int kProxiesPerGroup = 1000; // 10,000 proxies in all

QList<models::Group> groupList(int variant)
{
    QList<models::Group> groups;
    models::Group global;
    global.name = QStringLiteral("GLOBAL");
    global.hidden = false;
    for (int g = 0; g < kGroups; ++g) {
        models::Group group;
        group.name = QStringLiteral("Group %1").arg(g);
        group.hidden = false;
        group.now = QStringLiteral("HK-%1-0").arg(g);
        for (int p = 0; p < kProxiesPerGroup; ++p)
            group.all.append(models::Proxy{QStringLiteral("HK-%1-%2").arg(g).arg(p), QStringLiteral("Shadowsocks"), std::nullopt});
        groups.append(group);
        global.all.append(models::Proxy{group.name, QStringLiteral("Selector"), group.now});
    }
    // Each new list from the core differs a little: one proxy came or went.
    groups[0].all[0].name = QStringLiteral("HK-variant-%1").arg(variant);
    groups.prepend(global);
    return groups;
}

struct Screen {
    providers::testing::Harness harness;
    std::unique_ptr<st::Container> c = harness.make();
    int heard = 0;
    /// The event loop's next turn: providers nothing watches any more are disposed.
    void turn()
    {
        for (auto &fn : std::exchange(harness.posted, {}))
            fn();
    }
    st::Subscription list = c->listen<models::ProxiesListState>(proxiesListStateProvider, [this](auto &, auto &) { ++heard; });
    st::Subscription tab = c->listen<models::ProxiesTabState>(proxiesTabStateProvider, [this](auto &, auto &) { ++heard; });
    st::Subscription current =
        c->listen<models::GroupsState>(currentGroupsStateProvider, [this](auto &, auto &) { ++heard; });
};

void BM_GroupListChange(benchmark::State &state)
{
    Screen s;
    const QList<models::Group> lists[2] = {groupList(0), groupList(1)};
    int i = 0;
    for (auto _ : state) {
        s.c->notifier(groupsProvider)->setState(lists[i++ % 2]);
        benchmark::DoNotOptimize(s.c->read(proxiesListStateProvider).groups.size());
        s.turn();
    }
    if (s.heard < state.iterations())
        state.SkipWithError("the screen did not hear of every change");
    state.counters["proxies"] = kGroups * kProxiesPerGroup;
}
BENCHMARK(BM_GroupListChange)->Unit(benchmark::kMillisecond);

void BM_SearchChange(benchmark::State &state)
{
    Screen s;
    s.c->notifier(groupsProvider)->setState(groupList(0));
    const QString queries[2] = {QStringLiteral("hk-3-9"), QString()};
    int i = 0;
    for (auto _ : state) {
        s.c->notifier(queryProvider(models::QueryTag::proxies))->setState(queries[i++ % 2]);
        benchmark::DoNotOptimize(s.c->read(proxiesTabStateProvider).groups.size());
        s.turn(); // the previous search's filtered list is dropped, as on screen
    }
    state.counters["proxies"] = kGroups * kProxiesPerGroup;
}
BENCHMARK(BM_SearchChange)->Unit(benchmark::kMillisecond);

// An unrelated setting changes: nothing of the 10,000 proxies is recomputed.
void BM_UnrelatedChange(benchmark::State &state)
{
    Screen s;
    s.c->notifier(groupsProvider)->setState(groupList(0));
    bool on = false;
    for (auto _ : state) {
        s.c->notifier(appSettingProvider)->update([&](auto a) {
            a.showLabel = (on = !on);
            return a;
        });
        benchmark::DoNotOptimize(s.c->read(proxiesListStateProvider).groups.size());
    }
}
BENCHMARK(BM_UnrelatedChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
