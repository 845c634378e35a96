#include "common/completion.h"
#include "common/debouncer.h"
#include "common/wait_for_task.h"
#include "fake_timer_source.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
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

// ---- the one awaitable: Completion and its waits ----------------------------------

namespace {

using quorvel::common::Completion;
using quorvel::testing::runPostedWork;

struct WaitResult
{
    bool done = false;
    std::optional<int> value;
};

// Starts a coroutine that awaits `wait` and records what it yields.
template<typename Wait>
std::shared_ptr<WaitResult> startWaiting(Wait wait)
{
    auto result = std::make_shared<WaitResult>();
    auto body = [](Wait w, std::shared_ptr<WaitResult> out) -> QCoro::Task<> {
        out->value = co_await w;
        out->done = true;
    };
    { auto running = body(std::move(wait), result); }
    return result;
}

} // namespace

TEST(Completion, WaitersResumeFromTheEventLoopNeverInsideComplete)
{
    Completion<int> completion;
    auto first = startWaiting(completion.wait());
    auto second = startWaiting(completion.wait());
    std::vector<std::string> order;
    completion.onComplete([&] { order.push_back("callback"); });
    EXPECT_TRUE(completion.complete(7));
    EXPECT_FALSE(completion.complete(8));
    // Plain callbacks run inside complete(); coroutines only once the loop turns.
    EXPECT_EQ(order, std::vector<std::string>{"callback"});
    EXPECT_FALSE(first->done);
    EXPECT_FALSE(second->done);
    runPostedWork();
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(second->value, 7);
    // Waiting on a finished completion does not suspend.
    auto late = startWaiting(completion.wait());
    EXPECT_TRUE(late->done);
    EXPECT_EQ(late->value, 7);
}

TEST(Completion, WaitWhoseContextDiesCompletesWithoutAValue)
{
    for (const bool bounded : {false, true}) {
        FakeTimerSource timers;
        Completion<int> completion;
        auto context = std::make_unique<QObject>();
        auto waiting = bounded ? startWaiting(completion.wait(timers, 1000ms, context.get()))
                               : startWaiting(completion.wait(context.get()));
        context.reset();
        EXPECT_FALSE(waiting->done) << bounded;
        runPostedWork();
        ASSERT_TRUE(waiting->done) << bounded;
        EXPECT_FALSE(waiting->value.has_value()) << bounded;
        // The time-out that no longer matters was cancelled; a later completion reaches nobody.
        EXPECT_EQ(timers.pending(), 0u) << bounded;
        completion.complete(1);
        runPostedWork();
        EXPECT_FALSE(waiting->value.has_value()) << bounded;
    }
    // A context that is already gone: no suspension, no value.
    Completion<int> completion;
    auto context = std::make_unique<QObject>();
    QObject *dead = context.get();
    auto wait = completion.wait(dead);
    context.reset();
    auto waiting = startWaiting(std::move(wait));
    EXPECT_TRUE(waiting->done);
    EXPECT_FALSE(waiting->value.has_value());
}

TEST(Completion, TimeOutNeverEndsTheWaitEarly)
{
    struct Case
    {
        const char *name;
        std::optional<std::chrono::milliseconds> completeAt;
        std::optional<int> expected;
    };
    const std::vector<Case> cases{
        {"completion just before the time-out wins", 2999ms, 5},
        {"no completion: none exactly at the time-out", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        FakeTimerSource timers;
        Completion<int> completion;
        auto waiting = startWaiting(completion.wait(timers, 3000ms));
        if (c.completeAt) {
            timers.advance(*c.completeAt);
            completion.complete(5);
            runPostedWork();
            EXPECT_EQ(timers.pending(), 0u) << c.name;
        } else {
            timers.advance(2999ms);
            EXPECT_FALSE(waiting->done) << c.name;
            timers.advance(1ms);
        }
        ASSERT_TRUE(waiting->done) << c.name;
        EXPECT_EQ(waiting->value, c.expected) << c.name;
    }
}

// Resumptions run in the order their waits were settled, each after the code that
// settled it has returned, whatever the order the waits were started in.
TEST(Completion, ResumptionsKeepTheOrderOfTheirSettles)
{
    const std::vector<std::vector<int>> settleOrders{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const auto &settleOrder : settleOrders) {
        std::vector<Completion<int>> completions(3);
        std::vector<int> resumed;
        std::vector<QCoro::Task<>> running;
        for (int i = 0; i < 3; ++i) {
            running.push_back([](Completion<int> c, std::vector<int> &out) -> QCoro::Task<> {
                const auto value = co_await c.wait();
                out.push_back(value.value_or(-1));
            }(completions[static_cast<std::size_t>(i)], resumed));
        }
        for (const int i : settleOrder) {
            completions[static_cast<std::size_t>(i)].complete(i);
            EXPECT_TRUE(resumed.empty());
        }
        runPostedWork();
        EXPECT_EQ(resumed, settleOrder);
    }
}

// A resumed coroutine that settles the next wait does not run it on its own stack;
// the real loop (not only posted work) resumes the chain.
TEST(Completion, AChainOfWaitsResumesOneAfterAnotherFromTheLoop)
{
    Completion<int> first;
    Completion<int> second;
    std::vector<std::string> steps;
    auto waitingSecond = [](Completion<int> c, std::vector<std::string> &out) -> QCoro::Task<> {
        (void)co_await c.wait();
        out.push_back("second resumed");
    }(second, steps);
    auto waitingFirst = [](Completion<int> c, Completion<int> next, std::vector<std::string> &out) -> QCoro::Task<> {
        (void)co_await c.wait();
        out.push_back("first resumed");
        next.complete(2);
        out.push_back("first settled the second");
    }(first, second, steps);
    first.complete(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.size() == 3; }, 10000));
    EXPECT_EQ(steps, (std::vector<std::string>{"first resumed", "first settled the second", "second resumed"}));
}

// An owner that cancels its waits in its destructor: the waiter resumes without a
// value once the destructor is over, never inside it.
TEST(Completion, WaitOnAnOwnerThatGoesResumesAfterItsDestructor)
{
    struct Owner
    {
        Completion<int> pending;
        bool &gone;
        ~Owner()
        {
            pending.cancel();
            gone = true;
        }
    };
    bool gone = false;
    // Made in place: a copy would share the completion and cancel it when it goes.
    std::unique_ptr<Owner> owner(new Owner{{}, gone});
    bool goneWhenResumed = false;
    bool resumed = false;
    auto waiting = [](Completion<int> c, bool &goneFlag, bool &sawGone, bool &done) -> QCoro::Task<> {
        const auto value = co_await c.wait();
        sawGone = goneFlag && !value;
        done = true;
    }(owner->pending, gone, goneWhenResumed, resumed);
    owner.reset();
    EXPECT_FALSE(resumed);
    runPostedWork();
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(goneWhenResumed);
}

// A completion settled on another thread resumes its waiter on the waiting thread.
TEST(Completion, SettleOnAnotherThreadResumesOnTheWaitingThread)
{
    Completion<int> completion;
    QThread *resumedOn = nullptr;
    std::optional<int> value;
    auto waiting = [](Completion<int> c, QThread *&on, std::optional<int> &out) -> QCoro::Task<> {
        out = co_await c.wait();
        on = QThread::currentThread();
    }(completion, resumedOn, value);
    std::thread other([completion]() mutable { completion.complete(42); });
    other.join();
    EXPECT_EQ(resumedOn, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return resumedOn != nullptr; }, 10000));
    EXPECT_EQ(resumedOn, QThread::currentThread());
    EXPECT_EQ(value, 42);
}

// A resumption that turns a loop of its own (a dialog, a blocking wait) still sees
// the waits settled with it or inside that loop resume.
TEST(Completion, ResumptionTurningItsOwnLoopLetsTheOthersRun)
{
    Completion<int> outer;
    Completion<int> sameBatch;
    Completion<int> insideLoop;
    bool sameBatchResumed = false;
    bool insideLoopResumed = false;
    bool loopEnded = false;
    auto other = [](Completion<int> c, bool &flag) -> QCoro::Task<> {
        (void)co_await c.wait();
        flag = true;
    }(sameBatch, sameBatchResumed);
    auto nested = [](Completion<int> c, bool &flag) -> QCoro::Task<> {
        (void)co_await c.wait();
        flag = true;
    }(insideLoop, insideLoopResumed);
    auto looping = [](Completion<int> c, Completion<int> settleInside, bool &a, bool &b, bool &ended) -> QCoro::Task<> {
        (void)co_await c.wait();
        settleInside.complete(3);
        ended = QTest::qWaitFor([&] { return a && b; }, 10000);
    }(outer, insideLoop, sameBatchResumed, insideLoopResumed, loopEnded);
    outer.complete(1);
    sameBatch.complete(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loopEnded; }, 10000));
}

// A socket that stays readable (a peer flooding the loop) must not hold resumptions
// back: under Qt's GLib dispatcher a timer that has fired may run at idle priority,
// after every ready socket. The socket is read a byte per event, so it stays readable
// until long after the chain could have ended; a chain that waited behind it ends
// only once it is empty.
TEST(Completion, ResumptionsKeepPaceWithASocketThatStaysReadable)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const auto closeBoth = qScopeGuard([&] {
        ::close(fds[0]);
        ::close(fds[1]);
    });
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const std::vector<char> bytes(32 * 1024, 'x');
    const ssize_t written = ::write(fds[1], bytes.data(), bytes.size());
    ASSERT_GT(written, 4096);
    qsizetype left = written;
    QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (::read(fds[0], &byte, 1) == 1)
            --left;
        if (left == 0)
            notifier.setEnabled(false);
    });
    constexpr int kTurns = 100;
    auto pass = [](Completion<int> *mine, Completion<int> *theirs) -> QCoro::Task<> {
        for (int i = 0; i < kTurns; ++i) {
            (void)co_await mine->wait();
            *mine = Completion<int>();
            theirs->complete(i);
        }
    };
    Completion<int> a;
    Completion<int> b;
    QEventLoop loop;
    qsizetype leftWhenDone = -1;
    auto first = pass(&a, &b);
    auto second = [](QCoro::Task<> turns, const qsizetype &socketLeft, qsizetype &record, QEventLoop &waiting) -> QCoro::Task<> {
        co_await turns;
        record = socketLeft;
        waiting.quit();
    }(pass(&b, &a), left, leftWhenDone, loop);
    a.complete(-1);
    // The loop a running program turns (not processEvents, which Qt serves at
    // normal priority anyway).
    loop.exec();
    EXPECT_GT(leftWhenDone, 0) << "the resumptions waited until the socket was drained";
    EXPECT_LT(leftWhenDone, written) << "the socket was not served meanwhile";
}

// Under Qt's GLib dispatcher the resumptions are a GLib source of their own: a wait
// settled costs no Qt timer, on the UI thread and on a worker thread alike, and
// without GLib a zero-time timer serves them.
TEST(ResumeSource, ServesEveryThreadOfAGlibDispatcherWithoutAQtTimer)
{
    using quorvel::common::detail::ResumeQueue;
    const auto servedHere = [] {
        auto *dispatcher = QAbstractEventDispatcher::instance();
        return std::string(dispatcher && dispatcher->inherits("QEventDispatcherGlib") ? "glib" : "timer");
    };
    EXPECT_EQ(ResumeQueue::current()->servedBy(), servedHere());
    if (servedHere() == "glib") {
        Completion<int> completion;
        auto waiting = startWaiting(completion.wait());
        completion.complete(1);
        EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(ResumeQueue::current().get()).isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return waiting->done; }, 10000));
    }
    // A worker thread with a loop of its own: the same source in its own context,
    // the waits resumed there in the order they were settled.
    QThread worker;
    QObject onWorker;
    onWorker.moveToThread(&worker);
    worker.start();
    std::string workerServedBy;
    std::string workerExpected;
    std::vector<int> resumed;
    std::vector<QThread *> resumedOn;
    std::atomic<int> left{3};
    QMetaObject::invokeMethod(
        &onWorker,
        [&] {
            workerServedBy = ResumeQueue::current()->servedBy();
            workerExpected = servedHere();
            auto completions = std::make_shared<std::vector<Completion<int>>>(3);
            for (int i = 0; i < 3; ++i) {
                [](Completion<int> c, std::vector<int> &out, std::vector<QThread *> &on, std::atomic<int> &count) -> QCoro::Task<> {
                    out.push_back((co_await c.wait()).value_or(-1));
                    on.push_back(QThread::currentThread());
                    --count;
                }((*completions)[static_cast<std::size_t>(i)], resumed, resumedOn, left);
            }
            for (const int i : {2, 0, 1})
                (*completions)[static_cast<std::size_t>(i)].complete(i);
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return left.load() == 0; }, 10000));
    worker.quit();
    worker.wait();
    EXPECT_EQ(workerServedBy, workerExpected);
    EXPECT_EQ(resumed, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(resumedOn, (std::vector<QThread *>(3, &worker)));
}

// A resumption that turns a loop of its own, as a modal dialog does: Qt's nested
// loop, or a native dialog's loop that turns the GLib context without Qt (no
// aboutToBlock there). Waits settled inside it resume inside it, in the order they
// were settled, and each only after the code that settled it has returned.
TEST(ResumeSource, WaitsSettledInsideANestedLoopResumeThereInOrder)
{
    const bool glib = QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib");
    for (const bool native : {false, true}) {
        if (native && !glib)
            continue;
        Completion<int> outer;
        std::vector<Completion<int>> inner(3);
        std::vector<std::string> steps;
        std::vector<QCoro::Task<>> running;
        for (int i = 0; i < 3; ++i) {
            running.push_back([](Completion<int> c, std::vector<std::string> &out) -> QCoro::Task<> {
                const auto value = co_await c.wait();
                out.push_back("resumed " + std::to_string(value.value_or(-1)));
            }(inner[static_cast<std::size_t>(i)], steps));
        }
        bool loopEnded = false;
        running.push_back([](Completion<int> c, std::vector<Completion<int>> &settle, std::vector<std::string> &out, bool turnGlib,
                             bool &ended) -> QCoro::Task<> {
            (void)co_await c.wait();
            for (const int i : {1, 2, 0})
                settle[static_cast<std::size_t>(i)].complete(i);
            out.push_back("settled");
            QElapsedTimer clock;
            clock.start();
            if (turnGlib) {
                while (out.size() < 4 && clock.elapsed() < 10000)
                    quorvel::common::detail::turnGlibContextOnce(false);
            } else {
                QEventLoop nested;
                QTimer::singleShot(10000, &nested, &QEventLoop::quit);
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, &nested, [&] {
                    if (out.size() >= 4)
                        nested.quit();
                });
                poll.start(1);
                nested.exec();
            }
            ended = out.size() == 4;
        }(outer, inner, steps, native, loopEnded));
        outer.complete(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return loopEnded; }, 20000)) << native;
        EXPECT_EQ(steps, (std::vector<std::string>{"settled", "resumed 1", "resumed 2", "resumed 0"})) << native;
    }
}

TEST(QtTimerSource, TimersArePreciseAndNeverFireEarly)
{
    quorvel::common::QtTimerSource source;
    QElapsedTimer clock;
    std::optional<qint64> firedAfter;
    clock.start();
    bool cancelledFired = false;
    // An interval that coarse timers would round to an earlier boundary.
    source.startSingleShot(730ms, [&] { firedAfter = clock.elapsed(); });
    source.cancel(source.startSingleShot(10ms, [&] { cancelledFired = true; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return firedAfter.has_value(); }, 10000));
    EXPECT_GE(*firedAfter, 730);
    EXPECT_FALSE(cancelledFired);
}

// The real source keeps every deadline in one queue behind one Qt timer: firing
// order, cancels from inside a callback and mass cancels must behave like one Qt
// timer per deadline did.
TEST(QtTimerSource, FiresInDeadlineOrderAndHonoursCancelsFromCallbacks)
{
    quorvel::common::QtTimerSource source;
    std::vector<int> fired;
    quorvel::common::TimerSource::TimerId doomed = 0;
    source.startSingleShot(60ms, [&] { fired.push_back(60); });
    source.startSingleShot(20ms, [&] {
        fired.push_back(20);
        // Due in the same pass or later: a cancelled deadline never runs.
        source.cancel(doomed);
        source.startSingleShot(0ms, [&] { fired.push_back(0); });
    });
    doomed = source.startSingleShot(20ms, [&] { fired.push_back(-1); });
    source.startSingleShot(40ms, [&] { fired.push_back(40); });
    source.startSingleShot(40ms, [&] { fired.push_back(41); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 5; }, 10000));
    QTest::qWait(30);
    EXPECT_EQ(fired, (std::vector<int>{20, 0, 40, 41, 60}));
    EXPECT_EQ(source.pendingCount(), 0u);
}

TEST(QtTimerSource, ThousandsStartedAndCancelledLeaveNothingBehind)
{
    quorvel::common::QtTimerSource source;
    std::vector<quorvel::common::TimerSource::TimerId> ids;
    int fired = 0;
    for (int i = 0; i < 10000; ++i)
        ids.push_back(source.startSingleShot(std::chrono::milliseconds(300 + i % 50), [&] { ++fired; }));
    // Cancelled out of order, all but the last one.
    for (std::size_t i = 0; i + 1 < ids.size(); i += 2)
        source.cancel(ids[i]);
    for (std::size_t i = 1; i + 1 < ids.size(); i += 2)
        source.cancel(ids[i]);
    source.cancel(ids.front()); // twice: nothing happens
    EXPECT_EQ(source.pendingCount(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 10000));
    QTest::qWait(20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(source.pendingCount(), 0u);
}
