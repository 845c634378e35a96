#include "common/credential_store.h"

#include "common/common_print.h"

#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

namespace quorvel::common {

QString davCredentialKey(const QString &uri, const QString &user)
{
    return QStringLiteral("webdav:%1@%2").arg(user, uri);
}

KeychainCredentialStore::KeychainCredentialStore(QString service, std::chrono::milliseconds answerLimit,
                                                 Launcher launcher)
    : m_service(std::move(service))
    , m_answerLimit(answerLimit)
    , m_launcher(std::move(launcher))
{
}

QCoro::Task<bool> KeychainCredentialStore::answered(QKeychain::Job *job)
{
    // Listening before the job is set going, so an answer given at once is not missed.
    auto answer = qCoro(job, &QKeychain::Job::finished, m_answerLimit);
    if (m_launcher)
        m_launcher(job);
    else
        job->start();
    const auto finished = co_await answer;
    if (!finished) {
        // The job stays with the keychain, which may still answer (and then deletes
        // it); deleting it here would leave the keychain a dangling job.
        CommonPrint::instance().log(
            QStringLiteral("keychain gave no answer within %1 s").arg(m_answerLimit.count() / 1000.0),
            models::LogLevel::warning);
    }
    co_return finished.has_value();
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    auto answer = answered(job);
    if (!co_await answer || job->error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(secret);
    auto answer = answered(job);
    if (!co_await answer)
        co_return false;
    co_return job->error() == QKeychain::NoError;
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    auto answer = answered(job);
    if (!co_await answer)
        co_return false;
    co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    if (!entries.contains(key))
        co_return std::nullopt;
    co_return entries.value(key);
}

QCoro::Task<bool> MemoryCredentialStore::write(QString key, QString secret)
{
    if (failWrites)
        co_return false;
    entries.insert(key, secret);
    co_return true;
}

QCoro::Task<bool> MemoryCredentialStore::remove(QString key)
{
    entries.remove(key);
    co_return true;
}

} // namespace quorvel::common
