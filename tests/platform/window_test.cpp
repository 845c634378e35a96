// The window's first place and size (a table), the pause of frames while
// hidden, the close that only asks, and the window-event listeners.
#include "platform/system_helpers.h"
#include "platform/window.h"

#include "common/common_print.h"
#include "fake_timer_source.h"

#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel::platform;
using quorvel::models::WindowProps;
using namespace std::chrono_literals;

namespace {

TEST(WindowPlacementRule, Table)
{
    const QList<QRect> displays{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    using P = WindowPlacement::Position;
    struct Case
    {
        const char *name;
        WindowProps props;
        WindowPlacement expected;
    };
    const Case cases[] = {
        {"too small a size falls back", {300, 500, std::nullopt, std::nullopt}, {{820, 780}, P::centre, {}}},
        {"stored size kept", {1000, 700, std::nullopt, std::nullopt}, {{1000, 700}, P::centre, {}}},
        {"too large falls back", {2401, 700, 0.0, 0.0}, {{820, 780}, P::centre, {}}},
        {"(0, 0) centres", {1000, 700, 0.0, 0.0}, {{1000, 700}, P::centre, {}}},
        {"on the second display", {1000, 700, 100.0, 2000.0}, {{1000, 700}, P::moveTo, {2000, 100}}},
        {"only the bottom-right corner on a display", {1000, 700, -600.0, -900.0}, {{1000, 700}, P::moveTo, {-900, -600}}},
        {"display gone: the system places it", {1000, 700, 100.0, 5000.0}, {{1000, 700}, P::systemChoice, {}}},
        {"one coordinate 0 still counts as stored", {1000, 700, 0.0, 5000.0}, {{1000, 700}, P::systemChoice, {}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(placeWindow(c.props, displays), c.expected) << c.name;
}

struct RenderFixture : ::testing::Test
{
    quorvel::testing::FakeTimerSource timers;
    quorvel::common::Throttler throttler{timers};
    QList<bool> applied;
    Render render{throttler, [this](bool paused) { applied.append(paused); }};
    QStringList lines;

    void SetUp() override
    {
        quorvel::common::commonPrint().attach([this](auto, const QString &line) { lines.append(line); });
    }
    void TearDown() override { quorvel::common::commonPrint().detach(); }
};

TEST_F(RenderFixture, HiddenFiveSecondsPausesOnceAndShowingResumes)
{
    render.pause();
    timers.advance(3s);
    render.resume(); // shown again within 5 s: never paused
    timers.advance(10s);
    EXPECT_TRUE(applied.isEmpty());

    render.pause();
    timers.advance(2s);
    render.pause(); // inside the open window: nothing more
    timers.advance(3s);
    EXPECT_EQ(applied, QList<bool>{true});
    timers.advance(10s);
    EXPECT_EQ(applied, QList<bool>{true});
    EXPECT_EQ(lines.filter(QStringLiteral("pause")).size(), 1);

    render.active(); // frames now, paused again 5 s later
    EXPECT_EQ(applied, (QList<bool>{true, false}));
    EXPECT_FALSE(render.isPaused());
    timers.advance(5s);
    EXPECT_EQ(applied, (QList<bool>{true, false, true}));
    EXPECT_EQ(lines.filter(QStringLiteral("resume")).size(), 1);
}

TEST(WindowFacility, CloseOnlyAsksAndShowHideFollowRender)
{
    quorvel::testing::FakeTimerSource timers;
    quorvel::common::Throttler throttler{timers};
    Render render{throttler, {}};
    QWindow native;
    Window window(&native, render);
    window.init(WindowProps{300, 500, std::nullopt, std::nullopt});
    EXPECT_EQ(native.size(), QSize(820, 780));
    EXPECT_EQ(native.minimumSize(), kMinimumWindowSize);
    EXPECT_TRUE(native.flags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(native.isVisible());

    window.show();
    EXPECT_TRUE(window.isVisible());
    QSignalSpy closeRequested(&window, &Window::closeRequested);
    native.close(); // the user closes: only the request reaches the client
    EXPECT_EQ(closeRequested.count(), 1);
    EXPECT_TRUE(native.isVisible());

    window.hide();
    EXPECT_FALSE(window.isVisible());
    timers.advance(5s);
    EXPECT_TRUE(render.isPaused());
    window.show();
    EXPECT_FALSE(render.isPaused());
    System system(window);
    system.back();
    EXPECT_FALSE(native.isVisible());
    window.show();
    window.close(); // the client itself closes
    EXPECT_FALSE(native.isVisible());
    EXPECT_EQ(closeRequested.count(), 1);
    EXPECT_GT(systemMajorVersion(), 0);
}

TEST(WindowFacility, ExtListeners)
{
    struct Listener : WindowExtListener
    {
        int taskbar = 0;
        int terminate = 0;
        void onTaskbarCreated() override { ++taskbar; }
        void onShouldTerminate() override { ++terminate; }
    };
    WindowExtManager manager;
    Listener a, b;
    manager.addListener(&a);
    manager.addListener(&b);
    manager.addListener(&a);
    manager.handleCall("shouldTerminate");
    manager.handleCall("taskbarCreated");
    manager.handleCall("somethingElse");
    manager.removeListener(&b);
    manager.handleCall("shouldTerminate");
    EXPECT_EQ(a.terminate, 2);
    EXPECT_EQ(a.taskbar, 1);
    EXPECT_EQ(b.terminate, 1);
}

} // namespace
