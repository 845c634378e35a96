// The keychain store's own part: a job the keychain never answers must still come
// back, as a failure, once the limit is up (a sign-in waited for ever on one), and a
// job that answers is read as it answered. The jobs are held back by the launcher,
// so no real keychain or session bus is reached.
#include "common/credential_store.h"
#include "common/wait_for_task.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <qt6keychain/keychain.h>

#include <chrono>
#include <memory>
#include <vector>

using quorvel::common::KeychainCredentialStore;
using quorvel::common::waitForTask;
using namespace std::chrono_literals;

namespace {

const QString kService = QStringLiteral("quorvel-keychain-test");
const QString kKey = QStringLiteral("session");

} // namespace

TEST(KeychainCredentialStore, AJobWithoutAnswerFailsAtTheLimit)
{
    std::vector<std::unique_ptr<QKeychain::Job>> held; // never set going, never answered
    KeychainCredentialStore store(kService, 50ms, [&](QKeychain::Job *job) { held.emplace_back(job); });
    EXPECT_FALSE(waitForTask(store.write(kKey, QStringLiteral("secret"))));
    EXPECT_EQ(waitForTask(store.read(kKey)), std::nullopt);
    EXPECT_FALSE(waitForTask(store.remove(kKey)));
    EXPECT_EQ(held.size(), 3u);
}

TEST(KeychainCredentialStore, AnAnswerInTimeIsTaken)
{
    // Each job answers from the event loop with no error, as a keychain that has
    // the entry (its text stays empty here) or that stored or removed it.
    std::vector<std::unique_ptr<QKeychain::Job>> held;
    KeychainCredentialStore store(kService, 10s, [&](QKeychain::Job *job) {
        held.emplace_back(job);
        QTimer::singleShot(0, job, [job] { Q_EMIT job->finished(job); });
    });
    EXPECT_TRUE(waitForTask(store.write(kKey, QStringLiteral("secret"))));
    EXPECT_EQ(waitForTask(store.read(kKey)), QString());
    EXPECT_TRUE(waitForTask(store.remove(kKey)));
}
