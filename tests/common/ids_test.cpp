#include "common/ids/indexing.h"
#include "common/ids/snowflake.h"
#include "common/ids/transient_id.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using quorvel::common::Indexing;
using quorvel::common::Snowflake;
namespace Utils = quorvel::common::Utils;

namespace {

// A clock the test moves by hand, in microseconds.
struct ManualClock
{
    std::shared_ptr<std::atomic<qint64>> micros = std::make_shared<std::atomic<qint64>>(0);
    Snowflake::Clock fn() const
    {
        return [m = micros] { return m->load(); };
    }
    void setMs(qint64 ms) { micros->store(ms * 1000); }
};

constexpr qint64 kSomeMs = 1704067200000 + 123456789;

qint64 timestampOf(qint64 id) { return (id >> 22) + Snowflake::epochMs; }
qint64 sequenceOf(qint64 id) { return id & 0xFFF; }
qint64 workerOf(qint64 id) { return (id >> 12) & 0x3FF; }

} // namespace

TEST(Snowflake, LayoutAndSequenceWithinOneMillisecond)
{
    ManualClock clock;
    clock.setMs(kSomeMs);
    Snowflake generator(clock.fn());
    const qint64 first = generator.id();
    const qint64 second = generator.id();
    EXPECT_EQ(timestampOf(first), kSomeMs);
    EXPECT_EQ(workerOf(first), 1);
    EXPECT_EQ(sequenceOf(first), 0);
    EXPECT_EQ(second - first, 1);
    EXPECT_EQ(first, ((kSomeMs - 1704067200000) << 22) | 4096);
}

TEST(Snowflake, SequenceResetsInNewMillisecond)
{
    ManualClock clock;
    clock.setMs(kSomeMs);
    Snowflake generator(clock.fn());
    (void)generator.id();
    (void)generator.id();
    clock.setMs(kSomeMs + 1);
    const qint64 id = generator.id();
    EXPECT_EQ(timestampOf(id), kSomeMs + 1);
    EXPECT_EQ(sequenceOf(id), 0);
}

TEST(Snowflake, FullMillisecondWaitsForNextOne)
{
    // The clock advances only after it has been read many times within the
    // exhausted millisecond, so the generator must keep reading it.
    std::atomic<int> reads{0};
    std::atomic<bool> exhausted{false};
    Snowflake generator([&]() -> qint64 {
        if (exhausted.load() && ++reads > 10)
            return (kSomeMs + 1) * 1000;
        return kSomeMs * 1000 + 999;
    });
    qint64 last = 0;
    for (int i = 0; i < 4096; ++i)
        last = generator.id();
    EXPECT_EQ(sequenceOf(last), 4095);
    exhausted = true;
    const qint64 next = generator.id();
    EXPECT_EQ(timestampOf(next), kSomeMs + 1);
    EXPECT_EQ(sequenceOf(next), 0);
    EXPECT_GT(next, last);
}

TEST(Snowflake, ClockGoingBackFailsAndKeepsState)
{
    ManualClock clock;
    clock.setMs(kSomeMs);
    Snowflake generator(clock.fn());
    const qint64 first = generator.id();
    clock.setMs(kSomeMs - 5);
    try {
        (void)generator.id();
        FAIL() << "expected an error";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Clock moved backwards. Refusing to generate id for 5 milliseconds");
    }
    clock.setMs(kSomeMs);
    EXPECT_EQ(generator.id(), first + 1);
}

TEST(Snowflake, MillisecondsRoundTowardMinusInfinity)
{
    ManualClock clock;
    clock.micros->store(kSomeMs * 1000 + 999);
    Snowflake generator(clock.fn());
    EXPECT_EQ(timestampOf(generator.id()), kSomeMs);
}

TEST(Snowflake, BuildIdKeepsGivenIds)
{
    ManualClock clock;
    clock.setMs(kSomeMs);
    Snowflake generator(clock.fn());
    for (const qint64 given : {qint64(0), qint64(-1), qint64(42), std::numeric_limits<qint64>::max()})
        EXPECT_EQ(generator.buildId(given), given);
    EXPECT_EQ(timestampOf(generator.buildId(std::nullopt)), kSomeMs);
}

TEST(Snowflake, SharedInstanceIsUniqueAcrossThreads)
{
    EXPECT_EQ(&Snowflake::instance(), &quorvel::common::snowflake());
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    std::vector<std::vector<qint64>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&results, t] {
            for (int i = 0; i < kPerThread; ++i)
                results[t].push_back(quorvel::common::snowflake().id());
        });
    }
    for (auto &thread : threads)
        thread.join();
    std::set<qint64> all;
    for (const auto &list : results) {
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        all.insert(list.begin(), list.end());
    }
    EXPECT_EQ(all.size(), std::size_t(kThreads * kPerThread));
}

struct KeyCase
{
    std::optional<QString> a;
    std::optional<QString> b;
    QString expected;
};

class KeyBetween : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyBetween, GivesExpectedKey)
{
    const auto &c = GetParam();
    const QString key = Indexing::generateKeyBetween(c.a, c.b);
    EXPECT_EQ(key.toStdString(), c.expected.toStdString());
    if (c.a) {
        EXPECT_LT(*c.a, key);
    }
    if (c.b) {
        EXPECT_LT(key, *c.b);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KeyBetween,
    ::testing::Values(
        KeyCase{std::nullopt, std::nullopt, "a0"},
        KeyCase{"a0", std::nullopt, "a1"},
        KeyCase{std::nullopt, "a0", "Zz"},
        KeyCase{"az", std::nullopt, "b00"},
        KeyCase{std::nullopt, "b00", "az"},
        KeyCase{std::nullopt, "Zz", "Zy"},
        KeyCase{"a0z", std::nullopt, "a1"},
        KeyCase{"a0", "a1", "a0V"},
        KeyCase{"a0", "a0V", "a0G"},
        KeyCase{"a0V", "a1", "a0l"},
        KeyCase{"a0V", "a0W", "a0VV"},
        KeyCase{"Zz", "a0", "ZzV"},
        // The extremes: below the smallest integer and above the largest.
        KeyCase{std::nullopt, "A000000000000000000000000001", "A000000000000000000000000000V"},
        KeyCase{"zzzzzzzzzzzzzzzzzzzzzzzzzzz", std::nullopt, "zzzzzzzzzzzzzzzzzzzzzzzzzzzV"},
        KeyCase{std::nullopt, "a0V", "a0"},
        KeyCase{"Y00", std::nullopt, "Y01"},
        KeyCase{std::nullopt, "Y00", "Xzzz"}));

struct ErrorCase
{
    std::optional<QString> a;
    std::optional<QString> b;
    const char *message;
};

class KeyErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(KeyErrors, FailWithMessage)
{
    const auto &c = GetParam();
    try {
        (void)Indexing::generateKeyBetween(c.a, c.b);
        FAIL() << "expected an error";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KeyErrors,
    ::testing::Values(
        ErrorCase{"a1", "a0", "Second order key must be greater than the first: a1, a0"},
        ErrorCase{"a0", "a0", "Second order key must be greater than the first: a0, a0"},
        ErrorCase{"a00", std::nullopt, "Invalid order key: a00"},
        ErrorCase{std::nullopt, "a", "Invalid order key: a"},
        ErrorCase{std::nullopt, "A00000000000000000000000000", "Invalid order key: A00000000000000000000000000"},
        ErrorCase{"#1", std::nullopt, "Invalid order key head: #"},
        ErrorCase{QString(), std::nullopt, "Invalid order key: "},
        ErrorCase{std::nullopt, QString(), "Invalid order key: "}));

TEST(Indexing, NKeys)
{
    EXPECT_TRUE(Indexing::generateNKeysBetween(0).isEmpty());
    EXPECT_TRUE(Indexing::generateNKeysBetween(-3).isEmpty());
    EXPECT_EQ(Indexing::generateNKeysBetween(1), QList<QString>{"a0"});
    EXPECT_EQ(Indexing::generateNKeysBetween(3), (QList<QString>{"a0", "a1", "a2"}));
    const auto keys = Indexing::generateNKeysBetween(63);
    ASSERT_EQ(keys.size(), 63);
    EXPECT_EQ(keys[61], "az");
    EXPECT_EQ(keys[62], "b00");
    const auto many = Indexing::generateNKeysBetween(4000);
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
    EXPECT_EQ(std::set<QString>(many.begin(), many.end()).size(), std::size_t(4000));
}

TEST(Indexing, RepeatedInsertsStayOrdered)
{
    // Always inserting just after the first key drives the fraction deep.
    QString low = "a0";
    QString high = "a1";
    for (int i = 0; i < 200; ++i) {
        const QString mid = Indexing::generateKeyBetween(low, high);
        ASSERT_LT(low, mid);
        ASSERT_LT(mid, high);
        ASSERT_NE(mid.back(), u'0');
        high = mid;
    }
}

TEST(TransientIds, Shapes)
{
    using namespace std::chrono;
    const qint64 before = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const QString id = Utils::id();
    const qint64 after = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    ASSERT_TRUE(QRegularExpression("^[0-9]+[a-z]{8}$").match(id).hasMatch()) << id.toStdString();
    const qint64 micros = id.left(id.size() - 8).toLongLong();
    EXPECT_GE(micros, before);
    EXPECT_LE(micros, after);

    const QRegularExpression uuidShape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString uuid = Utils::uuidV4();
        ASSERT_EQ(uuid.size(), 36);
        ASSERT_TRUE(uuidShape.match(uuid).hasMatch()) << uuid.toStdString();
        EXPECT_EQ(uuid[14], u'4');
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), std::size_t(200));
}
