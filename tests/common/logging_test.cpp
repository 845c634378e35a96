#include "common/common_print.h"
#include "common/ids/fixed_list.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using quorvel::common::CommonPrint;
using quorvel::common::FixedList;
using quorvel::models::LogLevel;

TEST(CommonPrint, SinkOnlyAfterAttach)
{
    auto &printer = quorvel::common::commonPrint();
    EXPECT_EQ(&printer, &CommonPrint::instance());
    printer.detach();
    std::vector<std::pair<LogLevel, QString>> lines;
    printer.log("before");
    printer.attach([&](LogLevel level, const QString &line) { lines.emplace_back(level, line); });
    printer.log("x");
    printer.log("bad", LogLevel::error);
    printer.detach();
    printer.log("after");
    const std::vector<std::pair<LogLevel, QString>> expected{{LogLevel::info, "[APP] x"},
                                                             {LogLevel::error, "[APP] bad"}};
    EXPECT_EQ(lines, expected);
}

struct FixedCase
{
    qint64 max;
    QList<QString> initial;
    QList<QString> added;
    QList<QString> expected;
};

class FixedListCases : public ::testing::TestWithParam<FixedCase>
{
};

TEST_P(FixedListCases, KeepsNewest)
{
    const auto &c = GetParam();
    FixedList<QString> list(c.max, c.initial);
    for (const auto &item : c.added)
        list.add(item);
    EXPECT_EQ(list.list(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FixedListCases,
    ::testing::Values(FixedCase{0, {"a", "b", "c"}, {"d"}, {"a", "b", "c", "d"}},
                      FixedCase{3, {"a", "b", "c", "d", "e"}, {}, {"c", "d", "e"}},
                      FixedCase{3, {}, {"a", "b", "c", "d"}, {"b", "c", "d"}},
                      FixedCase{5, {"a", "b"}, {}, {"a", "b"}},
                      FixedCase{1, {}, {"a", "b"}, {"b"}}));

TEST(FixedList, SnapshotsCopiesAndClear)
{
    FixedList<QString> list(2);
    list.add("a");
    const auto snapshot = list.list();
    list.add("b");
    EXPECT_EQ(snapshot, QList<QString>{"a"});

    auto copy = list.copyWith();
    copy.add("c");
    EXPECT_EQ(list.list(), (QList<QString>{"a", "b"}));
    EXPECT_EQ(copy.list(), (QList<QString>{"b", "c"}));
    EXPECT_FALSE(copy.isSameAs(list));

    list.clear();
    for (const char *item : {"a", "b", "c"})
        list.add(item);
    EXPECT_EQ(list.list(), (QList<QString>{"b", "c"}));
    EXPECT_EQ(list.maxLength(), 2);
    EXPECT_EQ(list[0], "b");
    EXPECT_THROW((void)list[2], std::out_of_range);
}

TEST(FixedList, TruncateLeavesShortListAlone)
{
    QList<int> items{1, 2, 3};
    quorvel::common::truncateList(items, 10);
    EXPECT_EQ(items, (QList<int>{1, 2, 3}));
    quorvel::common::truncateList(items, 0);
    EXPECT_EQ(items.size(), 3);
}

// The sink of the in-app log list may be reached from any thread; the adapter hands
// each line to the UI thread's event loop, in order, and drops lines once the list's
// owner is gone.
TEST(CommonPrint, PostedSinkDeliversOnTheContextThreadInOrder)
{
    auto &printer = quorvel::common::commonPrint();
    auto context = std::make_unique<QObject>();
    std::vector<QString> lines;
    std::vector<bool> onContextThread;
    printer.attach(quorvel::common::postedTo(context.get(), [&](LogLevel, const QString &line) {
        lines.push_back(line);
        onContextThread.push_back(QThread::currentThread() == context->thread());
    }));
    printer.log("ui first");
    std::thread worker([&printer] {
        printer.log("from worker 1");
        printer.log("from worker 2");
    });
    worker.join();
    // Nothing runs on the logging thread's stack.
    EXPECT_TRUE(lines.empty());
    QCoreApplication::sendPostedEvents();
    const std::vector<QString> expected{"[APP] ui first", "[APP] from worker 1", "[APP] from worker 2"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(onContextThread, std::vector<bool>(3, true));

    printer.log("queued before the owner goes");
    context.reset();
    printer.log("after the owner is gone");
    QCoreApplication::sendPostedEvents();
    printer.detach();
    EXPECT_EQ(lines, expected);
}

// The debug output's rate limit, on a hand-moved clock: a burst prints at once
// up to the capacity, the rest waits for the pause and keeps its order.
TEST(ThrottledPrinter, BurstThenPauseKeepsOrderAndLosesNothing)
{
    using namespace std::chrono_literals;
    using quorvel::common::ThrottledPrinter;
    auto now = std::chrono::steady_clock::time_point{} + 10s;
    QStringList out;
    ThrottledPrinter printer([&](const QString &line) { out.append(line); }, [&] { return now; },
                             /*startDrainer=*/false, /*capacity=*/10, /*pause=*/1000ms);

    printer.print("aaaa"); // 5 with its line end
    printer.print("bbbb"); // 10: the burst is full
    printer.print("cccc");
    printer.print("dddd");
    EXPECT_EQ(out, (QStringList{"aaaa", "bbbb"}));
    EXPECT_EQ(printer.waiting(), 2u);

    now += 999ms;
    EXPECT_EQ(printer.drain(), 1ms);
    EXPECT_EQ(out.size(), 2);

    now += 1ms;
    EXPECT_EQ(printer.drain(), 0ms);
    EXPECT_EQ(out, (QStringList{"aaaa", "bbbb", "cccc", "dddd"}));

    // A line longer than the whole capacity still prints, alone in its burst.
    now += 1000ms;
    const QString longLine(50, QLatin1Char('x'));
    printer.print(longLine);
    printer.print("after");
    EXPECT_EQ(out.last(), longLine);
    EXPECT_EQ(printer.waiting(), 1u);

    // Exit prints what waits, whatever the limit says.
    printer.flush();
    EXPECT_EQ(out.last(), "after");
    EXPECT_EQ(printer.waiting(), 0u);
}

TEST(ThrottledPrinter, DrainerThreadPrintsWaitingLinesAfterThePause)
{
    using namespace std::chrono_literals;
    using quorvel::common::ThrottledPrinter;
    std::mutex mutex;
    QStringList out;
    {
        ThrottledPrinter printer(
            [&](const QString &line) {
                const std::lock_guard lock(mutex);
                out.append(line);
            },
            [] { return std::chrono::steady_clock::now(); }, /*startDrainer=*/true, /*capacity=*/4,
            /*pause=*/20ms);
        for (int i = 0; i < 5; ++i)
            printer.print(QString::number(i) + "xx");
        // The drainer thread, not a later print, releases the waiting lines.
        for (int spin = 0; spin < 500 && printer.waiting() > 0; ++spin)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(printer.waiting(), 0u);
    }
    EXPECT_EQ(out, (QStringList{"0xx", "1xx", "2xx", "3xx", "4xx"}));
}
