// Time to the first frame and resident memory at that moment: a bare Material
// ApplicationWindow against the client, each in a fresh child process per run,
// in one run. The client is measured twice: its root module alone (Quorvel.App:
// title bar, account gate, home page, toast layer, no container), and the whole
// start-up as main() runs it (settings, database, container, profiles, language,
// managers, desktop integration, then that root) in an empty temporary home.
// The goal is at most 1.3 times the bare window on both. A fourth mode, the floor,
// is the bare window with the least the client's first screen draws (one
// rectangle over the window, a line of text, the logo, a rounded bordered box) and
// no client code: what that content alone costs the software renderer.
//
// As a parent: `bench_first_frame [benchmark flags]`. Each iteration starts a
// child (this program with --child bare|floor|client|runtime), which prints the
// monotonic clock and VmRSS when its window's first frame has been swapped, then
// exits. The time is measured from just before the child is started.
// On a busy machine the time drifts with the load.
// The main figure comes from rounds of the four modes in a shuffled order on one
// CPU (the last one allowed, or QUORVEL_BENCH_CPU), each client run compared with
// the bare run of its own round, so the ratios hold on a loaded machine.
// QUORVEL_BENCH_FLOOR_QML=<file> replaces the floor's QML, to price one kind of
// content at a time.
// QUORVEL_BENCH_PHASES=1 with --child <mode> notes when each step of the child
// ended (time and VmRSS), to find where the time and the memory go.
#include "bench_client_home.h"
#include "bench_stats.h"
#include "app/app_runtime.h"
#include "app/client_startup.h"
#include "common/app_path.h"
#include "common/wait_for_task.h"
#include "platform/single_instance.h"
#include "qml_plugins.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSysInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <map>
#include <random>
#include <memory>
#include <string>
#include <vector>

namespace {

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

qint64 residentKib();

/// With QUORVEL_BENCH_PHASES set, a child notes on stderr when each step of its
/// start-up ended (milliseconds since the process began, VmRSS), to find where
/// the time and the memory go.
void phase(const char *name)
{
    static const bool on = qEnvironmentVariableIsSet("QUORVEL_BENCH_PHASES");
    if (!on)
        return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    static const double start = double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    std::fprintf(stderr, "phase %-12s %8.1f ms %8lld KiB\n", name,
                 double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6 - start, static_cast<long long>(residentKib()));
}

qint64 residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

int reportFirstFrame(QQuickWindow *window)
{
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    phase("shown");
    // Taken on the render thread the moment the frame is swapped: a queued
    // report would also count whatever the GUI thread has queued before it
    // (the client's own after-first-frame start-up among it).
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        const qint64 at = monotonicNs();
        const qint64 rss = residentKib();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [window, at, rss] {
            phase("frame");
            std::printf("frame %lld %lld\n", static_cast<long long>(at), static_cast<long long>(rss));
            std::fflush(stdout);
            // To look at what the first frame shows (after the figures are taken).
            if (const QString shot = qEnvironmentVariable("QUORVEL_BENCH_SCREENSHOT"); !shot.isEmpty())
                window->grabWindow().save(shot);
            QCoreApplication::exit(0);
        }, Qt::QueuedConnection);
    }, static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    return QCoreApplication::exec();
}

/// The major version of the system, as main() passes it (the kernel's on Linux).
qint64 osMajorVersion()
{
    bool ok = false;
    const qint64 major = QSysInfo::kernelVersion().section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    return ok ? major : 0;
}

/// The client's start-up as main() runs it, in an empty home of its own (a first
/// start): the single-instance lock, the clean-up of cut-short saves, the
/// runtime's init and show. The core is not started before the first frame.
int runRuntimeChild(int argc, char **argv)
{
    QTemporaryDir home;
    if (!quorvel::bench::enterClientHome(home))
        return 1;
    phase("start");
    quorvel::app::prepareApplication();
    QApplication app(argc, argv);
    quorvel::app::configureApplication(app);
    phase("application");
    const auto instance = quorvel::platform::SingleInstance::claim(quorvel::platform::SingleInstancePaths::standard(),
                                                                  QCoreApplication::arguments().mid(1));
    if (!instance) {
        std::fprintf(stderr, "the single-instance lock is held\n");
        return 1;
    }
    quorvel::app::GraphicsDriverPreload driver;
    quorvel::app::removeInterruptedSaves(quorvel::common::AppPath::instance());
    auto engine = std::make_unique<QQmlApplicationEngine>();
    auto runtime = std::make_unique<quorvel::app::AppRuntime>();
    try {
        quorvel::common::waitForTask(runtime->init(osMajorVersion()));
        phase("init");
        runtime->show(*engine, [&driver] {
            phase("types");
            driver.finish();
            phase("driver");
        });
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    runtime->setSingleInstance(instance.get());
    const auto roots = engine->rootObjects();
    const int code = reportFirstFrame(roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst()));
    engine.reset();
    runtime.reset();
    return code;
}

int runChild(int argc, char **argv, const std::string &mode)
{
    if (mode == "runtime")
        return runRuntimeChild(argc, argv);
    phase("start");
    QGuiApplication app(argc, argv);
    phase("application");
    QQmlApplicationEngine engine;
    if (mode == "client") {
        if (const QString error = quorvel::app::loadRootModule(engine); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    } else {
        qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
        QByteArray qml(mode == "floor" ? quorvel::bench::kFloorQml : quorvel::bench::kBareQml);
        // A probe: another floor (say, with one kind of content left out) from a file.
        const QString probe = qEnvironmentVariable("QUORVEL_BENCH_FLOOR_QML");
        if (mode == "floor" && !probe.isEmpty()) {
            QFile file(probe);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(probe));
                return 1;
            }
            qml = file.readAll();
            // A probe may import the client's modules, which sit under the resource root.
            engine.addImportPath(QStringLiteral("qrc:/"));
        }
        engine.loadData(qml);
    }
    const auto roots = engine.rootObjects();
    return reportFirstFrame(roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst()));
}

struct Sample
{
    double ms = 0;
    double rssKib = 0;
};
std::map<std::string, std::vector<Sample>> g_samples;
std::string g_self;

bool runOnce(const std::string &mode, Sample &sample, std::string &error)
{
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    // Offscreen has no OpenGL here: both roots then draw with the software
    // renderer, which keeps the comparison fair.
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("offscreen")
        && !env.contains(QStringLiteral("QT_QUICK_BACKEND")))
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 started = monotonicNs();
    child.start(QString::fromStdString(g_self), {QStringLiteral("--child"), QString::fromStdString(mode)});
    if (!child.waitForFinished(60'000)) {
        child.kill();
        child.waitForFinished();
        error = "child did not finish";
        return false;
    }
    // The client's own log may share the output: the report is the line that starts with "frame".
    QList<QByteArray> words;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("frame "))
            words = line.trimmed().split(' ');
    if (child.exitCode() != 0 || words.size() != 3 || words[0] != "frame") {
        error = "child failed: " + child.readAllStandardError().left(400).toStdString();
        return false;
    }
    sample.ms = double(words[1].toLongLong() - started) / 1e6;
    sample.rssKib = double(words[2].toLongLong());
    return true;
}

void BM_FirstFrame(benchmark::State &state, const std::string &mode)
{
    for (auto _ : state) {
        Sample sample;
        std::string error;
        if (!runOnce(mode, sample, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(sample.ms / 1000.0);
        g_samples[mode].push_back(sample);
    }
    const auto &all = g_samples[mode];
    double rss = 0;
    for (const auto &s : all)
        rss += s.rssKib;
    state.counters["rss_kib"] = all.empty() ? 0 : rss / double(all.size());
}

// Ratios of one round: the four modes run back to back in a shuffled order, so
// that each client (and floor) run is compared with a bare run made under the same load.
std::map<std::string, std::vector<double>> g_roundRatios;

void BM_Rounds(benchmark::State &state)
{
    std::mt19937 shuffle(20261215);
    std::vector<std::string> modes{"bare", "floor", "client", "runtime"};
    for (auto _ : state) {
        std::shuffle(modes.begin(), modes.end(), shuffle);
        std::map<std::string, Sample> round;
        for (const auto &mode : modes) {
            std::string error;
            if (!runOnce(mode, round[mode], error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            g_samples[mode].push_back(round[mode]);
        }
        state.SetIterationTime((round["bare"].ms + round["floor"].ms + round["client"].ms + round["runtime"].ms)
                               / 1000.0);
        for (const std::string mode : {"floor", "client", "runtime"}) {
            g_roundRatios[mode + " time"].push_back(round[mode].ms / round["bare"].ms);
            g_roundRatios[mode + " rss"].push_back(round[mode].rssKib / round["bare"].rssKib);
        }
        // What the client's root spends beyond drawing its first screen's content.
        g_roundRatios["client/floor"].push_back(round["client"].ms / round["floor"].ms);
    }
}

using quorvel::bench::medianOf;

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);

    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath().toStdString();
    quorvel::bench::pinToOneCpu();
    // Rounds of the four modes, each round in a shuffled order; the figures are
    // medians over the rounds of each client run against the bare run of its round.
    benchmark::RegisterBenchmark("FirstFrame/interleaved_rounds", BM_Rounds)
        ->UseManualTime()->Iterations(24)->Unit(benchmark::kMillisecond);
    // One mode alone, for profiling: --benchmark_filter=FirstFrame/client_root
    benchmark::RegisterBenchmark("FirstFrame/bare_material_window", BM_FirstFrame, std::string("bare"))
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstFrame/floor_first_screen_content", BM_FirstFrame, std::string("floor"))
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstFrame/client_root_Quorvel.App", BM_FirstFrame, std::string("client"))
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstFrame/client_start_up_AppRuntime", BM_FirstFrame, std::string("runtime"))
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto stat = [](const std::string &mode, bool rss) {
        std::vector<double> values;
        for (const auto &s : g_samples[mode])
            values.push_back(rss ? s.rssKib : s.ms);
        return medianOf(values);
    };
    if (g_samples["bare"].empty())
        return 0;
    const double bareMs = stat("bare", false), bareRss = stat("bare", true);
    std::printf("\nmedians (bare Material window: %zu runs)\n", g_samples["bare"].size());
    std::printf("  bare:    first frame %.1f ms, VmRSS %.0f KiB\n", bareMs, bareRss);
    for (const auto &[mode, label] : {std::pair<std::string, const char *>{"floor", "first screen's content only"},
                                      {"client", "root module Quorvel.App"},
                                      {"runtime", "whole start-up (AppRuntime)"}}) {
        if (g_samples[mode].empty())
            continue;
        const double ms = stat(mode, false), rss = stat(mode, true);
        std::printf("  %-8s first frame %.1f ms (ratio %.2f), VmRSS %.0f KiB (ratio %.2f); %s, %zu runs%s\n",
                    (mode + ":").c_str(), ms, ms / bareMs, rss, rss / bareRss, label, g_samples[mode].size(),
                    mode == "floor" ? "" : "; goal <= 1.30");
    }
    if (!g_roundRatios.empty()) {
        std::printf("per-round ratios to the bare window, client/floor to the floor"
                    " (min / median / max over %zu rounds; goal <= 1.30)\n",
                    g_roundRatios["client time"].size());
        for (auto &[name, values] : g_roundRatios) {
            std::sort(values.begin(), values.end());
            std::printf("  %-13s %.2f / %.2f / %.2f\n", name.c_str(), values.front(), medianOf(values), values.back());
        }
    }
    return 0;
}
