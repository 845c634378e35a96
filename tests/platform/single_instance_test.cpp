// The single-instance lock with real processes, the forwarding of a later start's
// arguments, and the relaunch signal.
#include "platform/single_instance.h"

#include "fake_timer_source.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::platform;
using namespace std::chrono_literals;

namespace {

const QString kProbe = QStringLiteral(QUORVEL_INSTANCE_PROBE);

QByteArray runToEnd(QProcess &process, const QStringList &arguments, int *exitCode)
{
    process.start(kProbe, arguments);
    EXPECT_TRUE(process.waitForFinished(15000));
    *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

TEST(SingleInstance, SecondStartForwardsItsDeepLinkAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile legacy(dir.filePath("Tolvane.lock"));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.close();

    QProcess first;
    first.start(kProbe, {dir.path()});
    ASSERT_TRUE(first.waitForReadyRead(15000));
    EXPECT_EQ(first.readLine(), "primary listening\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("Tolvane.lock"))); // the legacy lock is gone
    // Files only: the first instance's socket goes away when it ends.
    const auto files = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    const auto filesBefore = files();
    EXPECT_EQ(filesBefore, QStringList{QStringLiteral("Quorvel.lock")});

    const QString link = QStringLiteral("clash://install-config?url=https%3A%2F%2Fexample.com%2Fsub%3Ftoken%3Dx");
    QProcess second;
    int code = -1;
    EXPECT_EQ(runToEnd(second, {dir.path(), link, QStringLiteral("--minimized")}, &code), "secondary\n");
    EXPECT_EQ(code, 0);

    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(first.readAllStandardOutput(), "activated " + link.toUtf8() + "|--minimized\n");
    // The second start wrote nothing: no signal file, the same files as before.
    EXPECT_FALSE(QFile::exists(dir.filePath("relaunch.signal")));
    EXPECT_EQ(files(), filesBefore);

    // With the first one gone, the lock is free again (it ended with the process).
    QProcess third;
    third.start(kProbe, {dir.path()});
    ASSERT_TRUE(third.waitForReadyRead(15000));
    EXPECT_EQ(third.readLine(), "primary listening\n");
    third.kill();
    third.waitForFinished();
}

TEST(SingleInstance, HeldLockWithoutListenerFallsBackToTheRelaunchSignal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SingleInstanceLock lock(dir.filePath("Quorvel.lock"), dir.filePath("Tolvane.lock"));
    ASSERT_TRUE(lock.acquire());
    // The same process, another open file: flock refuses it too.
    SingleInstanceLock again(dir.filePath("Quorvel.lock"), dir.filePath("Tolvane.lock"));
    EXPECT_FALSE(again.acquire());

    QProcess second;
    int code = -1;
    EXPECT_EQ(runToEnd(second, {dir.path(), QStringLiteral("x")}, &code), "secondary\n");
    EXPECT_EQ(code, 0);
    QFile signal(dir.filePath("relaunch.signal"));
    ASSERT_TRUE(signal.open(QIODevice::ReadOnly));
    const auto text = signal.readAll();
    bool ok = false;
    EXPECT_GT(text.toLongLong(&ok), 1'600'000'000'000'000LL); // microseconds since 1970
    EXPECT_TRUE(ok) << text.constData();
}

TEST(SingleInstance, LockAndServerAreKeyedByTheSameDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    for (const char *name : {"a", "b", "a-link-target"})
        ASSERT_TRUE(QDir().mkpath(dir.filePath(name)));
    ASSERT_TRUE(QFile::link(dir.filePath("a"), dir.filePath("a-link")));

    const auto of = [&](const char *home) { return SingleInstancePaths::forHome(dir.filePath(home), runtime); };
    struct Case {
        const char *first;
        const char *second;
        bool same;
    };
    const Case cases[] = {
        {"a", "a", true},
        {"a", "a/", true},       // another spelling of the folder
        {"a", "a-link", true},   // reached through a link
        {"a", "b", false},       // two data folders, one runtime folder
        {"a", "a-link-target", false},
    };
    for (const auto &c : cases) {
        const auto first = of(c.first);
        const auto second = of(c.second);
        EXPECT_EQ(first.serverName == second.serverName, c.same) << c.first << " / " << c.second;
        const auto folderOf = [](const QString &file) { return QFileInfo(QFileInfo(file).path()).canonicalFilePath(); };
        EXPECT_EQ(folderOf(first.lockFile) == folderOf(second.lockFile), c.same) << c.first << " / " << c.second;
        EXPECT_TRUE(first.serverName.startsWith(runtime + QLatin1Char('/'))) << first.serverName.toStdString();
        // Within the length of a local socket's address.
        EXPECT_LT(first.serverName.toUtf8().size(), 100) << first.serverName.toStdString();
    }

    // Two clients with their own data folders and one runtime folder both run,
    // and a later start of the first reaches the first, not the one started last.
    const auto start = [&](QProcess &process, const char *home, const QStringList &more = {}) {
        process.start(kProbe, QStringList{"--home", dir.filePath(home), runtime} + more);
    };
    QProcess first;
    start(first, "a");
    ASSERT_TRUE(first.waitForReadyRead(15000));
    EXPECT_EQ(first.readLine(), "primary listening\n");
    QProcess second;
    start(second, "b");
    ASSERT_TRUE(second.waitForReadyRead(15000));
    EXPECT_EQ(second.readLine(), "primary listening\n");

    QProcess third;
    start(third, "a", {QStringLiteral("--for-a")});
    ASSERT_TRUE(third.waitForFinished(15000));
    EXPECT_EQ(third.readAllStandardOutput(), "secondary\n");
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.readAllStandardOutput(), "activated --for-a\n");
    EXPECT_FALSE(second.waitForReadyRead(500)) << second.readAllStandardOutput().constData();
    second.kill();
    second.waitForFinished();
}

TEST(SingleInstance, ForwardedArgumentsEncoding)
{
    const QStringList arguments{QStringLiteral("clash://x?y=\"z\"\n"), QString(), QStringLiteral("\u4e2d")};
    EXPECT_EQ(decodeForwardedArguments(encodeForwardedArguments(arguments)), arguments);
    EXPECT_EQ(decodeForwardedArguments("[]\n"), QStringList());
    for (const QByteArray &bad : {QByteArray("[\"a\"]"), QByteArray("{}\n"), QByteArray("[1]\n"), QByteArray("[\n")})
        EXPECT_FALSE(decodeForwardedArguments(bad)) << bad.constData();
}

TEST(SingleInstance, RelaunchWatcherReportsEachNewSignalOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = dir.filePath("relaunch.signal");
    quorvel::testing::FakeTimerSource timers;
    RelaunchSignalWatcher watcher(path, timers);
    QSignalSpy spy(&watcher, &RelaunchSignalWatcher::relaunchRequested);
    watcher.start();

    timers.advance(300ms);
    EXPECT_EQ(spy.count(), 0); // no file

    notifyExistingInstance(path);
    timers.advance(299ms);
    EXPECT_EQ(spy.count(), 0);
    timers.advance(1ms);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(QFile::exists(path));

    // The same text again is no new start; an empty file is none either.
    auto write = [&path](const QByteArray &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("");
    timers.advance(300ms);
    EXPECT_EQ(spy.count(), 1);
    write("1");
    timers.advance(300ms);
    EXPECT_EQ(spy.count(), 2);
    write("1");
    timers.advance(300ms);
    EXPECT_EQ(spy.count(), 2);

    watcher.stop();
    write("2");
    timers.advance(900ms);
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
