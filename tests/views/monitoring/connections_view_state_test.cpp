// The connections page's flow against a scripted core and a hand-driven clock:
// polling one fetch at a time, the back-off while the core does not answer and
// the recovery, the filters feeding the keyed model (checked under
// QAbstractItemModelTester), and closing one or all connections.
#include "fake_timer_source.h"
#include "model_signal_recorder.h"
#include "views/monitoring/connections_view_state.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <deque>

using namespace std::chrono_literals;
using quorvel::models::TrackerInfo;
using quorvel::monitoring::ConnectionsCore;
using quorvel::monitoring::ConnectionsModel;
using quorvel::monitoring::ConnectionsViewState;
using quorvel::testing::FakeTimerSource;
using quorvel::testing::ModelSignalRecorder;

namespace {

TrackerInfo conn(const char *id, const char *host, QStringList chains, qint64 upload = 0)
{
    TrackerInfo info;
    info.id = QString::fromLatin1(id);
    info.metadata.network = QStringLiteral("tcp");
    info.metadata.host = QString::fromLatin1(host);
    info.metadata.destinationIP = QStringLiteral("10.0.0.1");
    info.metadata.destinationPort = QStringLiteral("443");
    info.chains = std::move(chains);
    info.upload = upload;
    return info;
}

/// Answers fetches from a script (none = the core did not answer); once the
/// script is used up it repeats the last list it gave.
class ScriptedCore final : public ConnectionsCore
{
public:
    std::deque<std::optional<QList<TrackerInfo>>> script;
    QList<TrackerInfo> held;
    int fetches = 0;
    QStringList closed;
    int closeAlls = 0;

    QCoro::Task<std::optional<QList<TrackerInfo>>> getConnections() override
    {
        ++fetches;
        if (script.empty()) {
            // The promise may move from what it is given: hand it a copy.
            std::optional<QList<TrackerInfo>> answer{held};
            co_return answer;
        }
        auto next = script.front();
        script.pop_front();
        if (next) {
            held = *next;
        }
        co_return next;
    }
    QCoro::Task<> closeConnection(QString id) override
    {
        closed << id;
        held.removeIf([&id](const TrackerInfo &t) { return t.id == id; });
        co_return;
    }
    QCoro::Task<> closeConnections() override
    {
        ++closeAlls;
        held.clear();
        co_return;
    }
};

QStringList ids(const ConnectionsModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        out << model.data(model.index(row), ConnectionsModel::IdRole).toString();
    }
    return out;
}

struct ConnectionsFixture : ::testing::Test {
    std::shared_ptr<ScriptedCore> core = std::make_shared<ScriptedCore>();
    FakeTimerSource timers;
    std::unique_ptr<ConnectionsViewState> page = std::make_unique<ConnectionsViewState>(core, timers);
    QAbstractItemModelTester tester{page->model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(ConnectionsFixture, PollsOnceASecondAfterEachAnswer)
{
    core->script = {QList{conn("a", "x.test", {"DIRECT"})}};
    page->start();
    page->start(); // a second start does not open a second chain
    EXPECT_EQ(core->fetches, 1);
    EXPECT_EQ(ids(*page->model()), QStringList{"a"});
    EXPECT_EQ(timers.pending(), 1u);
    timers.advance(999ms);
    EXPECT_EQ(core->fetches, 1);
    timers.advance(1ms);
    EXPECT_EQ(core->fetches, 2);
    EXPECT_EQ(timers.pending(), 1u);
}

TEST_F(ConnectionsFixture, SilentCoreBacksOffKeepsListAndRecovers)
{
    const QList<TrackerInfo> one{conn("a", "x.test", {"DIRECT"})};
    core->script = {one, std::nullopt, std::nullopt, std::nullopt, one};
    int notes = 0;
    QObject::connect(page.get(), &ConnectionsViewState::failuresChanged, [&notes] { ++notes; });
    page->start();
    EXPECT_FALSE(page->coreNotAnswering());
    // Fetch times after the start: 1 s, then waits of 2 s and 4 s, then 8 s.
    struct Step { std::chrono::milliseconds advance; int fetches; bool silent; };
    const Step steps[] = {
        {1000ms, 2, true}, {1999ms, 2, true}, {1ms, 3, true}, {3999ms, 3, true}, {1ms, 4, true},
        {7999ms, 4, true}, {1ms, 5, false}, {1000ms, 6, false},
    };
    for (const Step &s : steps) {
        timers.advance(s.advance);
        EXPECT_EQ(core->fetches, s.fetches) << timers.now().count();
        EXPECT_EQ(page->coreNotAnswering(), s.silent) << timers.now().count();
        EXPECT_EQ(ids(*page->model()), QStringList{"a"}) << "the list keeps its last content";
    }
    EXPECT_EQ(notes, 2); // on when the first fetch failed, off when one succeeded
}

TEST_F(ConnectionsFixture, PollUpdatesOnlyChangedRows)
{
    core->script = {
        QList{conn("a", "a.test", {"P"}, 1), conn("b", "b.test", {"P"}, 1), conn("c", "c.test", {"P"}, 1)},
        QList{conn("a", "a.test", {"P"}, 1), conn("b", "b.test", {"P"}, 2048), conn("c", "c.test", {"P"}, 1)},
        QList{conn("a", "a.test", {"P"}, 1), conn("c", "c.test", {"P"}, 1), conn("d", "d.test", {"P"}, 1)},
    };
    page->start();
    ModelSignalRecorder recorder(*page->model());
    timers.advance(1s);
    EXPECT_EQ(recorder.log, QStringList{"chg 1-1 traffic"});
    recorder.log.clear();
    timers.advance(1s);
    EXPECT_EQ(recorder.log, (QStringList{"rem 1-1", "ins 2-2"}));
    EXPECT_EQ(ids(*page->model()), (QStringList{"a", "c", "d"}));
}

TEST_F(ConnectionsFixture, KeywordsAndQueryFilterTheRows)
{
    core->script = {QList{conn("a", "alpha.test", {"HK", "Auto"}), conn("b", "beta.test", {"JP", "Auto"}),
                          conn("c", "gamma.test", {"HK"})}};
    page->start();
    struct Case { QStringList keywords; const char *query; QStringList shown; };
    const Case cases[] = {
        {{}, "", {"a", "b", "c"}},
        {{"HK"}, "", {"a", "c"}},
        {{"HK", "Auto"}, "", {"a"}},
        {{"HK", "JP"}, "", {}},
        {{}, "BETA", {"b"}},
        {{}, " beta", {"b"}},      // trimmed for the host
        {{}, " 10.0", {}},         // never trimmed for the destination IP
        {{"Auto"}, "gamma", {}},
    };
    for (const Case &c : cases) {
        page->setKeywords(c.keywords);
        page->setQuery(QString::fromLatin1(c.query));
        EXPECT_EQ(ids(*page->model()), c.shown) << c.keywords.join(u',').toStdString() << " / " << c.query;
    }
}

TEST_F(ConnectionsFixture, AddKeywordOnlyOnce)
{
    page->addKeyword(QStringLiteral("HK"));
    page->addKeyword(QStringLiteral("HK"));
    page->addKeyword(QString());
    EXPECT_EQ(page->keywords(), QStringList{"HK"});
}

TEST_F(ConnectionsFixture, ClosingRefreshesAtOnce)
{
    core->script = {QList{conn("a", "a.test", {}), conn("b", "b.test", {})}};
    page->start();
    page->closeConnection(QStringLiteral("a"));
    EXPECT_EQ(core->closed, QStringList{"a"});
    EXPECT_EQ(ids(*page->model()), QStringList{"b"});
    page->closeAll();
    EXPECT_EQ(core->closeAlls, 1);
    EXPECT_EQ(ids(*page->model()), QStringList{});
}

TEST_F(ConnectionsFixture, ClosedPageSchedulesNothing)
{
    core->script = {QList<TrackerInfo>{}};
    page->start();
    EXPECT_EQ(timers.pending(), 1u);
    page.reset();
    EXPECT_EQ(timers.pending(), 0u);
    timers.advance(10s);
    EXPECT_EQ(core->fetches, 1);
}
