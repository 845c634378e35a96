// The dashboard at rest with the proxy running: the page on screen while, once a
// second, a traffic sample arrives and the connection timer ticks, as the setup
// action's run-time tick makes them. Reported is the process's CPU time over the
// wall time (percent of one core), shown and with the window hidden. Goals: at most
// 1 % shown, 0.3 % hidden. QUORVEL_BENCH_SECONDS sets the span (60 s by default).
// Runs on the platform Qt picks (xcb under Xvfb for a real scene graph).
#include "views/dashboard/connection_timer.h"
#include "views/dashboard/dashboard_state.h"

#include "providers/network_detection.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "qml_plugins.h"

#include "provider_fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

namespace pr = quorvel::providers;
namespace db = quorvel::dashboard;
namespace models = quorvel::models;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int spanSeconds()
{
    const int s = qEnvironmentVariableIntValue("QUORVEL_BENCH_SECONDS");
    return s > 0 ? s : 60;
}

void runIdle(benchmark::State &state, bool shown)
{
    pr::testing::Harness harness;
    auto container = harness.make();
    pr::qml::installContainer(container.get());
    container->notifier(pr::runTimeProvider)->setState(qint64(1));
    container->notifier(pr::networkDetectionProvider)
        ->setState(models::NetworkDetectionState{false, models::IpInfo{QStringLiteral("203.0.113.7"), QStringLiteral("JP")}});
    container->notifier(pr::coreStatusProvider)->setState(models::CoreStatus::connected);
    db::DashboardState::setSubscriptionSource([] {
        quorvel::panel::QuorvelSubscription s;
        s.totalBytes = 100LL << 30;
        return std::optional(s);
    });
    {
        QQuickView view;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        view.setSource(QUrl(QStringLiteral("qrc:/Quorvel/Views/Dashboard/DashboardPage.qml")));
        if (view.status() != QQuickView::Ready) {
            state.SkipWithError("the page did not load");
            return;
        }
        view.show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!shown)
            view.hide();

        qint64 sample = 0;
        QTimer tick;
        tick.setInterval(1000);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++sample;
            container->notifier(pr::trafficsProvider)
                ->add(models::Traffic{models::Number(qint64(1000 + sample % 7)), models::Number(qint64(5000 + sample % 11))});
            harness.timers->advance(std::chrono::milliseconds(1000));
        });
        tick.start();
        for (auto _ : state) {
            const double cpu0 = cpuSeconds();
            QElapsedTimer wall;
            wall.start();
            while (wall.elapsed() < qint64(spanSeconds()) * 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
            const double percent = (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0) * 100.0;
            state.counters["cpu_percent"] = percent;
            state.SetIterationTime(double(wall.elapsed()) / 1000.0);
        }
        tick.stop();
    }
    db::ConnectionDurationController::resetShared();
    db::DashboardState::setSubscriptionSource({});
    pr::qml::resetFacade();
}

void BM_DashboardIdleShown(benchmark::State &state)
{
    runIdle(state, true);
}
void BM_DashboardIdleHidden(benchmark::State &state)
{
    runIdle(state, false);
}
BENCHMARK(BM_DashboardIdleShown)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DashboardIdleHidden)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
