#include "providers/state/container.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <thread>

using namespace quorvel::state;

namespace {

// Posted work (disposals) is collected and run by hand.
struct Posted {
    std::vector<std::function<void()>> fns;
    void run()
    {
        while (!fns.empty()) {
            auto now = std::move(fns);
            fns.clear();
            for (auto &f : now)
                f();
        }
    }
};

Container::PostHook hookInto(Posted &posted)
{
    return [&posted](std::function<void()> fn) { posted.fns.push_back(std::move(fn)); };
}

template <typename T>
class Value : public Notifier<T>
{
public:
    T build(Ref &) override { return T{}; }
};

struct Rec {
    int x = 0;
    int y = 0;
    bool operator==(const Rec &) const = default;
};

// ---- providers used by the tests
inline const NotifierProvider<Value<int>> aProvider{"aProvider", Lifetime::KeepAlive};
inline const NotifierProvider<Value<double>> dProvider{"dProvider", Lifetime::KeepAlive};
inline const NotifierProvider<Value<std::optional<int>>> optProvider{"optProvider", Lifetime::KeepAlive};
inline const NotifierProvider<Value<QList<int>>> listProvider{"listProvider", Lifetime::KeepAlive};
inline const NotifierProvider<Value<Rec>> recProvider{"recProvider", Lifetime::KeepAlive};

inline const Computed<int> doubleProvider{"doubleProvider", Lifetime::AutoDispose,
                                          [](Ref &ref) { return ref.watch(aProvider) * 2; }};
inline const Computed<int> plusOneProvider{"plusOneProvider", Lifetime::AutoDispose,
                                           [](Ref &ref) { return ref.watch(aProvider) + 1; }};
std::vector<std::pair<int, int>> diamondSeen;
inline const Computed<int> diamondProvider{"diamondProvider", Lifetime::AutoDispose, [](Ref &ref) {
                                               const int b = ref.watch(doubleProvider);
                                               const int c = ref.watch(plusOneProvider);
                                               diamondSeen.emplace_back(b, c);
                                               return b + c;
                                           }};
inline const Computed<int> xOnlyProvider{"xOnlyProvider", Lifetime::AutoDispose,
                                         [](Ref &ref) { return ref.watch(select(recProvider, &Rec::x)) * 10; }};
inline const Computed<bool> parityProvider{"parityProvider", Lifetime::AutoDispose,
                                           [](Ref &ref) { return ref.watch(aProvider) % 2 == 0; }};
inline const Computed<int> parityUserProvider{"parityUserProvider", Lifetime::AutoDispose,
                                              [](Ref &ref) { return ref.watch(parityProvider) ? 1 : 0; }};

inline const ComputedFamily<QString, int> labelFamily{"labelFamily", Lifetime::AutoDispose, [](Ref &ref, const int &n) {
                                                          return QString::number(n + ref.watch(aProvider));
                                                      }};

class Counter : public Notifier<int>
{
public:
    explicit Counter(const QString &start) : m_start(start.toInt()) {}
    int build(Ref &ref) override
    {
        ref.onDispose([] { ++disposed; });
        return m_start;
    }
    void add()
    {
        if (mounted())
            setState(state() + 1);
    }
    static inline int disposed = 0;

private:
    int m_start;
};
inline const NotifierFamily<Counter, QString> counterFamily{"counterFamily", Lifetime::AutoDispose};

inline const Computed<int> failingProvider{"failingProvider", Lifetime::AutoDispose, [](Ref &ref) -> int {
                                               if (ref.watch(aProvider) < 0)
                                                   throw std::runtime_error("negative");
                                               return ref.watch(aProvider);
                                           }};
inline const Computed<int> afterFailingProvider{"afterFailingProvider", Lifetime::AutoDispose,
                                                [](Ref &ref) { return ref.watch(failingProvider) + 1; }};

// The editing slot of a nested scope and a provider that joins the scope.
inline const NotifierProvider<Value<int>> slotProvider{"slotProvider", Lifetime::AutoDispose};
inline const Computed<int> slotPlusProvider =
    Computed<int>{"slotPlusProvider", Lifetime::AutoDispose, [](Ref &ref) { return ref.watch(slotProvider) + 100; }}
        .scoped();

} // namespace

class StateContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        diamondSeen.clear();
        Counter::disposed = 0;
        container.setPostHook(hookInto(posted));
    }
    Posted posted;
    Container container;
};

// Watchers hear only of changes by the provider's comparison.
TEST_F(StateContainerTest, NotifiesOnlyWhatTheComparisonCallsAChange)
{
    struct Case {
        const char *name;
        std::function<int(Container &)> run; // returns the number of notifications
        int expected;
    };
    const std::vector<Case> cases{
        {"equal number", [](Container &c) {
             int n = 0;
             auto s = c.listen<int>(aProvider, [&](auto &, auto &) { ++n; });
             c.notifier(aProvider)->setState(0);
             c.notifier(aProvider)->update([](int v) { return v; });
             return n;
         }, 0},
        {"new number", [](Container &c) {
             int n = 0;
             auto s = c.listen<int>(aProvider, [&](auto &, auto &) { ++n; });
             c.notifier(aProvider)->setState(5);
             return n;
         }, 1},
        {"none after none", [](Container &c) {
             int n = 0;
             auto s = c.listen<std::optional<int>>(optProvider, [&](auto &, auto &) { ++n; });
             c.notifier(optProvider)->setState(std::nullopt);
             return n;
         }, 0},
        {"NaN is always a change", [](Container &c) {
             int n = 0;
             auto s = c.listen<double>(dProvider, [&](auto &, auto &) { ++n; });
             c.notifier(dProvider)->setState(std::nan(""));
             c.notifier(dProvider)->setState(std::nan(""));
             return n;
         }, 2},
        {"same list object", [](Container &c) {
             int n = 0;
             c.notifier(listProvider)->setState(QList<int>{1, 2});
             auto s = c.listen<QList<int>>(listProvider, [&](auto &, auto &) { ++n; });
             auto same = c.read(listProvider);
             c.notifier(listProvider)->setState(same);
             return n;
         }, 0},
        {"new list with the same items", [](Container &c) {
             int n = 0;
             c.notifier(listProvider)->setState(QList<int>{1, 2});
             auto s = c.listen<QList<int>>(listProvider, [&](auto &, auto &) { ++n; });
             c.notifier(listProvider)->setState(QList<int>{1, 2});
             return n;
         }, 1},
        {"equal record", [](Container &c) {
             int n = 0;
             auto s = c.listen<Rec>(recProvider, [&](auto &, auto &) { ++n; });
             c.notifier(recProvider)->setState(Rec{0, 0});
             return n;
         }, 0},
    };
    for (const auto &tc : cases) {
        Container c;
        EXPECT_EQ(tc.run(c), tc.expected) << tc.name;
    }
}

TEST_F(StateContainerTest, ListenerGetsPreviousAndNextAndCanFireImmediately)
{
    std::vector<std::pair<std::optional<int>, int>> seen;
    auto s = container.listen<int>(aProvider, [&](const std::optional<int> &p, const int &n) { seen.emplace_back(p, n); },
                                   true);
    container.notifier(aProvider)->setState(3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, std::nullopt);
    EXPECT_EQ(seen[0].second, 0);
    EXPECT_EQ(seen[1].first, 0);
    EXPECT_EQ(seen[1].second, 3);
}

// A diamond recomputes its bottom once per change, never with a mix of old and new inputs.
TEST_F(StateContainerTest, DiamondRecomputesOnceAndNeverMixesInputs)
{
    std::vector<int> heard;
    auto s = container.listen<int>(diamondProvider, [&](auto &, const int &v) { heard.push_back(v); });
    EXPECT_EQ(container.buildCount(diamondProvider), 1);
    for (int a = 1; a <= 3; ++a)
        container.notifier(aProvider)->setState(a);
    EXPECT_EQ(container.buildCount(diamondProvider), 4);
    EXPECT_EQ(heard, (std::vector<int>{4, 7, 10}));
    for (const auto &[b, c] : diamondSeen)
        EXPECT_EQ(b / 2 + 1, c) << "b=" << b << " c=" << c;
}

TEST_F(StateContainerTest, ComputedRunsOnlyWhenPulledAndOnlyWhenAnInputReallyChanged)
{
    auto s = container.listen<int>(parityUserProvider, [](auto &, auto &) {});
    EXPECT_EQ(container.buildCount(parityUserProvider), 1);
    container.notifier(aProvider)->setState(2); // parity stays even
    EXPECT_EQ(container.buildCount(parityProvider), 2);
    EXPECT_EQ(container.buildCount(parityUserProvider), 1);
    container.notifier(aProvider)->setState(3);
    EXPECT_EQ(container.buildCount(parityUserProvider), 2);

    // Nobody pulls doubleProvider: changing its input does not run it.
    EXPECT_EQ(container.read(doubleProvider), 6);
    const int builds = container.buildCount(doubleProvider);
    container.notifier(aProvider)->setState(4);
    EXPECT_EQ(container.buildCount(doubleProvider), builds);
}

TEST_F(StateContainerTest, SelectReRunsOnlyWhenThePartChanges)
{
    auto s = container.listen<int>(xOnlyProvider, [](auto &, auto &) {});
    container.notifier(recProvider)->setState(Rec{0, 7});
    EXPECT_EQ(container.buildCount(xOnlyProvider), 1);
    container.notifier(recProvider)->setState(Rec{2, 7});
    EXPECT_EQ(container.buildCount(xOnlyProvider), 2);
    EXPECT_EQ(container.read(xOnlyProvider), 20);
}

TEST_F(StateContainerTest, BatchAndNestedAssignmentsNotifyOnceAtTheEnd)
{
    std::vector<int> heard;
    auto s = container.listen<int>(aProvider, [&](auto &, const int &v) { heard.push_back(v); });
    container.batch([&] {
        container.notifier(aProvider)->setState(1);
        container.notifier(aProvider)->setState(2);
        EXPECT_TRUE(heard.empty());
    });
    EXPECT_EQ(heard, std::vector<int>{2});
    // Changed and changed back inside one batch: nothing to tell.
    container.batch([&] {
        container.notifier(aProvider)->setState(5);
        container.notifier(aProvider)->setState(2);
    });
    EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(StateContainerTest, ListenersRunInOrderAndAThrowingOneIsReported)
{
    QStringList reported;
    Container::setErrorReporter([&](const QString &t) { reported << t; });
    std::vector<QString> order;
    auto s1 = container.listen<int>(aProvider, [&](auto &, auto &) { order.push_back("first"); });
    auto s2 = container.listen<int>(aProvider, [&](auto &, auto &) {
        order.push_back("second");
        throw std::runtime_error("boom");
    });
    auto s3 = container.listen<int>(aProvider, [&](auto &, auto &) { order.push_back("third"); });
    EXPECT_NO_THROW(container.notifier(aProvider)->setState(1));
    EXPECT_EQ(order, (std::vector<QString>{"first", "second", "third"}));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains("aProvider")) << reported[0].toStdString();
    EXPECT_TRUE(reported[0].contains("boom"));
    Container::setErrorReporter({});
}

TEST_F(StateContainerTest, AssignmentInsideAListenerReachesLaterListeners)
{
    std::vector<int> doubled;
    auto s1 = container.listen<int>(aProvider, [&](auto &, const int &v) {
        if (v == 1)
            container.notifier(aProvider)->setState(10);
    });
    auto s2 = container.listen<int>(doubleProvider, [&](auto &, const int &v) { doubled.push_back(v); });
    container.notifier(aProvider)->setState(1);
    EXPECT_EQ(doubled, std::vector<int>{20});
    EXPECT_EQ(container.read(aProvider), 10);
}

TEST_F(StateContainerTest, BuildErrorIsStoredAndRethrownToReaders)
{
    auto s = container.listen<int>(afterFailingProvider, [](auto &, auto &) {});
    container.notifier(aProvider)->setState(-1);
    EXPECT_THROW(container.read(failingProvider), std::runtime_error);
    EXPECT_THROW(container.read(afterFailingProvider), std::runtime_error);
    container.notifier(aProvider)->setState(4);
    EXPECT_EQ(container.read(afterFailingProvider), 5);
}

TEST_F(StateContainerTest, FamiliesShareMembersByArgumentAndNameThem)
{
    EXPECT_EQ(labelFamily(3).debugName(), "labelFamily(3)");
    EXPECT_EQ(counterFamily("7").debugName(), "counterFamily(7)");
    auto s = container.listen<int>(counterFamily("7"), [](auto &, auto &) {});
    container.notifier(counterFamily("7"))->add();
    EXPECT_EQ(container.read(counterFamily(QStringLiteral("7"))), 8);
    EXPECT_EQ(container.read(counterFamily("1")), 1);
    EXPECT_EQ(container.buildCount(counterFamily("7")), 1);
    EXPECT_EQ(container.read(labelFamily(3)), "3");
}

TEST_F(StateContainerTest, AutoDisposeOnTheNextTurnThenStartsAgain)
{
    auto sub = container.listen<int>(counterFamily("5"), [](auto &, auto &) {});
    auto counter = container.notifier(counterFamily("5"));
    counter->add();
    EXPECT_EQ(container.observerCount(counterFamily("5")), 1u);
    sub.cancel();
    EXPECT_TRUE(container.exists(counterFamily("5"))) << "disposal waits for the next turn";
    posted.run();
    EXPECT_FALSE(container.exists(counterFamily("5")));
    EXPECT_EQ(Counter::disposed, 1);
    EXPECT_FALSE(counter->mounted());
    counter->add(); // an unmounted notifier changes nothing
    EXPECT_EQ(container.read(counterFamily("5")), 5) << "starts again from its first value";

    // A new watcher before the turn keeps it alive.
    auto again = container.listen<int>(counterFamily("6"), [](auto &, auto &) {});
    again.cancel();
    auto keep = container.listen<int>(counterFamily("6"), [](auto &, auto &) {});
    posted.run();
    EXPECT_TRUE(container.exists(counterFamily("6")));
}

TEST_F(StateContainerTest, DisposalReleasesInputsAndCollectGarbageCascades)
{
    auto s = container.listen<int>(diamondProvider, [](auto &, auto &) {});
    EXPECT_EQ(container.observerCount(doubleProvider), 1u);
    s.cancel();
    container.collectGarbage();
    EXPECT_FALSE(container.exists(diamondProvider));
    EXPECT_FALSE(container.exists(doubleProvider));
    EXPECT_FALSE(container.exists(plusOneProvider));
    EXPECT_TRUE(container.exists(aProvider)) << "keep-alive";
}

TEST_F(StateContainerTest, OverridesReplaceBuilds)
{
    Container c({aProvider.overrideWithValue(21),
                 labelFamily.overrideWith([](Ref &, const int &n) { return QStringLiteral("fake %1").arg(n); })});
    EXPECT_EQ(c.read(doubleProvider), 42);
    EXPECT_EQ(c.read(labelFamily(2)), "fake 2");
    c.notifier(aProvider)->setState(1);
    EXPECT_EQ(c.read(doubleProvider), 2);
}

TEST_F(StateContainerTest, NestedScopeServesItsOverridesAndScopedProviders)
{
    {
        Container scope(container, {slotProvider.overrideWithValue(5)});
        EXPECT_EQ(scope.read(slotPlusProvider), 105);
        EXPECT_EQ(scope.read(doubleProvider), 0) << "unscoped providers come from the parent";
        scope.notifier(slotProvider)->setState(6);
        EXPECT_EQ(scope.read(slotPlusProvider), 106);
        EXPECT_EQ(container.read(slotProvider), 0) << "the parent's own slot is untouched";

        std::vector<int> heard;
        auto s = scope.listen<int>(doubleProvider, [&](auto &, const int &v) { heard.push_back(v); });
        container.notifier(aProvider)->setState(4);
        EXPECT_EQ(heard, std::vector<int>{8});
    }
    EXPECT_EQ(container.observerCount(doubleProvider), 0u);
}

namespace {

// A task that ends when the test says so.
struct Gate {
    std::shared_ptr<QPromise<int>> promise = std::make_shared<QPromise<int>>();
    Gate() { promise->start(); }
    void open(int v)
    {
        promise->addResult(v);
        promise->finish();
    }
    QCoro::Task<int> task() const
    {
        auto f = promise->future();
        co_return co_await f;
    }
};
std::vector<Gate> gates;
inline const FutureProvider<int> futureProvider = makeFutureProvider<int>(
    "futureProvider", Lifetime::AutoDispose, [](Ref &ref) -> QCoro::Task<int> {
        ref.watch(aProvider);
        gates.emplace_back();
        return gates.back().task();
    });

void spin()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::function<void(int)> streamPush;
int streamStops = 0;
inline const StreamProvider<int> streamProvider = makeStreamProvider<int>(
    "streamProvider", Lifetime::AutoDispose,
    [](Ref &, StreamNotifier<int>::OnData onData, StreamNotifier<int>::OnError) -> std::function<void()> {
        streamPush = onData;
        return [] { ++streamStops; };
    });

} // namespace

TEST_F(StateContainerTest, FutureProviderAppliesOnlyTheLatestGeneration)
{
    gates.clear();
    gates.reserve(8);
    auto s = container.listen<AsyncValue<int>>(futureProvider, [](auto &, auto &) {});
    EXPECT_TRUE(container.read(futureProvider).isLoading());
    container.notifier(aProvider)->setState(1); // rebuild: a second generation
    ASSERT_EQ(gates.size(), 2u);
    gates[1].open(2);
    spin();
    EXPECT_EQ(container.read(futureProvider).value(), 2);
    gates[0].open(1); // the stale result comes late
    spin();
    EXPECT_EQ(container.read(futureProvider).value(), 2);

    container.notifier(aProvider)->setState(2);
    auto loading = container.read(futureProvider);
    EXPECT_TRUE(loading.isLoading());
    EXPECT_EQ(loading.value(), 2) << "loading keeps the previous value";
    gates.back().open(0);
    spin();
}

TEST_F(StateContainerTest, FutureAwaitsData)
{
    gates.clear();
    gates.reserve(8);
    auto s = container.listen<AsyncValue<int>>(futureProvider, [](auto &, auto &) {});
    std::optional<int> got;
    auto waiter = [&]() -> QCoro::Task<> { got = co_await container.future(futureProvider); };
    auto t = waiter();
    EXPECT_FALSE(got);
    gates.back().open(9);
    spin();
    EXPECT_EQ(got, 9);
}

TEST_F(StateContainerTest, StreamProviderFollowsEmissionsAndStopsOnDisposal)
{
    streamStops = 0;
    auto s = container.listen<AsyncValue<int>>(streamProvider, [](auto &, auto &) {});
    EXPECT_TRUE(container.read(streamProvider).isLoading());
    streamPush(4);
    EXPECT_EQ(container.read(streamProvider), AsyncValue<int>::data(4));
    s.cancel();
    posted.run();
    EXPECT_EQ(streamStops, 1);
    streamPush(5); // after disposal: dropped
    EXPECT_FALSE(container.exists(streamProvider));
}

TEST_F(StateContainerTest, UseFromAnotherThreadThrows)
{
    bool threw = false;
    std::thread t([&] {
        try {
            (void)container.read(aProvider);
        } catch (const std::logic_error &) {
            threw = true;
        }
    });
    t.join();
    EXPECT_TRUE(threw);
}

TEST_F(StateContainerTest, DefaultPostHookDisposesOnTheEventLoop)
{
    Container c;
    {
        auto s = c.listen<int>(doubleProvider, [](auto &, auto &) {});
    }
    EXPECT_TRUE(c.exists(doubleProvider));
    spin();
    EXPECT_FALSE(c.exists(doubleProvider));
}
