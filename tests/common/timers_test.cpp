#include "common/debouncer.h"
#include "fake_timer_source.h"
#include "common/wait_for_task.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <vector>

using namespace std::chrono_literals;
using quorvel::common::Debouncer;
using quorvel::testing::FakeTimerSource;
using quorvel::common::Throttler;
using quorvel::models::FunctionTag;

namespace {

struct Recorder
{
    FakeTimerSource &timers;
    std::vector<std::pair<QString, qint64>> runs;
    std::function<void()> make(const QString &name)
    {
        return [this, name] { runs.emplace_back(name, timers.now().count()); };
    }
};

} // namespace

TEST(Debouncer, OnlyLastCallOfBurstRunsAfterItsWindow)
{
    FakeTimerSource timers;
    Debouncer debouncer(timers);
    Recorder rec{timers, {}};
    debouncer.call(FunctionTag::savePreferences, rec.make("first"));
    timers.advance(100ms);
    debouncer.call(FunctionTag::savePreferences, rec.make("second"));
    timers.advance(100ms);
    debouncer.call(FunctionTag::savePreferences, rec.make("third"));
    timers.advance(599ms);
    EXPECT_TRUE(rec.runs.empty());
    timers.advance(1000ms);
    ASSERT_EQ(rec.runs.size(), 1u);
    EXPECT_EQ(rec.runs[0], std::make_pair(QString("third"), qint64(800)));
    EXPECT_FALSE(debouncer.isPending(FunctionTag::savePreferences));
}

TEST(Debouncer, TagsAreIndependentAndTextTagsDifferFromSharedTags)
{
    FakeTimerSource timers;
    Debouncer debouncer(timers);
    Recorder rec{timers, {}};
    debouncer.call(FunctionTag::checkIp, rec.make("ip"), 300ms);
    debouncer.call(QStringLiteral("checkIp"), rec.make("text"), 450ms);
    debouncer.call(FunctionTag::updateConfig, rec.make("config"));
    timers.advance(2s);
    const std::vector<std::pair<QString, qint64>> expected{{"ip", 300}, {"text", 450}, {"config", 600}};
    EXPECT_EQ(rec.runs, expected);
}

TEST(Debouncer, ActionMayDebounceItsOwnTagAgain)
{
    FakeTimerSource timers;
    Debouncer debouncer(timers);
    int runs = 0;
    std::function<void()> action = [&] {
        if (++runs < 3)
            debouncer.call(FunctionTag::applyProfile, action);
    };
    debouncer.call(FunctionTag::applyProfile, action);
    timers.advance(1199ms);
    EXPECT_EQ(runs, 1);
    timers.advance(1ms);
    EXPECT_EQ(runs, 2);
    timers.advance(10s);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(timers.pending(), 0u);
}

TEST(Throttler, TrailingWindow)
{
    FakeTimerSource timers;
    Throttler throttler(timers);
    Recorder rec{timers, {}};
    EXPECT_FALSE(throttler.call(FunctionTag::logs, rec.make("a")));
    timers.advance(100ms);
    EXPECT_TRUE(throttler.call(FunctionTag::logs, rec.make("b")));
    timers.advance(500ms);
    const std::vector<std::pair<QString, qint64>> afterFirst{{"a", 600}};
    EXPECT_EQ(rec.runs, afterFirst);
    timers.advance(100ms);
    EXPECT_FALSE(throttler.call(FunctionTag::logs, rec.make("c")));
    timers.advance(600ms);
    const std::vector<std::pair<QString, qint64>> all{{"a", 600}, {"c", 1300}};
    EXPECT_EQ(rec.runs, all);
}

TEST(Throttler, LeadingWindowRunsDuringCall)
{
    FakeTimerSource timers;
    Throttler throttler(timers);
    Recorder rec{timers, {}};
    EXPECT_FALSE(throttler.call(FunctionTag::requests, rec.make("a"), 300ms, true));
    ASSERT_EQ(rec.runs.size(), 1u);
    timers.advance(299ms);
    EXPECT_TRUE(throttler.call(FunctionTag::requests, rec.make("b"), 300ms, true));
    timers.advance(1ms);
    EXPECT_FALSE(throttler.call(FunctionTag::requests, rec.make("c"), 300ms, true));
    const std::vector<std::pair<QString, qint64>> all{{"a", 0}, {"c", 300}};
    EXPECT_EQ(rec.runs, all);
}

TEST(Throttler, CancelEndsRenderPauseOnly)
{
    FakeTimerSource timers;
    Throttler throttler(timers);
    Recorder rec{timers, {}};
    EXPECT_FALSE(throttler.call(FunctionTag::renderPause, rec.make("pause"), 5s));
    EXPECT_FALSE(throttler.call(FunctionTag::logs, rec.make("logs")));
    throttler.cancel();
    EXPECT_TRUE(throttler.call(FunctionTag::logs, rec.make("dropped")));
    EXPECT_FALSE(throttler.call(FunctionTag::renderPause, rec.make("again"), 5s));
    timers.advance(10s);
    const std::vector<std::pair<QString, qint64>> all{{"logs", 600}, {"again", 5000}};
    EXPECT_EQ(rec.runs, all);
}

struct RetryCase
{
    int maxAttempts;
    bool testWantsMore;
    int expectedRuns;
    int expectedResult;
};

class Retry : public ::testing::TestWithParam<RetryCase>
{
};

TEST_P(Retry, AttemptsAndWaits)
{
    const auto c = GetParam();
    FakeTimerSource timers;
    int runs = 0;
    auto task = quorvel::common::retry<int>(
        [&]() -> QCoro::Task<int> { co_return ++runs; },
        [&](const int &) { return c.testWantsMore; }, timers, 200ms, c.maxAttempts);
    // The first attempt runs at once; every further one only after a full delay.
    EXPECT_EQ(runs, 1);
    for (int i = 1; i < c.expectedRuns; ++i) {
        timers.advance(199ms);
        EXPECT_EQ(runs, i);
        timers.advance(1ms);
        EXPECT_EQ(runs, i + 1);
    }
    EXPECT_EQ(timers.pending(), 0u);
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(quorvel::common::waitForTask(std::move(task)), c.expectedResult);
}

INSTANTIATE_TEST_SUITE_P(Table, Retry,
    ::testing::Values(RetryCase{3, true, 3, 3}, RetryCase{3, false, 1, 1}, RetryCase{1, true, 1, 1},
                      RetryCase{5, true, 5, 5}));

TEST(RetryErrors, NoAttemptsFailsWithoutRunning)
{
    FakeTimerSource timers;
    int runs = 0;
    auto task = quorvel::common::retry<int>(
        [&]() -> QCoro::Task<int> { co_return ++runs; }, [](const int &) { return true; }, timers, 200ms, 0);
    EXPECT_EQ(runs, 0);
    try {
        (void)quorvel::common::waitForTask(std::move(task));
        FAIL() << "expected an error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "retry error");
    }
}

TEST(RetryErrors, TaskErrorIsNotRetried)
{
    FakeTimerSource timers;
    int runs = 0;
    auto task = quorvel::common::retry<int>(
        [&]() -> QCoro::Task<int> {
            ++runs;
            throw std::logic_error("broken");
            co_return 0;
        },
        [](const int &) { return true; }, timers, 200ms, 3);
    EXPECT_THROW((void)quorvel::common::waitForTask(std::move(task)), std::logic_error);
    EXPECT_EQ(runs, 1);
}
