// Resident memory at rest: the client signed in with the proxy on and its window
// minimised, against a bare Material ApplicationWindow minimised the same way,
// each in a fresh child process, the children of a round side by side (so they
// rest under the same load), rounds one after another. The client runs three
// times in each round: as it is; keeping the pages of its files while away (the
// trim gives back freed heap only); and keeping its scene graph and freed heap as
// well (what it did before it gave anything back). QUORVEL_BENCH_BASELINE names
// another build of this program whose client runs beside them as the baseline
// (an older commit's). QUORVEL_BENCH_MODES picks the children (comma separated:
// client, client-file-pages-kept, client-keeping, bare, baseline). The goal is at
// most 160 MB for the client (a bare Qt Quick window holds about 128 MB here).
//
// After the rest, a child sent to the tray shows its window again and reports the
// time to the first frame ("return"): what giving memory back costs when the user
// comes back. QUORVEL_BENCH_SMAPS_DIR keeps each child's /proc/self/smaps at rest.
//
// Without a window manager (Xvfb) a minimised window stays mapped and exposed, so
// the renderer keeps its scene graph; QUORVEL_BENCH_AWAY=hide sends the windows
// to the tray instead (the client's own hide, a plain hide for the bare window),
// which unmaps them as a window manager's minimise does.
//
// The client child is the client's own start-up as main() runs it (AppRuntime in
// an empty temporary home) against loopback stand-ins only: the fake panel (a
// child process), the stand-in core next to this program (where the client looks
// for its core), a loopback answer for the public-IP check, and stubs of the
// desktop tools. It signs in through the sign-in page's state as a user's click
// would, waits for the home page and the proxy, minimises the window, rests, then
// reports. Nothing leaves 127.0.0.1.
//
// As a parent: `bench_rest_memory [benchmark flags]`; QUORVEL_BENCH_REST_SECONDS
// sets the rest (60 s by default), QUORVEL_BENCH_CPU the CPU every child runs on.
// As a child: `bench_rest_memory --child client|client-file-pages-kept|client-keeping|bare`,
// which prints one line "rest <VmRSS> <RssAnon> <RssFile> <RssShmem>" (KiB) after
// the rest, and after a hide one line "return <ms> <VmRSS> <RssAnon> <RssFile>".
// Under a heap profiler: `QUORVEL_BENCH_EXIT_AT_REST=1 heaptrack bench_rest_memory --child client`
// (the child ends at rest without tearing anything down, so what it holds at rest
// is what the profile reports as never freed).
#include "bench_client_home.h"
#include "bench_stats.h"
#include "app/app_runtime.h"
#include "app/client_startup.h"
#include "app/global_state.h"
#include "common/app_path.h"
#include "common/preferences.h"
#include "common/request.h"
#include "common/wait_for_task.h"
#include "core/bridge/core_controller.h"
#include "models/config.h"
#include "platform/memory_trim.h"
#include "platform/single_instance.h"
#include "actions/platform_services.h"
#include "providers/derived_state.h"
#include "qml_plugins.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace pr = quorvel::providers;

/// VmRSS, RssAnon, RssFile and RssShmem of this process, in KiB.
QList<qint64> residentKib()
{
    QList<qint64> values{-1, -1, -1, -1};
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return values;
    const char *keys[] = {"VmRSS:", "RssAnon:", "RssFile:", "RssShmem:"};
    for (const QByteArray &line : status.readAll().split('\n'))
        for (int i = 0; i < 4; ++i)
            if (line.startsWith(keys[i]))
                values[i] = line.mid(qstrlen(keys[i])).trimmed().split(' ').value(0).toLongLong();
    return values;
}

int restSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("QUORVEL_BENCH_REST_SECONDS", &ok);
    return ok && seconds >= 0 ? seconds : 60;
}

/// Runs the event loop until `done` holds or the time is up; the answer is `done`'s last.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

bool awayIsHide()
{
    return qgetenv("QUORVEL_BENCH_AWAY") == "hide";
}

/// Keeps this child's mappings as they are at rest, for reading them later.
void keepSmaps(const char *mode)
{
    const QString folder = qEnvironmentVariable("QUORVEL_BENCH_SMAPS_DIR");
    if (folder.isEmpty())
        return;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QSaveFile out(QDir(folder).filePath(QStringLiteral("%1-%2.smaps").arg(QLatin1String(mode)).arg(::getpid())));
    if (smaps.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
        out.write(smaps.readAll());
        out.commit();
    }
#if defined(__GLIBC__)
    // What the allocator holds free (the heap a trim could still give back).
    const QByteArray heap =
        QDir(folder).filePath(QStringLiteral("%1-%2.malloc.xml").arg(QLatin1String(mode)).arg(::getpid())).toLocal8Bit();
    if (std::FILE *file = std::fopen(heap.constData(), "w")) {
        ::malloc_info(0, file);
        std::fclose(file);
    }
#endif
}

/// Minimises the window as its title bar does (or lets `hide` send it away),
/// rests, then prints the figures. After a hide, `show` brings the window back
/// and the time to its first frame is printed too; then the event loop ends.
int restAndReport(const char *mode, QQuickWindow *window, const std::function<void()> &hide,
                  const std::function<void()> &show)
{
    if (awayIsHide())
        hide();
    else
        window->showMinimized();
    // The frame is swapped on the render thread: timed there, read here.
    QElapsedTimer back;
    std::atomic<bool> armed{false};
    std::atomic<qint64> firstFrameNs{-1};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            qint64 unset = -1;
            if (armed.load(std::memory_order_acquire))
                firstFrameNs.compare_exchange_strong(unset, back.nsecsElapsed());
        },
        Qt::DirectConnection);
    QTimer::singleShot(restSeconds() * 1000, QCoreApplication::instance(), [&] {
        const QList<qint64> kib = residentKib();
        keepSmaps(mode);
        std::printf("rest %lld %lld %lld %lld\n", static_cast<long long>(kib[0]), static_cast<long long>(kib[1]),
                    static_cast<long long>(kib[2]), static_cast<long long>(kib[3]));
        std::fflush(stdout);
        if (qEnvironmentVariableIsSet("QUORVEL_BENCH_EXIT_AT_REST")) {
            // Under a heap profiler: ends here, with nothing torn down, so what
            // the client holds at rest shows as still allocated at the end.
            std::_Exit(0);
        }
        if (!awayIsHide()) {
            QCoreApplication::exit(0);
            return;
        }
        back.start();
        armed.store(true, std::memory_order_release);
        show();
        const bool drawn = waitUntil([&] { return firstFrameNs.load() >= 0; }, 60'000);
        const QList<qint64> now = residentKib();
        if (drawn)
            std::printf("return %.1f %lld %lld %lld\n", double(firstFrameNs.load()) / 1e6,
                        static_cast<long long>(now[0]), static_cast<long long>(now[1]),
                        static_cast<long long>(now[2]));
        std::fflush(stdout);
        QCoreApplication::exit(drawn ? 0 : 1);
    });
    return QCoreApplication::exec();
}

int runBareChild(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QQmlApplicationEngine engine;
    engine.loadData(QByteArray(quorvel::bench::kBareQml));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    // Minimised once it has drawn, as the client is.
    bool drawn = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; }, Qt::QueuedConnection);
    if (!waitUntil([&] { return drawn; }, 60'000))
        return 1;
    return restAndReport("bare", window, [window] { window->hide(); }, [window] { window->show(); });
}

/// The fake panel as a child process on a free loopback port.
class PanelProcess
{
public:
    ~PanelProcess()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool start()
    {
        m_process.setProgram(QStringLiteral(QUORVEL_FAKE_PANEL));
        // Ends with this child however it ends: the heap-profile hook leaves
        // without running the destructor below.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start();
        if (!m_process.waitForStarted(30'000))
            return false;
        QByteArray out;
        while (m_process.waitForReadyRead(30'000)) {
            out += m_process.readAllStandardOutput();
            const auto match = QRegularExpression(QStringLiteral("FAKE_PANEL_PORT (\\d+)")).match(QString::fromUtf8(out));
            if (match.hasMatch()) {
                m_port = match.captured(1).toUShort();
                return true;
            }
        }
        return false;
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

/// Answers the client's public-IP check on loopback.
class IpServer
{
public:
    bool listen()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    const QByteArray body(R"({"ip":"127.0.0.9","country_code":"ZZ"})");
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/json").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

/// What an earlier run of the client leaves behind: the panel address it last
/// used, a mixed port of its own and the geo data the core reads.
bool seedHome(const QString &panelUrl, quint16 mixedPort)
{
    auto &preferences = quorvel::common::Preferences::instance();
    quorvel::models::Config config;
    config.patchClashConfig.mixedPort = mixedPort;
    if (!quorvel::common::waitForTask(preferences.saveConfig(config)) || !preferences.store())
        return false;
    preferences.setVersion();
    preferences.store()->set("quorvel_api_base_url", panelUrl.toStdString());
    const QString home = quorvel::common::AppPath::instance().ensureHomeDir();
    for (const QString &name : quorvel::core::CoreController::geoDataFiles()) {
        QFile file(QDir(home).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

qint64 osMajorVersion()
{
    bool ok = false;
    const qint64 major = QSysInfo::kernelVersion().section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    return ok ? major : 0;
}

int runClientChild(int argc, char **argv, const char *mode)
{
    const bool keepMemoryWhileAway = std::strcmp(mode, "client-keeping") == 0;
    quorvel::platform::setTrimFilePages(std::strcmp(mode, "client") == 0);
    QTemporaryDir home;
    if (!quorvel::bench::enterClientHome(home))
        return 1;
    // As main() starts the client.
    quorvel::app::prepareApplication();
    QApplication app(argc, argv);
    quorvel::app::configureApplication(app);
    QApplication::setWindowIcon(
        QIcon(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/images/icon.png"))));
    PanelProcess panel;
    IpServer ipServer;
    const quint16 mixedPort = freePort();
    if (!panel.start() || !ipServer.listen() || mixedPort == 0) {
        std::fprintf(stderr, "the loopback stand-ins did not start\n");
        return 1;
    }
    quorvel::common::Request::instance().setIpServices(
        {quorvel::common::IpService{ipServer.url(), QStringLiteral("ip"), QStringLiteral("country_code")}});
    const auto instance = quorvel::platform::SingleInstance::claim(quorvel::platform::SingleInstancePaths::standard(),
                                                                  QCoreApplication::arguments().mid(1));
    if (!instance || !seedHome(panel.url(), mixedPort)) {
        std::fprintf(stderr, "the home could not be prepared\n");
        return 1;
    }
    quorvel::app::removeInterruptedSaves(quorvel::common::AppPath::instance());
    auto engine = std::make_unique<QQmlApplicationEngine>();
    quorvel::app::AppRuntimeOptions options;
    options.keepMemoryWhileAway = keepMemoryWhileAway;
    auto runtime = std::make_unique<quorvel::app::AppRuntime>(std::move(options));
    try {
        quorvel::common::waitForTask(runtime->init(osMajorVersion()));
        runtime->show(*engine);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    runtime->setSingleInstance(instance.get());
    auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    const auto gate = [window]() -> QObject * {
        QObject *item = window->findChild<QObject *>(QStringLiteral("authGate"));
        return item ? item->property("gateState").value<QObject *>() : nullptr;
    };
    const auto view = [&gate] { return gate() ? gate()->property("view").toString() : QString(); };
    auto &container = quorvel::app::GlobalState::instance().container();
    QElapsedTimer signingIn;
    // The sign-in page once the restore found no session (there is no credential
    // store here), then a sign-in as the page's button makes it.
    if (!waitUntil([&] { return view() == QLatin1String("login") && !gate()->property("busy").toBool(); }, 120'000)) {
        std::fprintf(stderr, "no sign-in page (view \"%s\")\n", qPrintable(view()));
        return 1;
    }
    signingIn.start();
    gate()->setProperty("email", QStringLiteral("demo@example.com"));
    gate()->setProperty("password", QStringLiteral("demo-password"));
    QMetaObject::invokeMethod(gate(), "login");
    // Signing in takes about a second here; a start the core refused never
    // turns the proxy on, and the parent starts such a child again.
    if (!waitUntil([&] { return view() == QLatin1String("home") && container.read(pr::isStartProvider); }, 45'000)) {
        std::fprintf(stderr, "not signed in with the proxy on (view \"%s\")\n", qPrintable(view()));
        return 1;
    }
    std::fprintf(stderr, "signed in, proxy on after %lld ms\n", static_cast<long long>(signingIn.elapsed()));
    // To the tray as the client's close button sends it there.
    const auto services = container.read(quorvel::actions::platformServicesProvider);
    const int code = restAndReport(
        mode, window, [&services] { services->hideWindow(); }, [&services] { services->showWindow(); });
    engine.reset();
    runtime.reset();
    return code;
}

struct Rest
{
    double rss = 0, anon = 0, file = 0, shmem = 0;
    double returnMs = -1, returnRss = 0;
};

std::string g_self;
/// Each child's own copy of this program, next to it (where the client finds its
/// core and pictures): a client runs alone from its program file, and only
/// pages no other process maps can leave, so children sharing one file would
/// hide what the trim gives back.
std::map<std::string, QString> g_programs;

QString programFor(const std::string &mode)
{
    auto &program = g_programs[mode];
    if (program.isEmpty()) {
        const QString copy = QString::fromStdString(g_self) + QStringLiteral(".") + QString::fromStdString(mode);
        QFile::remove(copy);
        program = QFile::copy(QString::fromStdString(g_self), copy) ? copy : QString::fromStdString(g_self);
    }
    return program;
}

/// Starts a child; `finish` waits for it and reads its figures. The baseline is
/// the client of the program QUORVEL_BENCH_BASELINE names.
std::unique_ptr<QProcess> startChild(const std::string &mode)
{
    auto child = std::make_unique<QProcess>();
    auto env = QProcessEnvironment::systemEnvironment();
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("offscreen")
        && !env.contains(QStringLiteral("QT_QUICK_BACKEND")))
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    child->setProcessEnvironment(env);
    const bool baseline = mode == "baseline";
    child->start(baseline ? env.value(QStringLiteral("QUORVEL_BENCH_BASELINE")) : programFor(mode),
                 {QStringLiteral("--child"), baseline ? QStringLiteral("client") : QString::fromStdString(mode)});
    return child;
}

bool finish(QProcess &child, Rest &rest, std::string &error)
{
    if (!child.waitForFinished((restSeconds() + 300) * 1000)) {
        child.kill();
        child.waitForFinished();
        error = "child did not finish";
        return false;
    }
    QList<QByteArray> words;
    QList<QByteArray> back;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("rest "))
            words = line.trimmed().split(' ');
        else if (line.startsWith("return "))
            back = line.trimmed().split(' ');
    }
    if (child.exitCode() != 0 || words.size() != 5) {
        error = "child failed: " + child.readAllStandardError().right(600).toStdString();
        return false;
    }
    rest = {words[1].toDouble(), words[2].toDouble(), words[3].toDouble(), words[4].toDouble()};
    if (back.size() == 5) {
        rest.returnMs = back[1].toDouble();
        rest.returnRss = back[2].toDouble();
    }
    return true;
}

std::vector<std::string> benchModes()
{
    std::vector<std::string> modes;
    const QString wanted = qEnvironmentVariable("QUORVEL_BENCH_MODES");
    if (wanted.isEmpty()) {
        modes = {"client", "client-file-pages-kept", "client-keeping", "bare"};
        if (!qEnvironmentVariableIsEmpty("QUORVEL_BENCH_BASELINE"))
            modes.insert(modes.begin(), "baseline");
        return modes;
    }
    for (const QString &mode : wanted.split(QLatin1Char(','), Qt::SkipEmptyParts))
        modes.push_back(mode.trimmed().toStdString());
    return modes;
}

std::map<std::string, std::vector<double>> g_figures;
std::map<std::string, int> g_retries;

void BM_RestRounds(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer round;
        round.start();
        const std::vector<std::string> modes = benchModes();
        std::vector<std::unique_ptr<QProcess>> children;
        for (const auto &mode : modes)
            children.push_back(startChild(mode));
        std::map<std::string, Rest> rest;
        // A child whose start failed (the core refused the start, which happens
        // now and then on a loaded machine) rests again on its own: what is
        // measured is memory at rest, and one such start must not end the run.
        std::vector<std::size_t> failed;
        std::string error;
        for (std::size_t i = 0; i < modes.size(); ++i)
            if (!finish(*children[i], rest[modes[i]], error))
                failed.push_back(i);
        for (int again = 0; again < 2 && !failed.empty(); ++again) {
            std::vector<std::size_t> still;
            for (const std::size_t i : failed) {
                std::printf("%s: started again (%s)\n", modes[i].c_str(), error.substr(0, 200).c_str());
                g_retries[modes[i]] += 1;
                children[i] = startChild(modes[i]);
            }
            for (const std::size_t i : failed)
                if (!finish(*children[i], rest[modes[i]], error))
                    still.push_back(i);
            failed = std::move(still);
        }
        if (!failed.empty()) {
            state.SkipWithError((modes[failed.front()] + ": " + error).c_str());
            return;
        }
        state.SetIterationTime(double(round.elapsed()) / 1000.0);
        std::printf("round (MB):");
        for (const auto &mode : modes) {
            const Rest &r = rest[mode];
            std::printf(" %s %.1f (anon %.1f, file %.1f, shmem %.1f", mode.c_str(), r.rss / 1024, r.anon / 1024,
                        r.file / 1024, r.shmem / 1024);
            g_figures[mode + " MB"].push_back(r.rss / 1024);
            g_figures[mode + " anon MB"].push_back(r.anon / 1024);
            g_figures[mode + " file MB"].push_back(r.file / 1024);
            if (r.returnMs >= 0) {
                std::printf(", back %.1f ms, %.1f MB", r.returnMs, r.returnRss / 1024);
                g_figures[mode + " return ms"].push_back(r.returnMs);
                g_figures[mode + " returned MB"].push_back(r.returnRss / 1024);
            }
            std::printf(");");
        }
        std::printf("\n");
        std::fflush(stdout);
        const auto ratio = [&](const std::string &name, const std::string &of, const std::string &to) {
            if (rest.count(of) && rest.count(to) && rest[to].rss > 0)
                g_figures[name].push_back(rest[of].rss / rest[to].rss);
        };
        ratio("ratio client/bare", "client", "bare");
        ratio("ratio client/baseline", "client", "baseline");
        ratio("ratio client/file-pages-kept", "client", "client-file-pages-kept");
        ratio("ratio keeping/bare", "client-keeping", "bare");
        ratio("ratio baseline/bare", "baseline", "bare");
        if (rest.count("client") && rest.count("client-file-pages-kept") && rest["client-file-pages-kept"].returnMs > 0
            && rest["client"].returnMs >= 0)
            g_figures["ratio return client/file-pages-kept"].push_back(rest["client"].returnMs
                                                                       / rest["client-file-pages-kept"].returnMs);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        for (const char *client : {"client", "client-file-pages-kept", "client-keeping"})
            if (std::strcmp(argv[2], client) == 0)
                return runClientChild(argc, argv, client);
        return runBareChild(argc, argv);
    }
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath().toStdString();
    quorvel::bench::pinToOneCpu();
    std::printf("rest %d s after %s\n", restSeconds(), awayIsHide() ? "hiding to the tray" : "minimising");
    benchmark::RegisterBenchmark("RestMemory/client_signed_in_vs_bare_window", BM_RestRounds)
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto &[mode, program] : g_programs)
        if (program != QString::fromStdString(g_self))
            QFile::remove(program);
    if (g_figures.empty())
        return 0;
    std::printf("\nresident at rest (min / median / max over %zu rounds; goal: client <= 160 MB)\n",
                g_figures.begin()->second.size());
    for (const auto &[mode, count] : g_retries)
        std::printf("  %s started again %d time(s) after a failed start\n", mode.c_str(), count);
    for (auto &[name, values] : g_figures) {
        std::sort(values.begin(), values.end());
        std::printf("  %-22s %.2f / %.2f / %.2f\n", name.c_str(), values.front(), quorvel::bench::medianOf(values),
                    values.back());
    }
    return 0;
}
