// Sign-in against the fake panel run as its own process on 127.0.0.1: each round
// starts from a fresh client home (no address remembered, no address list cached),
// signs in with the service's real time limits and reads the subscription, which is
// what the home page waits for. In all but the last scenario every address answers,
// so nothing waits for a time-out; in the last the list starts with an address that
// never takes the connection, as an unreachable host does.
// Rounds of the scenarios are interleaved; run pinned (taskset -c N) for figures
// that hold on a loaded machine. The timed part is reported as min/median/max.
#include "bench_stats.h"
#include "common/credential_store.h"
#include "common/settings_store.h"
#include "common/wait_for_task.h"
#include "panel/auth_service.h"
#include "silent_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace quorvel;
using namespace quorvel::panel;

namespace {

// The fake panel, one for the whole run.
class Panel
{
public:
    Panel()
    {
        m_process.setProgram(QStringLiteral(QUORVEL_FAKE_PANEL));
        m_process.start();
        m_manager.setProxy(QNetworkProxy::NoProxy);
        if (!m_process.waitForStarted(30000))
            return;
        while (m_process.waitForReadyRead(30000)) {
            const auto match = QRegularExpression(QStringLiteral("FAKE_PANEL_PORT (\\d+)"))
                                   .match(QString::fromUtf8(m_process.readAllStandardOutput()));
            if (match.hasMatch()) {
                m_port = match.captured(1).toUShort();
                return;
            }
        }
    }
    ~Panel()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    [[nodiscard]] bool ok() const { return m_port != 0; }
    [[nodiscard]] QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    [[nodiscard]] QString node(const QString &name) const { return url(QStringLiteral("/n-") + name); }
    void setMirror(int index, const QByteArray &text) { send("POST", QStringLiteral("/__mirror/%1").arg(index), text); }
    void clearLog() { send("DELETE", QStringLiteral("/__log"), {}); }

private:
    void send(const QByteArray &method, const QString &path, const QByteArray &body)
    {
        QNetworkReply *reply = m_manager.sendCustomRequest(QNetworkRequest(QUrl(url(path))), method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
    }

    QProcess m_process;
    QNetworkAccessManager m_manager;
    quint16 m_port = 0;
};

Panel &panel()
{
    static Panel instance;
    return instance;
}

struct Scenario
{
    const char *name;
    int addresses;         // loopback addresses in the list, all healthy
    bool silentFirst;      // the list starts with a loopback port that never takes the connection
    bool remembered;       // no list: the panel address an earlier run kept (as the demo build)
    bool keychain = false; // the system keychain instead of a store in memory
};

// One sign-in from a fresh home: seconds to the session, and to the subscription read.
struct Round
{
    double session = 0;
    double home = 0;
    bool ok = false;
};

Round signInOnce(const Scenario &scenario)
{
    QStringList nodes;
    static quorvel::platform::testing::SilentPort silent;
    if (scenario.silentFirst)
        nodes.append(QStringLiteral("http://127.0.0.1:%1").arg(silent.port()));
    for (int i = 0; i < scenario.addresses; ++i)
        nodes.append(panel().node(QStringLiteral("a%1").arg(i)));
    panel().setMirror(1, nodes.join(QLatin1Char(',')).toUtf8());
    panel().clearLog();

    QTemporaryDir home;
    auto store = common::SettingsStore::open(home.filePath(QStringLiteral("settings.json")));
    common::MemoryCredentialStore memory;
    static common::KeychainCredentialStore keychain(QStringLiteral("QuorvelBench"));
    // The client's own time limits; only the address-list mirrors point at the panel.
    QuorvelServiceConfig config;
    if (scenario.remembered)
        store->set("quorvel_api_base_url", panel().url(QString()).toStdString());
    else
        config.mirrorUrls = {panel().url(QStringLiteral("/mirror1/ovcache.txt")),
                             panel().url(QStringLiteral("/mirror2/ovcache.txt"))};
    config.listKey = "pelmoraste.net47";
    config.store = &*store;
    config.credentials = scenario.keychain ? static_cast<common::CredentialStore *>(&keychain) : &memory;
    QuorvelAuthService service(config);

    Round round;
    QElapsedTimer timer;
    timer.start();
    try {
        const QuorvelSession session =
            common::waitForTask(service.login(QStringLiteral("demo@example.com"), QStringLiteral("demo-password")));
        round.session = timer.nsecsElapsed() / 1e9;
        (void)common::waitForTask(service.getSubscription(session));
        round.home = timer.nsecsElapsed() / 1e9;
        round.ok = true;
    } catch (const QuorvelServiceError &error) {
        std::fprintf(stderr, "sign-in failed: %s\n", qPrintable(error.message()));
    }
    // The node-metadata refresh a subscription read starts ends before the service goes.
    QElapsedTimer settle;
    settle.start();
    while (service.backgroundRefreshes() > 0 && settle.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return round;
}

const std::vector<Scenario> kScenarios = {{"list_one_address", 1, false, false},
                                          {"list_three_addresses", 3, false, false},
                                          {"remembered_address", 0, false, true},
                                          {"remembered_address_keychain", 0, false, true, true},
                                          {"list_unreachable_first", 1, true, false}};
constexpr int kRounds = 5;

// All scenarios, their rounds interleaved, measured once and then reported per scenario.
std::map<std::string, std::vector<Round>> &results()
{
    static std::map<std::string, std::vector<Round>> out = [] {
        std::map<std::string, std::vector<Round>> rounds;
        if (!panel().ok())
            return rounds;
        (void)signInOnce(kScenarios.front()); // warm-up: first connections, lazy set-up
        for (int r = 0; r < kRounds; ++r)
            for (const Scenario &scenario : kScenarios)
                rounds[scenario.name].push_back(signInOnce(scenario));
        return rounds;
    }();
    return out;
}

void report(benchmark::State &state, const Scenario &scenario)
{
    const auto &rounds = results()[scenario.name];
    std::vector<double> session;
    std::vector<double> home;
    int failed = 0;
    for (const Round &round : rounds) {
        if (!round.ok) {
            ++failed;
            continue;
        }
        session.push_back(round.session);
        home.push_back(round.home);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(home.data());
    if (home.empty()) {
        state.SkipWithError("no sign-in succeeded");
        return;
    }
    std::sort(session.begin(), session.end());
    std::sort(home.begin(), home.end());
    state.counters["session_min_s"] = session.front();
    state.counters["session_med_s"] = bench::medianOf(session);
    state.counters["session_max_s"] = session.back();
    state.counters["home_min_s"] = home.front();
    state.counters["home_med_s"] = bench::medianOf(home);
    state.counters["home_max_s"] = home.back();
    state.counters["failed"] = failed;
    std::printf("%s: session min/median/max %.3f/%.3f/%.3f s, home %.3f/%.3f/%.3f s (%zu rounds, %d failed)\n",
                scenario.name, session.front(), bench::medianOf(session), session.back(), home.front(),
                bench::medianOf(home), home.back(), home.size(), failed);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const Scenario &scenario : kScenarios)
        benchmark::RegisterBenchmark((std::string("BM_SignIn/") + scenario.name).c_str(),
                                     [&scenario](benchmark::State &state) { report(state, scenario); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
