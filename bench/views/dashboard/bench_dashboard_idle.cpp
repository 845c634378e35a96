// The dashboard at rest with the proxy running: the page on screen while, once a
// second, a traffic sample arrives and the connection timer ticks, as the setup
// action's run-time tick makes them. Reported is the process's CPU time over the
// wall time (percent of one core), shown and with the window hidden, and the frames
// drawn a second (at rest one frame a second is all the changing texts need; more means
// something animates). Goals: at most 1 % shown, 0.3 % hidden. QUORVEL_BENCH_SECONDS
// sets the span (60 s by default).
// Runs on the platform Qt picks (xcb under Xvfb for a real scene graph).
#include "views/dashboard/connection_timer.h"
#include "views/dashboard/dashboard_state.h"
#include "views/dashboard/memory_reading.h"

#include "providers/network_detection.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "qml_plugins.h"

#include "provider_fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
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

// The floor: a bare window whose one text changes once a second, the least a ticking
// clock on screen costs on this renderer.
void runBaseline(benchmark::State &state)
{
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { color: 'white'; property int n: 0\n"
                      "Text { anchors.centerIn: parent; font.pixelSize: 28; text: 'n ' + parent.n } }",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) {
        state.SkipWithError("the baseline did not load");
        return;
    }
    item->setParentItem(view.contentItem());
    item->setSize(QSizeF(1280, 800));
    view.show();
    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, [&] { root->setProperty("n", root->property("n").toInt() + 1); });
    tick.start();
    int frames = 0;
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { ++frames; });
    for (auto _ : state) {
        frames = 0;
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(std::chrono::seconds(spanSeconds()), &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = double(wall.elapsed()) / 1000.0;
        state.counters["cpu_percent"] = (cpuSeconds() - cpu0) / seconds * 100.0;
        state.counters["frames_per_s"] = double(frames) / seconds;
        state.SetIterationTime(seconds);
    }
}

void runIdle(benchmark::State &state, bool shown)
{
    const bool withMemory = state.range(0) != 0;
    state.SetLabel(withMemory ? "default cards + memory" : "default cards");
    pr::testing::Harness harness;
    auto container = harness.make();
    if (withMemory) {
        // The memory card reads the process's memory every 2 s while it is made.
        container->notifier(pr::appSettingProvider)->update([](models::AppSettingProps s) {
            s.dashboardWidgets.append(models::DashboardWidget::memoryInfo);
            return s;
        });
    }
    pr::qml::installContainer(container.get());
    container->notifier(pr::runTimeProvider)->setState(qint64(1));
    container->notifier(pr::networkDetectionProvider)
        ->setState(models::NetworkDetectionState{false, models::IpInfo{QStringLiteral("203.0.113.7"), QStringLiteral("JP")}});
    container->notifier(pr::coreStatusProvider)->setState(models::CoreStatus::connected);
    // Known, as soon after the start as the system tells it: an unknown address
    // shows a loading mark that turns for as long as it stays unknown.
    container->notifier(pr::localIpProvider)->setState(std::optional<QString>(QStringLiteral("192.168.1.20")));
    db::DashboardState::setSubscriptionSource([] {
        quorvel::panel::QuorvelSubscription s;
        s.totalBytes = 100LL << 30;
        return std::optional(s);
    });
    {
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        view.setSource(QUrl(QStringLiteral("qrc:/Quorvel/Views/Dashboard/DashboardPage.qml")));
        if (view.status() != QQuickView::Ready) {
            state.SkipWithError("the page did not load");
            return;
        }
        view.show();
        QEventLoop settle;
        QTimer::singleShot(1500, &settle, &QEventLoop::quit);
        settle.exec();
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
        int frames = 0;
        QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { ++frames; });
        for (auto _ : state) {
            frames = 0;
            const double cpu0 = cpuSeconds();
            QElapsedTimer wall;
            wall.start();
            QEventLoop loop;
            QTimer::singleShot(std::chrono::seconds(spanSeconds()), &loop, &QEventLoop::quit);
            loop.exec();
            const double seconds = double(wall.elapsed()) / 1000.0;
            state.counters["cpu_percent"] = (cpuSeconds() - cpu0) / seconds * 100.0;
            state.counters["frames_per_s"] = double(frames) / seconds;
            state.SetIterationTime(seconds);
        }
        tick.stop();
    }
    db::ConnectionDurationController::resetShared();
    db::MemoryReading::resetShared();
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
void BM_TickingTextBaseline(benchmark::State &state)
{
    runBaseline(state);
}
BENCHMARK(BM_TickingTextBaseline)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// Arg 0: the default cards; 1: with the memory card as well.
BENCHMARK(BM_DashboardIdleShown)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DashboardIdleHidden)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
