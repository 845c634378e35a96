// The connection timer on a hand-driven clock: when it starts, restarts and stops,
// what `matches` says, its 1 s ticks and its text, also across a daylight-saving change.
#include "views/dashboard/connection_timer.h"

#include "fake_timer_source.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvel::dashboard;
using namespace std::chrono_literals;
using quorvel::testing::FakeTimerSource;

namespace {

struct TimerFixture
{
    explicit TimerFixture(qint64 startMs = 1'700'000'000'000) : base(startMs) {}
    qint64 base;
    std::shared_ptr<FakeTimerSource> timers = std::make_shared<FakeTimerSource>();
    ConnectionDurationController timer{timers, [this] { return base + qint64(timers->now().count()); }};
};

} // namespace

TEST(ConnectionTimer, StepsOfOneSession)
{
    TimerFixture f;
    const QString a = QStringLiteral("rule|HK"), b = QStringLiteral("global|HK");
    struct Step
    {
        const char *what;
        ConnectionStatus status;
        QString key;
        std::chrono::milliseconds then;
        bool counting;
        const char *text;
    };
    const Step steps[] = {
        {"stopped stays stopped", ConnectionStatus::disconnected, a, 5s, false, "00:00:00"},
        {"connecting does not start it", ConnectionStatus::connecting, a, 3s, false, "00:00:00"},
        {"connected starts from zero", ConnectionStatus::connected, a, 65s, true, "00:01:05"},
        {"the same key keeps counting", ConnectionStatus::connected, a, 2s, true, "00:01:07"},
        {"a new key starts again", ConnectionStatus::connected, b, 1s, true, "00:00:01"},
        {"a blank node does not count", ConnectionStatus::connected, QStringLiteral("   "), 2s, false, "00:00:00"},
        {"again connected", ConnectionStatus::connected, b, 3s, true, "00:00:03"},
        {"failed stops it", ConnectionStatus::failed, b, 4s, false, "00:00:00"},
    };
    for (const Step &step : steps) {
        f.timer.sync(step.key, step.status);
        f.timers->advance(step.then);
        EXPECT_EQ(f.timer.counting(), step.counting) << step.what;
        EXPECT_EQ(f.timer.text().toStdString(), step.text) << step.what;
    }
    EXPECT_EQ(f.timers->pending(), 0u) << "a stopped timer leaves no tick behind";
}

TEST(ConnectionTimer, Matches)
{
    TimerFixture f;
    const QString key = QStringLiteral("rule|HK");
    EXPECT_TRUE(f.timer.matches(ConnectionStatus::disconnected, key));
    EXPECT_TRUE(f.timer.matches(ConnectionStatus::failed, key));
    EXPECT_FALSE(f.timer.matches(ConnectionStatus::connected, key));
    f.timer.sync(key, ConnectionStatus::connected);
    EXPECT_TRUE(f.timer.matches(ConnectionStatus::connected, key));
    EXPECT_FALSE(f.timer.matches(ConnectionStatus::connected, QStringLiteral("rule|JP")));
    EXPECT_FALSE(f.timer.matches(ConnectionStatus::disconnected, key));
}

TEST(ConnectionTimer, TicksOncePerSecondAndReportsEachChange)
{
    TimerFixture f;
    int changes = 0;
    QObject::connect(&f.timer, &ConnectionDurationController::elapsedChanged, [&] { ++changes; });
    f.timer.sync(QStringLiteral("rule|HK"), ConnectionStatus::connected);
    EXPECT_EQ(changes, 1); // none -> 0
    f.timers->advance(999ms);
    EXPECT_EQ(f.timer.elapsed(), 0);
    f.timers->advance(1ms);
    EXPECT_EQ(f.timer.elapsed(), 1000);
    f.timers->advance(10s);
    EXPECT_EQ(f.timer.elapsed(), 11000);
    EXPECT_EQ(changes, 12);
    EXPECT_EQ(f.timers->pending(), 1u);
}

TEST(ConnectionTimer, CapsAtHundredHours)
{
    TimerFixture f;
    f.timer.sync(QStringLiteral("rule|HK"), ConnectionStatus::connected);
    f.timers->advance(std::chrono::hours(99) + 59min + 59s);
    EXPECT_EQ(f.timer.text().toStdString(), "99:59:59");
    f.timers->advance(std::chrono::hours(3));
    EXPECT_EQ(f.timer.text().toStdString(), "99:59:59");
}

// The wall clock jumps an hour at the change; the time connected does not.
TEST(ConnectionTimer, DaylightSavingChangeDoesNotJump)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    struct Case { const char *what; QDateTime start; };
    const Case cases[] = {
        {"spring forward", QDateTime(QDate(2026, 3, 29), QTime(1, 59, 30), berlin)},
        {"fall back", QDateTime(QDate(2026, 10, 25), QTime(2, 59, 30), berlin)},
    };
    for (const Case &c : cases) {
        TimerFixture f(c.start.toMSecsSinceEpoch());
        f.timer.sync(QStringLiteral("rule|HK"), ConnectionStatus::connected);
        f.timers->advance(60s);
        EXPECT_EQ(f.timer.text().toStdString(), "00:01:00") << c.what;
    }
}
