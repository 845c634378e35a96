// The requests and logs pages' flow on a real container and a hand-driven clock:
// the first read shown at once, bursts folded into one refresh per throttle
// window, rows newest first in keyed models (checked under
// QAbstractItemModelTester), the filters, the log numbering that keys the
// log rows, a page closed while a window is open, and the log export through
// the save dialog.
#include "actions/uiservices.h"
#include "fake_timer_source.h"
#include "fake_ui_services.h"
#include "model_signal_recorder.h"
#include "providers/runtime_providers.h"
#include "views/monitoring/run_time_views_state.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using quorvel::common::FixedList;
using quorvel::common::Throttler;
using quorvel::models::Log;
using quorvel::models::LogLevel;
using quorvel::models::TrackerInfo;
using quorvel::monitoring::filterLogRows;
using quorvel::monitoring::LogNumbering;
using quorvel::monitoring::LogRow;
using quorvel::monitoring::LogsViewState;
using quorvel::monitoring::RequestsViewState;
using quorvel::testing::FakeTimerSource;
using quorvel::testing::ModelSignalRecorder;
namespace pr = quorvel::providers;
namespace st = quorvel::state;

namespace {

Log entry(const char *payload, LogLevel level = LogLevel::info)
{
    return Log{level, QString::fromUtf8(payload), QStringLiteral("2026-03-04 05:06:07")};
}

QList<Log> entries(std::initializer_list<const char *> payloads)
{
    QList<Log> out;
    for (const char *p : payloads) {
        out.append(entry(p));
    }
    return out;
}

QList<quint64> numbersOf(const QList<LogRow> &rows)
{
    QList<quint64> out;
    for (const auto &r : rows) {
        out.append(r.number);
    }
    return out;
}

TrackerInfo request(const char *id, QStringList chains, const char *process = "curl")
{
    TrackerInfo info;
    info.id = QString::fromLatin1(id);
    info.metadata.network = QStringLiteral("tcp");
    info.metadata.host = QStringLiteral("%1.test").arg(QString::fromLatin1(id));
    info.metadata.destinationPort = QStringLiteral("443");
    info.metadata.process = QString::fromLatin1(process);
    info.chains = std::move(chains);
    return info;
}

QStringList column(const QAbstractItemModel &model, const char *role)
{
    const int r = model.roleNames().key(role);
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        out << model.index(row, 0).data(r).toString();
    }
    return out;
}

class RunTimeViews : public ::testing::Test
{
protected:
    FakeTimerSource timers;
    Throttler throttler{timers};
    st::Container container{{pr::logsProvider.overrideWithValue(FixedList<Log>(5)),
                             pr::requestsProvider.overrideWithValue(FixedList<TrackerInfo>(100))}};

    void addLog(const char *payload, LogLevel level = LogLevel::info)
    {
        container.notifier(pr::logsProvider)->add(entry(payload, level));
    }
    void addRequest(const TrackerInfo &info) { container.notifier(pr::requestsProvider)->addRequest(info); }
};

} // namespace

TEST(LogNumberingTable, EntriesKeepTheirNumbersAcrossSnapshots)
{
    struct Step { QList<Log> snapshot; QList<quint64> numbers; };
    // A bounded log of three: appends, drops from the front, repeated texts, and
    // a cleared log that starts afresh.
    const Step steps[] = {
        {entries({}), {}},
        {entries({"a"}), {1}},
        {entries({"a", "b", "c"}), {1, 2, 3}},
        {entries({"b", "c", "d"}), {2, 3, 4}},
        {entries({"d", "e", "f"}), {4, 5, 6}},
        {entries({"d", "e", "f"}), {4, 5, 6}},
        {entries({"e", "f", "f"}), {5, 6, 7}},
        {entries({"f", "f", "f"}), {6, 7, 8}},
        {entries({"x"}), {9}},
        {entries({}), {}},
        {entries({"x"}), {10}},
    };
    LogNumbering numbering;
    int at = 0;
    for (const Step &s : steps) {
        const QList<LogRow> rows = numbering.number(s.snapshot);
        EXPECT_EQ(numbersOf(rows), s.numbers) << "step " << at;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].log, s.snapshot[i]);
        }
        ++at;
    }
}

TEST(LogFilterTable, KeywordsAreLevelsAndTheQueryIsNotTrimmed)
{
    const QList<LogRow> rows{
        {1, entry("Connected")},
        {2, entry("parse ERRor in rule", LogLevel::warning)},
        {3, entry("core stopped", LogLevel::error)},
        {4, entry(" lead", LogLevel::debug)},
    };
    struct Case { QStringList keywords; const char *query; QList<quint64> shown; };
    const Case cases[] = {
        {{}, "", {1, 2, 3, 4}},
        {{}, "ERR", {2, 3}},       // payload in any case, and every error entry by its level's name
        {{"error"}, "", {3}},
        {{"error", "info"}, "", {}}, // two levels hide everything
        {{"error", "error"}, "", {3}},
        {{}, "warn", {2}},
        {{}, " lead", {4}},          // not trimmed
        {{}, " connected", {}},
        {{"info"}, "conn", {1}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(numbersOf(filterLogRows(rows, c.keywords, QString::fromUtf8(c.query))), c.shown)
            << c.keywords.join(u',').toStdString() << " / " << c.query;
    }
}

TEST_F(RunTimeViews, LogsFirstReadShowsAtOnceAndABurstIsOneRefreshAtTheWindowsEnd)
{
    addLog("one");
    addLog("two");
    LogsViewState page(throttler);
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    page.attach(&container);
    EXPECT_EQ(column(*page.model(), "payload"), (QStringList{"two", "one"})) << "newest first";
    EXPECT_EQ(page.refreshes(), 1);

    ModelSignalRecorder recorder(*page.model());
    addLog("three");
    addLog("four");
    timers.advance(299ms);
    EXPECT_TRUE(recorder.log.isEmpty()) << "nothing before the window closes";
    addLog("five");
    timers.advance(1ms);
    EXPECT_EQ(recorder.log, (QStringList{"ins 0-2"})) << "one refresh brings the whole burst";
    EXPECT_EQ(column(*page.model(), "payload"), (QStringList{"five", "four", "three", "two", "one"}));
    EXPECT_EQ(page.refreshes(), 2);

    // The log is bounded at five: the oldest goes as one row at the bottom.
    recorder.log.clear();
    addLog("six");
    timers.advance(300ms);
    EXPECT_EQ(recorder.log, (QStringList{"rem 4-4", "ins 0-0"}));
    timers.advance(1000ms);
    EXPECT_EQ(page.refreshes(), 3) << "no refresh without a change";
}

TEST_F(RunTimeViews, LogsFilterByLevelChipAndQuery)
{
    addLog("alpha");
    addLog("broken pipe", LogLevel::error);
    addLog("beta", LogLevel::warning);
    LogsViewState page(throttler);
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    page.attach(&container);

    page.addKeyword(QStringLiteral("error"));
    page.addKeyword(QStringLiteral("error"));
    EXPECT_EQ(page.keywords(), QStringList{QStringLiteral("error")});
    EXPECT_EQ(column(*page.model(), "payload"), QStringList{QStringLiteral("broken pipe")});
    EXPECT_EQ(column(*page.model(), "colorRole"), QStringList{QStringLiteral("error")});
    page.addKeyword(QStringLiteral("info"));
    EXPECT_EQ(page.model()->rowCount(), 0);
    page.setKeywords({});
    page.setQuery(QStringLiteral("BE"));
    EXPECT_EQ(column(*page.model(), "payload"), QStringList{QStringLiteral("beta")});
    page.setQuery(QString());
    EXPECT_EQ(page.model()->rowCount(), 3);
}

TEST_F(RunTimeViews, RequestsFollowTheProviderNewestFirstWithChainKeywords)
{
    addRequest(request("a", {"HK", "Auto"}));
    RequestsViewState page(throttler);
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    page.attach(&container);
    addRequest(request("b", {"JP"}));
    addRequest(request("c", {"HK"}, "wget"));
    timers.advance(300ms);
    EXPECT_EQ(column(*page.model(), "connectionId"), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(page.refreshes(), 2);

    page.addKeyword(QStringLiteral("HK"));
    EXPECT_EQ(column(*page.model(), "connectionId"), (QStringList{"c", "a"}));
    page.addKeyword(QStringLiteral("curl")); // a process name counts as a keyword too
    EXPECT_EQ(column(*page.model(), "connectionId"), (QStringList{"a"}));
    page.setKeywords({});
    page.setQuery(QStringLiteral(" b.test"));
    EXPECT_EQ(column(*page.model(), "connectionId"), (QStringList{"b"})) << "trimmed for the host";

    const QVariantMap detail = page.model()->detailOf(QStringLiteral("b"));
    EXPECT_EQ(detail.value(QStringLiteral("chains")).toStringList(), QStringList{QStringLiteral("JP")});
    EXPECT_FALSE(detail.value(QStringLiteral("lines")).toList().isEmpty());
    EXPECT_TRUE(page.model()->detailOf(QStringLiteral("zz")).isEmpty());
}

TEST_F(RunTimeViews, AutoFollowSwitchAndAPageClosedWithAnOpenWindow)
{
    auto page = std::make_unique<RequestsViewState>(throttler);
    page->attach(&container);
    EXPECT_TRUE(page->autoScrollToEnd());
    int heard = 0;
    QObject::connect(page.get(), &RequestsViewState::autoScrollToEndChanged, [&heard] { ++heard; });
    page->setAutoScrollToEnd(false);
    page->setAutoScrollToEnd(false);
    EXPECT_FALSE(page->autoScrollToEnd());
    EXPECT_EQ(heard, 1);

    addRequest(request("a", {}));
    page.reset();
    timers.advance(300ms); // the window's refresh finds the page gone
    addRequest(request("b", {}));
    timers.advance(300ms);
    SUCCEED();
}

TEST(LogsExport, SavesTheWholeLogRedactedOrNothingWhenCancelled)
{
    auto ui = std::make_shared<quorvel::actions::testing::FakeUiServices>();
    ui->messageAnswers = {true};
    st::Container container{{pr::logsProvider.overrideWithValue(FixedList<Log>(5)),
                             pr::requestsProvider.overrideWithValue(FixedList<TrackerInfo>(5)),
                             quorvel::actions::uiServicesProvider.overrideWithValue(
                                 std::shared_ptr<quorvel::actions::UiServices>(ui))}};
    FakeTimerSource timers;
    Throttler throttler{timers};
    LogsViewState page(throttler);
    page.attach(&container);

    struct Offer { QString name; QByteArray bytes; };
    QList<Offer> offers;
    std::optional<QString> answer;
    bool fail = false;
    quorvel::monitoring::installLogSaver([&](QString name, QByteArray bytes) -> QCoro::Task<std::optional<QString>> {
        offers.append(Offer{name, bytes});
        if (fail) {
            throw std::runtime_error("disk full");
        }
        co_return answer;
    });
    struct Case { const char *what; std::optional<QString> answer; bool fail; bool saved; int messages; int toasts; };
    const Case cases[] = {
        {"empty log, cancelled", std::nullopt, false, false, 0, 0},
        {"saved", QStringLiteral("/tmp/x.log"), false, true, 1, 0},
        {"failed", std::nullopt, true, false, 1, 1},
    };
    for (const Case &c : cases) {
        answer = c.answer;
        fail = c.fail;
        if (QString::fromUtf8(c.what) == QLatin1String("saved")) {
            container.notifier(pr::logsProvider)->add(entry("dial 203.0.113.7:443 via https://example.test/path?q=1"));
            container.notifier(pr::logsProvider)->add(entry("second", LogLevel::error));
            page.setQuery(QStringLiteral("second")); // the filter does not narrow the export
        }
        EXPECT_EQ(QCoro::waitFor(page.exportAll()), c.saved) << c.what;
        EXPECT_EQ(ui->messages.size(), c.messages) << c.what;
        EXPECT_EQ(ui->notifiers.size(), c.toasts) << c.what;
    }
    ASSERT_EQ(offers.size(), 3);
    EXPECT_TRUE(offers[0].bytes.isEmpty()) << "an empty log offers an empty file";
    EXPECT_TRUE(offers[0].name.startsWith(QStringLiteral("Quorvel_")));
    EXPECT_TRUE(offers[0].name.endsWith(QStringLiteral(".log")));
    const QString text = QString::fromUtf8(offers[1].bytes);
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << "both entries, one line each";
    EXPECT_FALSE(text.contains(QStringLiteral("/path?q=1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("second")));
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Export Success"));
    EXPECT_EQ(ui->notifiers[0], QStringLiteral("disk full"));
    quorvel::monitoring::installLogSaver(nullptr);
}
