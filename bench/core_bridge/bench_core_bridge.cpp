// Request round trips to the stand-in core beside a plain C Unix-socket echo, an
// echo between two event loops (the floor of the bridge's design) and a Qt
// local-socket echo of the same size between two processes, and the proxies
// answer of a large profile with the time it holds the UI thread, and the cost of
// resuming a waiting coroutine from the loop. Run pinned to one CPU (taskset -c N)
// for figures that hold on a loaded machine.
#include "bench_stats.h"
#include "common/completion.h"
#include "core/bridge/core_controller.h"
#include "core/bridge/frame_stream.h"
#include "core/bridge/local_pipe_server.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <dirent.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

using namespace quorvel::core;

namespace {

// One stand-in core for the whole run.
struct Bench
{
    QTemporaryDir root;
    LocalPipeServer server;
    CoreEventManager events;
    std::unique_ptr<CoreService> service;
    std::unique_ptr<CoreController> controller;

    Bench()
    {
        CoreServiceOptions options;
        options.pipeName = pipeNameFor(static_cast<int>(::getpid() % 100000)) + QStringLiteral("_bench");
        // Another build of the stand-in can be compared with this one's.
        const QString other = qEnvironmentVariable("QUORVEL_BENCH_STANDIN");
        options.corePath = other.isEmpty() ? QStringLiteral(QUORVEL_STANDIN_PATH) : other;
        service = std::make_unique<CoreService>(server, events, options);
        const QDir dir(root.path());
        dir.mkpath(QStringLiteral("assets"));
        for (const QString &name : CoreController::geoDataFiles()) {
            QFile file(dir.filePath(QStringLiteral("assets/") + name));
            file.open(QIODevice::WriteOnly);
        }
        controller = std::make_unique<CoreController>(
            *service, CoreControllerPaths{dir.filePath(QStringLiteral("home")), dir.filePath(QStringLiteral("assets")),
                                          dir.filePath(QStringLiteral("tmp"))});
        run(controller->preload());
        run(controller->init(10));
    }

    template<typename T>
    static T run(QCoro::Task<T> task)
    {
        return QCoro::waitFor(std::move(task));
    }
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

void writeLargeProfile(const QString &home, int proxies)
{
    QByteArray yaml = "mixed-port: 0\nproxies:\n";
    for (int i = 0; i < proxies; ++i)
        yaml += "  - {name: node-" + QByteArray::number(i) + ", type: ss, server: 127.0.0.1, port: " + QByteArray::number(10000 + i % 50000)
                + ", cipher: aes-128-gcm, password: x}\n";
    yaml += "proxy-groups:\n  - name: Proxy\n    type: select\n    proxies:\n";
    for (int i = 0; i < proxies; ++i)
        yaml += "      - node-" + QByteArray::number(i) + "\n";
    yaml += "  - name: Auto\n    type: url-test\n    url: http://127.0.0.1/generate_204\n    proxies:\n";
    for (int i = 0; i < proxies; ++i)
        yaml += "      - node-" + QByteArray::number(i) + "\n";
    QFile out(QDir(home).filePath(QStringLiteral("config.yaml")));
    out.open(QIODevice::WriteOnly);
    out.write(yaml);
}

// What a refresh costs the UI thread: its CPU time, and the longest it went without
// turning its event loop (the largest gap between the ticks of a 1 ms timer). The
// ticker's own wake-ups cost CPU, so the two are taken in alternate iterations.
class UiThreadMeter
{
public:
    UiThreadMeter()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }
    void start(bool ticking)
    {
        m_longest = Clock::duration::zero();
        m_cpuStart = threadCpu();
        m_last = Clock::now();
        if (ticking)
            m_ticker.start();
    }
    void stop()
    {
        tick();
        m_ticker.stop();
        m_cpu = threadCpu() - m_cpuStart;
    }
    [[nodiscard]] double cpuMs() const { return m_cpu; }
    [[nodiscard]] double longestMs() const { return std::chrono::duration<double, std::milli>(m_longest).count(); }

private:
    using Clock = std::chrono::steady_clock;
    static double threadCpu()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    }
    void tick()
    {
        const auto now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_ticker;
    Clock::time_point m_last;
    Clock::duration m_longest{};
    double m_cpuStart = 0;
    double m_cpu = 0;
};

// The baseline: a message of the size of a getIsInit request and reply, echoed by a
// second process.
constexpr qsizetype kEchoSize = 4 + 80;

// The plainest echo there is: a child reading and writing a blocking Unix socket.
// It does nothing between read(2) and write(2), so what it costs is the kernel's
// round trip and two context switches. The child is this program started afresh
// (not a fork): a forked child shares the parent's pages copy-on-write, and every
// page the bridge then wrote first took a fault, which burdened the bridge's
// figure at the start of each run (most in short bursts).
bool echoTransfer(int fd, char *buffer, bool write)
{
    qsizetype done = 0;
    while (done < kEchoSize) {
        const ssize_t n = write ? ::write(fd, buffer + done, static_cast<size_t>(kEchoSize - done))
                                : ::read(fd, buffer + done, static_cast<size_t>(kEchoSize - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The child's side, run by `--plain-echo <fd>`.
int runPlainEcho(int fd)
{
    char buffer[kEchoSize];
    while (echoTransfer(fd, buffer, false) && echoTransfer(fd, buffer, true)) {
    }
    return 0;
}

// Starts this program afresh with `flag <fd>` over one end of a socket pair; the
// other end, or -1.
int spawnEchoChild(const char *flagText, pid_t &child)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return -1;
    // Only the child's end is inherited.
    ::fcntl(fds[1], F_SETFD, 0);
    char self[] = "/proc/self/exe";
    std::string flag = flagText;
    std::string fdArg = std::to_string(fds[1]);
    char *args[] = {self, flag.data(), fdArg.data(), nullptr};
    const int spawned = ::posix_spawn(&child, self, nullptr, nullptr, args, environ);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        child = -1;
        return -1;
    }
    return fds[0];
}

class PlainEcho
{
public:
    PlainEcho() : m_fd(spawnEchoChild("--plain-echo", m_child)) {}
    ~PlainEcho()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    [[nodiscard]] bool ok() const { return m_fd >= 0; }
    bool roundTrip()
    {
        char buffer[kEchoSize] = {};
        return echoTransfer(m_fd, buffer, true) && echoTransfer(m_fd, buffer, false);
    }
    bool burst(int64_t count)
    {
        for (int64_t i = 0; i < count; ++i) {
            if (!roundTrip())
                return false;
        }
        return true;
    }

private:
    pid_t m_child = -1;
    int m_fd = -1;
};

// The floor of a design whose two ends each turn an event loop: the same message
// framed and echoed by a child whose Qt loop (here GLib's, as in the stand-in)
// hears the socket through the stream both the client and the stand-in use, and
// awaited by a coroutine resumed from this process's loop as a request's is. No
// JSON, no ids, no time-outs: what the bridge cannot go below while both ends wait
// in their loops (a poll before every read) rather than in read(2).
int runLoopEcho(int fd)
{
    FrameStream stream;
    stream.setHandlers([&stream](QByteArray message) { stream.writeFrame(message); },
                       [] { QCoreApplication::quit(); });
    stream.adopt(fd);
    return QCoreApplication::exec();
}

class LoopEcho
{
public:
    LoopEcho()
    {
        const int fd = spawnEchoChild("--loop-echo", m_child);
        if (fd < 0)
            return;
        m_stream.setHandlers([this](QByteArray) { m_reply.complete(0); }, [this] { m_reply.complete(-1); });
        m_stream.adopt(fd);
    }
    ~LoopEcho()
    {
        m_stream.abort();
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    [[nodiscard]] bool ok() const { return m_stream.isOpen(); }
    QCoro::Task<bool> burst(int64_t count)
    {
        const QByteArray message(kEchoSize - 4, 'x');
        for (int64_t i = 0; i < count; ++i) {
            m_reply = quorvel::common::Completion<int>();
            m_stream.writeFrame(message);
            if ((co_await m_reply.wait()).value_or(-1) != 0)
                co_return false;
        }
        co_return true;
    }

private:
    FrameStream m_stream;
    quorvel::common::Completion<int> m_reply;
    pid_t m_child = -1;
};

using quorvel::bench::medianOf;

// The median ratio of the rounds, with their spread, so that a figure is read with
// its noise.
void setRatioCounters(benchmark::State &state, const std::vector<double> &ratios)
{
    state.counters["ratio"] = medianOf(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}

// Per-round figures, printed to stderr when QUORVEL_BENCH_ROUNDS is set: what each
// side of a round cost in CPU (this process, and its children: the stand-in, the
// echo), the page faults, the request entries alive and the heap in use. They tell
// a run's first rounds from its later ones, and the client's share from the core's.
struct RoundProbe
{
    double wallNs = 0;
    double selfNs = 0;  // run time of every thread of this process
    double childNs = 0; // of every child process
    long faults = 0;
    std::size_t heapInUse = 0;

    static RoundProbe take()
    {
        RoundProbe probe;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        probe.wallNs = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
        probe.selfNs = runTimeNs(::getpid());
        for (int pid : children())
            probe.childNs += runTimeNs(pid);
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        probe.faults = usage.ru_minflt;
        probe.heapInUse = ::mallinfo2().uordblks;
        return probe;
    }

private:
    static double firstNumberOf(const std::string &path)
    {
        double value = 0;
        if (FILE *file = std::fopen(path.c_str(), "r")) {
            unsigned long long number = 0;
            if (std::fscanf(file, "%llu", &number) == 1)
                value = static_cast<double>(number);
            std::fclose(file);
        }
        return value;
    }
    static double runTimeNs(int pid)
    {
        double total = 0;
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        if (DIR *dir = ::opendir(tasks.c_str())) {
            while (const dirent *entry = ::readdir(dir)) {
                if (entry->d_name[0] != '.')
                    total += firstNumberOf(tasks + "/" + entry->d_name + "/schedstat");
            }
            ::closedir(dir);
        }
        return total;
    }
    static std::vector<int> children()
    {
        std::vector<int> pids;
        const std::string path = "/proc/self/task/" + std::to_string(::getpid()) + "/children";
        if (FILE *file = std::fopen(path.c_str(), "r")) {
            int pid = 0;
            while (std::fscanf(file, "%d", &pid) == 1)
                pids.push_back(pid);
            std::fclose(file);
        }
        return pids;
    }
};

const bool kPrintRounds = qEnvironmentVariableIsSet("QUORVEL_BENCH_ROUNDS");
int roundTripRuns = 0;

// One line per round; round -1 is the untimed first burst. Figures per request.
void printRound(int run, int round, int64_t burst, const RoundProbe &start, const RoundProbe &bridged, const RoundProbe &echoed,
                std::size_t entries)
{
    const auto per = [burst](double ns) { return ns / 1e3 / static_cast<double>(burst); };
    std::fprintf(stderr,
                 "round run=%d round=%d burst=%lld bridge_us=%.2f echo_us=%.2f bridge_self_us=%.2f bridge_children_us=%.2f "
                 "echo_self_us=%.2f echo_children_us=%.2f faults=%ld entries=%zu heap=%zu\n",
                 run, round, static_cast<long long>(burst), per(bridged.wallNs - start.wallNs), per(echoed.wallNs - bridged.wallNs),
                 per(bridged.selfNs - start.selfNs), per(bridged.childNs - start.childNs), per(echoed.selfNs - bridged.selfNs),
                 per(echoed.childNs - bridged.childNs), bridged.faults - start.faults, entries, bridged.heapInUse);
}

// `count` requests one after another from one task, as a screen's task sends
// them; true when every one was answered. The bursts are awaited as a whole,
// so that no event loop of the benchmark's own is started per request.
QCoro::Task<bool> requestBurst(CoreController &controller, int64_t count)
{
    bool answered = true;
    for (int64_t i = 0; i < count; ++i) {
        auto reply = controller.isInit();
        answered = co_await reply && answered;
    }
    co_return answered;
}

// Round trips through the bridge in bursts of state.range(0) requests, one after
// another as a busy screen sends them, each burst followed by a burst of the same
// length through the plain echo, so that the ratio holds on a loaded machine. Run
// it pinned to one CPU (taskset -c N), which the stand-in and the echo inherit.
// QUORVEL_BENCH_ROUNDS=1 prints each round's figures (see printRound).
void BM_RequestRoundTrip(benchmark::State &state)
{
    Bench &b = bench();
    PlainEcho echo;
    if (!echo.ok()) {
        state.SkipWithError("plain echo not started");
        return;
    }
    const auto burst = state.range(0);
    // Untimed: the first burst of a run pays for the stand-in's first pages and the
    // caches of both ends, which a short burst cannot average away.
    {
        const RoundProbe start = kPrintRounds ? RoundProbe::take() : RoundProbe{};
        if (!Bench::run(requestBurst(*b.controller, burst))) {
            state.SkipWithError("a request went unanswered");
            return;
        }
        if (kPrintRounds) {
            const RoundProbe end = RoundProbe::take();
            printRound(roundTripRuns + 1, -1, burst, start, end, end, b.service->pendingCount());
        }
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> bridgeUs;
    std::vector<double> echoUs;
    std::vector<double> ratios;
    const int run = ++roundTripRuns;
    int round = 0;
    for (auto _ : state) {
        RoundProbe start;
        RoundProbe bridged;
        if (kPrintRounds)
            start = RoundProbe::take();
        const auto t0 = Clock::now();
        const bool answered = Bench::run(requestBurst(*b.controller, burst));
        const auto t1 = Clock::now();
        if (kPrintRounds)
            bridged = RoundProbe::take();
        if (!answered) {
            state.SkipWithError("a request went unanswered");
            return;
        }
        if (!echo.burst(burst)) {
            state.SkipWithError("plain echo failed");
            return;
        }
        const auto t2 = Clock::now();
        if (kPrintRounds)
            printRound(run, round++, burst, start, bridged, RoundProbe::take(), b.service->pendingCount());
        const double bridge = std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(burst);
        const double plain = std::chrono::duration<double, std::micro>(t2 - t1).count() / static_cast<double>(burst);
        bridgeUs.push_back(bridge);
        echoUs.push_back(plain);
        ratios.push_back(bridge / plain);
    }
    state.counters["bridge_us"] = medianOf(bridgeUs);
    state.counters["plain_echo_us"] = medianOf(echoUs);
    setRatioCounters(state, ratios);
}
BENCHMARK(BM_RequestRoundTrip)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(7);

// The loop echo above in bursts, each followed by a burst of the plain echo, as the
// round trips are measured: the ratio is the part of the bridge's ratio that the
// two event loops cost before any request is made or read.
void BM_LoopEchoFloor(benchmark::State &state)
{
    PlainEcho plain;
    LoopEcho loop;
    if (!plain.ok() || !loop.ok()) {
        state.SkipWithError("echo not started");
        return;
    }
    const auto burst = state.range(0);
    if (!Bench::run(loop.burst(burst))) {
        state.SkipWithError("the loop echo broke");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> loopUs;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!Bench::run(loop.burst(burst))) {
            state.SkipWithError("the loop echo broke");
            return;
        }
        const auto t1 = Clock::now();
        if (!plain.burst(burst)) {
            state.SkipWithError("plain echo failed");
            return;
        }
        const auto t2 = Clock::now();
        const double looped = std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(burst);
        const double direct = std::chrono::duration<double, std::micro>(t2 - t1).count() / static_cast<double>(burst);
        loopUs.push_back(looped);
        ratios.push_back(looped / direct);
    }
    state.counters["loop_echo_us"] = medianOf(loopUs);
    setRatioCounters(state, ratios);
}
BENCHMARK(BM_LoopEchoFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(7);

// What the loop costs to resume a waiting coroutine: two coroutines hand a turn to
// each other through completions, so that every turn is one settle and one
// resumption from the event loop, nothing else. Each request's round trip above
// pays one of these.
QCoro::Task<> passTurns(quorvel::common::Completion<int> *mine, quorvel::common::Completion<int> *theirs, int64_t turns)
{
    for (int64_t i = 0; i < turns; ++i) {
        (void)co_await mine->wait();
        *mine = quorvel::common::Completion<int>();
        theirs->complete(static_cast<int>(i));
    }
}

void BM_ResumeFromLoop(benchmark::State &state)
{
    const int64_t turns = state.range(0);
    using Clock = std::chrono::steady_clock;
    std::vector<double> perResume;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        quorvel::common::Completion<int> a;
        quorvel::common::Completion<int> b;
        auto first = passTurns(&a, &b, turns);
        auto second = passTurns(&b, &a, turns);
        a.complete(-1);
        Bench::run(std::move(second));
        const auto elapsed = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        perResume.push_back(elapsed / static_cast<double>(2 * turns));
    }
    state.counters["us_per_resume"] = medianOf(perResume);
    state.counters["us_per_resume_min"] = *std::min_element(perResume.begin(), perResume.end());
}
BENCHMARK(BM_ResumeFromLoop)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Resumptions while a socket floods the loop: a thread keeps a Unix socket full and
// the loop reads a little of it per event, so that a socket event is ready at
// every turn.
// Zero-time timers may run at idle priority under Qt's GLib dispatcher, after any
// ready socket; this shows whether resumptions then wait behind the flood. The
// writer gives up after kFloodLimit, so a starved chain still ends. Arg 1 picks
// the resumption: 0 waits on completions, 1 a chain of posted calls (what each
// resumption used to be) for comparison.
constexpr auto kFloodLimit = std::chrono::seconds(5);

class SocketFlood
{
public:
    SocketFlood()
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
            return;
        m_read = fds[0];
        m_write = fds[1];
        m_notifier = std::make_unique<QSocketNotifier>(m_read, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            // Small reads of a full socket: it is still readable at the next turn.
            char buffer[64];
            if (::read(m_read, buffer, sizeof buffer) > 0)
                ++m_reads;
            else
                m_notifier->setEnabled(false); // the writer is done: the flood ends
        });
        m_writer = std::thread([this] {
            const char chunk[512] = {};
            const auto end = std::chrono::steady_clock::now() + kFloodLimit;
            while (!m_stop.load() && std::chrono::steady_clock::now() < end) {
                if (::write(m_write, chunk, sizeof chunk) <= 0)
                    break;
            }
            m_gaveUp.store(!m_stop.load());
            ::shutdown(m_write, SHUT_WR);
        });
    }
    ~SocketFlood()
    {
        m_stop.store(true);
        m_notifier.reset();
        if (m_read >= 0)
            ::shutdown(m_read, SHUT_RDWR);
        if (m_writer.joinable())
            m_writer.join();
        if (m_read >= 0)
            ::close(m_read);
        if (m_write >= 0)
            ::close(m_write);
    }
    [[nodiscard]] bool ok() const { return m_notifier != nullptr; }
    [[nodiscard]] int64_t reads() const { return m_reads; }
    // True when the writer stopped at its limit rather than at the end of the turns.
    [[nodiscard]] bool gaveUp() const { return m_gaveUp.load(); }

private:
    int m_read = -1;
    int m_write = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::thread m_writer;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_gaveUp{false};
    int64_t m_reads = 0;
};

void passPostedTurns(QObject *anchor, int64_t left, QEventLoop *done)
{
    if (left == 0) {
        done->quit();
        return;
    }
    QMetaObject::invokeMethod(
        anchor, [anchor, left, done] { passPostedTurns(anchor, left - 1, done); }, Qt::QueuedConnection);
}

void BM_ResumeUnderSocketFlood(benchmark::State &state)
{
    const int64_t turns = state.range(0);
    const bool posted = state.range(1) == 1;
    using Clock = std::chrono::steady_clock;
    std::vector<double> perResume;
    int64_t reads = 0;
    int gaveUp = 0;
    for (auto _ : state) {
        SocketFlood flood;
        if (!flood.ok()) {
            state.SkipWithError("no socket pair");
            return;
        }
        const auto t0 = Clock::now();
        if (posted) {
            QObject anchor;
            QEventLoop loop;
            passPostedTurns(&anchor, 2 * turns, &loop);
            loop.exec();
        } else {
            quorvel::common::Completion<int> a;
            quorvel::common::Completion<int> b;
            auto first = passTurns(&a, &b, turns);
            auto second = passTurns(&b, &a, turns);
            a.complete(-1);
            Bench::run(std::move(second));
        }
        const auto elapsed = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        perResume.push_back(elapsed / static_cast<double>(2 * turns));
        reads += flood.reads();
        gaveUp += flood.gaveUp() ? 1 : 0;
    }
    state.counters["us_per_resume"] = medianOf(perResume);
    state.counters["us_per_resume_max"] = *std::max_element(perResume.begin(), perResume.end());
    // Socket events served per resumption: the flood did run meanwhile.
    state.counters["reads_per_resume"] = static_cast<double>(reads) / static_cast<double>(2 * turns * static_cast<int64_t>(perResume.size()));
    // Rounds in which the chain only ended once the writer had stopped at its limit.
    state.counters["starved_rounds"] = gaveUp;
    // The dispatcher the figures hold for (GLib's unless QT_NO_GLIB is set).
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        state.SetLabel(dispatcher->metaObject()->className());
}
BENCHMARK(BM_ResumeUnderSocketFlood)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

// The same echo with both ends on their Qt event loops.
int runEchoServer(const QString &name)
{
    QLocalServer server;
    QLocalServer::removeServer(name);
    if (!server.listen(name))
        return 2;
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        QLocalSocket *peer = server.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] {
            peer->write(peer->readAll());
            peer->flush();
        });
        QObject::connect(peer, &QLocalSocket::disconnected, qApp, &QCoreApplication::quit);
    });
    return QCoreApplication::exec();
}

void BM_RawLocalSocketEcho(benchmark::State &state)
{
    const QString name = pipeNameFor(static_cast<int>(::getpid() % 100000)) + QStringLiteral("_echo");
    QProcess echo;
    echo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--echo-server"), name});
    QLocalSocket socket;
    for (int attempt = 0; attempt < 200 && socket.state() != QLocalSocket::ConnectedState; ++attempt) {
        socket.connectToServer(name);
        if (!socket.waitForConnected(50))
            QThread::msleep(10);
    }
    if (socket.state() != QLocalSocket::ConnectedState) {
        state.SkipWithError("echo server not reachable");
        return;
    }
    const QByteArray message(kEchoSize, 'x');
    QEventLoop loop;
    qsizetype received = 0;
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        received += socket.readAll().size();
        if (received >= kEchoSize)
            loop.quit();
    });
    for (auto _ : state) {
        received = 0;
        socket.write(message);
        socket.flush();
        loop.exec();
    }
    socket.disconnectFromServer();
    if (!echo.waitForFinished(5000))
        echo.kill();
    echo.waitForFinished(5000);
}
BENCHMARK(BM_RawLocalSocketEcho)->Unit(benchmark::kMicrosecond);

void BM_GetProxies10k(benchmark::State &state)
{
    Bench &b = bench();
    writeLargeProfile(QDir(b.root.path()).filePath(QStringLiteral("home")), 10'000);
    if (!Bench::run(b.controller->setupConfig({})).isEmpty())
        state.SkipWithError("setupConfig failed");
    quorvel::models::OrderedMap<QString, std::optional<qint64>> byName;
    for (int i = 0; i < 10'000; i += 3)
        byName.insert(QStringLiteral("node-%1").arg(i), i % 7 == 0 ? -1 : i % 900 + 1);
    DelayMap delays;
    delays.insert(QStringLiteral("http://127.0.0.1/generate_204"), byName);
    const auto sort = static_cast<quorvel::models::ProxiesSortType>(state.range(0));
    UiThreadMeter meter;
    double total = 0;
    int measured = 0;
    double longest = 0;
    bool ticking = false;
    for (auto _ : state) {
        ticking = !ticking;
        meter.start(ticking);
        auto groups = Bench::run(b.controller->getProxiesGroups(QStringLiteral("http://127.0.0.1/generate_204"), delays, {}, sort));
        meter.stop();
        if (ticking) {
            longest = std::max(longest, meter.longestMs());
        } else {
            total += meter.cpuMs();
            ++measured;
        }
        if (groups.size() != 3 || groups[0].all.size() != 10'000)
            state.SkipWithError("unexpected groups");
        benchmark::DoNotOptimize(groups);
    }
    // The UI thread's busy time per refresh, and the longest it went without
    // returning to its event loop.
    state.counters["ui_ms"] = measured ? total / measured : 0;
    state.counters["ui_longest_ms"] = longest;
}
BENCHMARK(BM_GetProxies10k)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// A delay test of 1,000 proxies at the end of a 10,000-proxy profile, all asked at
// once as the proxies page's button does: each request makes the core look the proxy
// up by name. The proxies' ports are on 127.0.0.1, so every answer (mostly a refused
// connection) comes at once and the core's own work is what is timed.
void BM_DelayTests1000Of10k(benchmark::State &state)
{
    Bench &b = bench();
    writeLargeProfile(QDir(b.root.path()).filePath(QStringLiteral("home")), 10'000);
    if (!Bench::run(b.controller->setupConfig({})).isEmpty()) {
        state.SkipWithError("setupConfig failed");
        return;
    }
    constexpr int kTested = 1000;
    const QString url = QStringLiteral("http://127.0.0.1/generate_204");
    int answered = 0;
    for (auto _ : state) {
        answered = 0;
        QEventLoop loop;
        std::vector<QCoro::Task<>> tests;
        tests.reserve(kTested);
        for (int i = 10'000 - kTested; i < 10'000; ++i) {
            tests.push_back([](CoreController &core, QString testUrl, QString name, int &done, QEventLoop &waiting) -> QCoro::Task<> {
                auto delay = core.getDelay(testUrl, name);
                const Delay result = co_await delay;
                benchmark::DoNotOptimize(result);
                if (++done == kTested)
                    waiting.quit();
            }(*b.controller, url, QStringLiteral("node-%1").arg(i), answered, loop));
        }
        if (answered < kTested)
            loop.exec();
    }
    state.counters["answered"] = answered;
}
BENCHMARK(BM_DelayTests1000Of10k)->Unit(benchmark::kMillisecond)->Iterations(5);

// The group build alone, without the pipe.
void BM_ToGroups10k(benchmark::State &state)
{
    ComputeGroupsState input;
    json members = json::array();
    for (int i = 0; i < 10'000; ++i) {
        const std::string name = "node-" + std::to_string(i);
        input.proxiesData.proxies[name] = {{"name", name}, {"type", "Shadowsocks"}, {"server", "127.0.0.1"}, {"port", 1}};
        input.proxiesData.all.push_back(QString::fromStdString(name));
        members.push_back(name);
    }
    input.proxiesData.proxies["Proxy"] = {{"name", "Proxy"}, {"type", "Selector"}, {"all", members}, {"now", "node-0"}};
    input.proxiesData.all.insert(input.proxiesData.all.begin(), QStringLiteral("Proxy"));
    input.sortType = static_cast<quorvel::models::ProxiesSortType>(state.range(0));
    input.defaultTestUrl = QStringLiteral("u");
    quorvel::models::OrderedMap<QString, std::optional<qint64>> byName;
    for (int i = 0; i < 10'000; i += 3)
        byName.insert(QStringLiteral("node-%1").arg(i), i % 900 + 1);
    input.delayMap.insert(QStringLiteral("u"), byName);
    for (auto _ : state) {
        auto groups = toGroups(input);
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(BM_ToGroups10k)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// Decoding the proxies answer of 10,000 proxies (the part done in a worker).
void BM_DecodeProxiesReply10k(benchmark::State &state)
{
    json proxies = json::object();
    json all = json::array();
    auto &entries = static_cast<json::object_t::Container &>(proxies.get_ref<json::object_t &>());
    for (int i = 0; i < 10'000; ++i) {
        const std::string name = "node-" + std::to_string(i);
        entries.emplace_back(name, json{{"name", name}, {"type", "Shadowsocks"}, {"server", "127.0.0.1"}, {"port", 1},
                                        {"udp", true}, {"history", json::array()}});
        all.push_back(name);
    }
    const json reply = {{"method", "getProxies"}, {"data", {{"proxies", proxies}, {"all", all}}}, {"id", "getProxies#1"}, {"code", 0}};
    const QByteArray bytes = QByteArray::fromStdString(reply.dump());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        auto decoded = decodeMessageJson(bytes);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodeProxiesReply10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--plain-echo")
        return runPlainEcho(std::atoi(argv[2]));
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--loop-echo")
        return runLoopEcho(std::atoi(argv[2]));
    if (argc == 3 && std::string_view(argv[1]) == "--echo-server")
        return runEchoServer(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (auto *b = &bench())
        Bench::run(b->controller->destroy());
    benchmark::Shutdown();
    return 0;
}
