// The monitoring pages' live lists on the UI thread, without a window:
// - a connections poll of 1,000 open connections of which 100 moved traffic,
//   through the page state into its keyed model (goal: at most 4 ms a poll);
//   the same poll with nothing changed, and with every row's traffic moved;
// - 10,000 log lines filtered by a search text into the logs model (goal: 10 ms);
// - a burst of 1,000 log lines over one second: the refreshes the page makes
//   (goal: one per 300 ms window, so at most 4), and the UI time they cost.
#include "fake_timer_source.h"
#include "providers/runtime_providers.h"
#include "views/monitoring/connections_view_state.h"
#include "views/monitoring/run_time_views_state.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace mon = quorvel::monitoring;
namespace models = quorvel::models;
namespace pr = quorvel::providers;
using namespace std::chrono_literals;

models::TrackerInfo connection(int n)
{
    models::TrackerInfo info;
    info.id = QStringLiteral("c%1").arg(n);
    info.metadata.network = n % 3 ? QStringLiteral("tcp") : QStringLiteral("udp");
    info.metadata.host = QStringLiteral("host-%1.example.test").arg(n);
    info.metadata.destinationIP = QStringLiteral("203.0.113.%1").arg(n % 250);
    info.metadata.destinationPort = QStringLiteral("443");
    info.metadata.process = QStringLiteral("process-%1").arg(n % 17);
    info.chains = {QStringLiteral("Proxy"), QStringLiteral("node-%1").arg(n % 9)};
    info.upload = n;
    info.download = 2 * n;
    return info;
}

/// Answers every fetch at once with the list it holds.
class HeldCore final : public mon::ConnectionsCore
{
public:
    QList<models::TrackerInfo> held;
    QCoro::Task<std::optional<QList<models::TrackerInfo>>> getConnections() override
    {
        std::optional<QList<models::TrackerInfo>> answer{held};
        co_return answer;
    }
    QCoro::Task<> closeConnection(QString) override { co_return; }
    QCoro::Task<> closeConnections() override { co_return; }
};

void connectionsPoll(benchmark::State &state)
{
    const int changed = int(state.range(0));
    quorvel::testing::FakeTimerSource timers;
    auto core = std::make_shared<HeldCore>();
    for (int n = 0; n < 1000; ++n) {
        core->held.append(connection(n));
    }
    mon::ConnectionsViewState page(core, timers);
    page.start();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int n = 0; n < changed; ++n) {
            auto &info = core->held[(n * 7 + round) % core->held.size()];
            info.upload += 1024;
            info.download += 4096;
        }
        state.ResumeTiming();
        timers.advance(1000ms); // the next poll: fetch, filter, keyed update
    }
    state.counters["rows"] = page.model()->count();
}
BENCHMARK(connectionsPoll)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void logsFilter(benchmark::State &state)
{
    quorvel::testing::FakeTimerSource timers;
    quorvel::common::Throttler throttler(timers);
    quorvel::state::Container container(
        {pr::logsProvider.overrideWithValue(quorvel::common::FixedList<models::Log>(10000))});
    const models::LogLevel levels[] = {models::LogLevel::info, models::LogLevel::debug, models::LogLevel::warning,
                                       models::LogLevel::error};
    for (int n = 0; n < 10000; ++n) {
        container.notifier(pr::logsProvider)
            ->add(models::Log{levels[n % 4],
                              QStringLiteral("[TCP] 127.0.0.1:%1 --> host-%2.example.test:443 match Rule using Proxy")
                                  .arg(40000 + n % 20000)
                                  .arg(n),
                              QStringLiteral("2026-03-04 05:06:07")});
    }
    mon::LogsViewState page(throttler);
    page.attach(&container);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        page.setQuery(narrow ? QStringLiteral("host-12") : QString());
    }
    state.counters["rows"] = page.model()->count();
}
BENCHMARK(logsFilter)->Unit(benchmark::kMillisecond);

void logsBurst(benchmark::State &state)
{
    double refreshes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        quorvel::testing::FakeTimerSource timers;
        quorvel::common::Throttler throttler(timers);
        quorvel::state::Container container(
            {pr::logsProvider.overrideWithValue(quorvel::common::FixedList<models::Log>(1000))});
        mon::LogsViewState page(throttler);
        page.attach(&container);
        const int before = page.refreshes();
        state.ResumeTiming();
        for (int n = 0; n < 1000; ++n) {
            container.notifier(pr::logsProvider)
                ->add(models::Log{models::LogLevel::info, QStringLiteral("line %1").arg(n),
                                  QStringLiteral("2026-03-04 05:06:07")});
            timers.advance(1ms);
        }
        timers.advance(300ms);
        state.PauseTiming();
        refreshes = page.refreshes() - before;
        state.ResumeTiming();
    }
    state.counters["refreshes"] = refreshes;
}
BENCHMARK(logsBurst)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
