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
