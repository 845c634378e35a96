// Time to the first frame and resident memory at that moment: a bare Material
// ApplicationWindow against the client's root module (Quorvel.App), each in a
// fresh child process per run, in one run. The goal is at most 1.3 times the
// bare window on both.
//
// As a parent: `bench_first_frame [benchmark flags]`. Each iteration starts a
// child (this program with --child bare|client), which prints the monotonic
// clock and VmRSS when its window's first frame has been swapped, then exits.
// The time is measured from just before the child is started.
#include "app/client_startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <map>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Quorvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_HomePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_StatePlugin)

namespace {

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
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

constexpr char kBareQml[] = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    width: 960
    height: 640
    visible: true
    Material.theme: Material.System
    Material.accent: Material.Indigo
}
)";

int runChild(int argc, char **argv, const std::string &mode)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    if (mode == "client") {
        if (const QString error = quorvel::app::loadRootModule(engine); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    } else {
        qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
        engine.loadData(QByteArray(kBareQml));
    }
    const auto roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("frame %lld %lld\n", static_cast<long long>(monotonicNs()), static_cast<long long>(residentKib()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
    return QGuiApplication::exec();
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
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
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

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);

    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath().toStdString();
    // Each run is a fresh process, so the order of the two modes matters only
    // through the file cache, which the first run of either warms.
    benchmark::RegisterBenchmark("FirstFrame/bare_material_window", BM_FirstFrame, std::string("bare"))
        ->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstFrame/client_root_Quorvel.App", BM_FirstFrame, std::string("client"))
        ->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto stat = [](const std::string &mode, bool rss) {
        std::vector<double> values;
        for (const auto &s : g_samples[mode])
            values.push_back(rss ? s.rssKib : s.ms);
        return median(values);
    };
    if (g_samples["bare"].empty() || g_samples["client"].empty())
        return 0;
    const double bareMs = stat("bare", false), clientMs = stat("client", false);
    const double bareRss = stat("bare", true), clientRss = stat("client", true);
    std::printf("\nmedians over %zu and %zu runs (root measured: Quorvel.App, src/app/qml/Main.qml)\n",
                g_samples["bare"].size(), g_samples["client"].size());
    std::printf("  first frame: bare %.1f ms, client %.1f ms, ratio %.2f (goal <= 1.30)\n", bareMs, clientMs,
                clientMs / bareMs);
    std::printf("  VmRSS:       bare %.0f KiB, client %.0f KiB, ratio %.2f (goal <= 1.30)\n", bareRss, clientRss,
                clientRss / bareRss);
    return 0;
}
