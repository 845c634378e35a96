// The system keychain behind a session bus that accepts the connection and never
// says a word: every call must still come back, as a failure, once its limit is up
// (without the limit the first call never returns and the test runs into its time-out).
#include "common/credential_store.h"
#include "common/wait_for_task.h"

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <chrono>
#include <vector>

using quorvel::common::KeychainCredentialStore;
using quorvel::common::waitForTask;
using namespace std::chrono_literals;

TEST(KeychainCredentialStore, ASilentSecretServiceCountsAsFailed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QLocalServer bus;
    ASSERT_TRUE(bus.listen(dir.filePath(QStringLiteral("bus"))));
    std::vector<QLocalSocket *> held; // kept open and unanswered
    QObject::connect(&bus, &QLocalServer::newConnection, [&] {
        while (bus.hasPendingConnections())
            held.push_back(bus.nextPendingConnection());
    });
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus.fullServerName().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");

    KeychainCredentialStore store(QStringLiteral("quorvel-keychain-test"), 1500ms);
    EXPECT_FALSE(waitForTask(store.write(QStringLiteral("session"), QStringLiteral("secret"))));
    EXPECT_EQ(waitForTask(store.read(QStringLiteral("session"))), std::nullopt);
    EXPECT_FALSE(waitForTask(store.remove(QStringLiteral("session"))));
}
