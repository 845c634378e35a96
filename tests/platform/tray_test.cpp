// The tray menu per state (a table), the menu the tray builds from it, the icon it
// shows, and the close-window shortcut.
#include "platform/hot_keys.h"
#include "platform/tray.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvel::platform;
using quorvel::models::Mode;
using quorvel::models::TrayState;

namespace {

// One line per item: kind letter, key, [x] when checked. "-" is a separator.
QStringList describe(const QList<TrayMenuItem> &items)
{
    QStringList lines;
    for (const auto &item : items) {
        if (item.kind == TrayMenuKind::separator) {
            EXPECT_TRUE(item.disabled);
            lines.append(QStringLiteral("-"));
            continue;
        }
        EXPECT_FALSE(item.disabled);
        lines.append((item.kind == TrayMenuKind::checkbox ? QStringLiteral("c ") : QStringLiteral("n ")) + item.labelKey
                     + (item.checked ? QStringLiteral(" [x]") : QString()));
    }
    return lines;
}

TEST(TrayMenu, ContentsPerState)
{
    TrayState stopped;
    stopped.mode = Mode::global;
    stopped.autoLaunch = true;
    stopped.tunEnable = true; // not shown while stopped
    TrayState running;
    running.isStart = true;
    running.mode = Mode::direct;
    running.systemProxy = true;
    struct Case
    {
        const char *name;
        TrayState state;
        QStringList expected;
    };
    const Case cases[] = {
        {"stopped", stopped,
         {"n show", "c start", "-", "c rule", "c global [x]", "c direct", "-", "c autoLaunch [x]", "n copyEnvVar", "-",
          "n exit"}},
        {"running", running,
         {"n show", "c stop", "-", "c rule", "c global", "c direct [x]", "-", "c tun", "c systemProxy [x]", "-",
          "c autoLaunch", "n copyEnvVar", "-", "n exit"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(trayMenuItems(c.state)), c.expected) << c.name;

    const auto items = trayMenuItems(running);
    EXPECT_EQ(items[3].action, TrayAction::changeMode);
    EXPECT_EQ(items[3].mode, Mode::rule);
    EXPECT_EQ(items[5].mode, Mode::direct);
    EXPECT_EQ(items[7].action, TrayAction::updateTun);
    EXPECT_EQ(items.back().action, TrayAction::exit);
}

TEST(TrayMenu, EnvironmentLine)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(trayEnvironmentLine(7890), QStringLiteral("set $env:all_proxy=http://127.0.0.1:7890"));
#else
    EXPECT_EQ(trayEnvironmentLine(7890), QStringLiteral("export all_proxy=http://127.0.0.1:7890"));
#endif
}

TEST(TrayMenu, BuiltMenuShowsStateAndReportsClicks)
{
    Tray tray([](const QString &key) { return key.toUpper(); });
    TrayState state;
    state.isStart = true;
    state.tunEnable = true;
    tray.update(state);
    ASSERT_NE(tray.menu(), nullptr);
    const auto actions = tray.menu()->actions();
    ASSERT_EQ(actions.size(), 14);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("SHOW"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_TRUE(actions[3]->isChecked()); // rule
    EXPECT_TRUE(actions[7]->isChecked()); // TUN

    QSignalSpy spy(&tray, &Tray::actionTriggered);
    actions[7]->trigger(); // toggles the entry; the state decides, so it stays checked
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<TrayAction>(), TrayAction::updateTun);
    EXPECT_TRUE(actions[7]->isChecked());
    actions[4]->trigger();
    EXPECT_EQ(spy[1][0].value<TrayAction>(), TrayAction::changeMode);
    EXPECT_EQ(spy[1][1].value<std::optional<Mode>>(), Mode::global);
    tray.click(2);  // a separator
    tray.click(99); // not in the menu
    EXPECT_EQ(spy.count(), 2);

    state.isStart = false;
    tray.update(state);
    EXPECT_EQ(tray.menu()->actions().size(), 11); // no TUN, system proxy and their separator
    tray.destroy();
    EXPECT_EQ(tray.menu(), nullptr);
}

// The build copies the shipped icon next to this test, as it does next to the client.
TEST(TrayIcon, ShippedFileNextToTheExecutableElseTheWindowIcon)
{
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/images/tray_icon.ico"));
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    QImage windowPicture(8, 8, QImage::Format_ARGB32);
    windowPicture.fill(Qt::red);
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(windowPicture)));

    // Every size of the file, each drawn for its size: the accent around a white letter.
    const QIcon shipped = Tray::trayIcon();
    QList<int> sides;
    for (const QSize &size : shipped.availableSizes())
        sides.append(size.width());
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (QList<int>{16, 24, 32, 48, 64, 256}));
    for (const int side : {16, 256}) {
        const QImage image = shipped.pixmap(side, side).toImage();
        ASSERT_EQ(image.width(), side);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << side << ": outside the rounded corner";
        EXPECT_EQ(image.pixelColor(side / 16, side / 2).rgb(), QColor(0x2F, 0x8A, 0xF7).rgb()) << side << ": accent";
    }

    // Without the file, the window's icon.
    const QString aside = path + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(path, aside));
    const QIcon fallback = Tray::trayIcon();
    QFile::rename(aside, path);
    EXPECT_EQ(fallback.pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
}

TEST(HotKeys, ControlWOnly)
{
    struct Case
    {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool expected;
    };
    const Case cases[] = {
        {QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, false, true},
        {QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, true, true},
        {QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier, false, false},
        {QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, false, false},
        {QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, false, false},
        {QEvent::KeyRelease, Qt::Key_W, Qt::ControlModifier, false, false},
    };
    for (const auto &c : cases) {
        QKeyEvent event(c.type, c.key, c.modifiers, QString(), c.autoRepeat);
        EXPECT_EQ(matchesControlSingleActivator(event), c.expected) << c.key << ' ' << c.modifiers.toInt();
    }
    EXPECT_EQ(controlSingleActivator().toCombined(), (Qt::ControlModifier | Qt::Key_W).toCombined());
}

} // namespace
