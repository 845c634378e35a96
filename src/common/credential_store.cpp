#include "common/credential_store.h"

#include "common/common_print.h"
#include "common/completion.h"
#include "common/timer_source.h"

#include <qt6keychain/keychain.h>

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

QCoro::Task<std::optional<KeychainCredentialStore::Answer>> KeychainCredentialStore::answered(QKeychain::Job *job)
{
    // The answer is taken by a plain connection made before the job is set going (the
    // job deletes itself right after answering, before a waiter resumes), and the wait
    // on it is the client's own bounded one: an awaiter object on the job's signal,
    // awaited as a temporary of a co_await, is what GCC 12 may destroy twice and so
    // disconnect before the answer comes.
    Completion<Answer> answer;
    QObject::connect(job, &QKeychain::Job::finished, job, [answer, job]() mutable {
        Answer taken{int(job->error()), QString()};
        if (const auto *reading = qobject_cast<const QKeychain::ReadPasswordJob *>(job))
            taken.text = reading->textData();
        answer.complete(std::move(taken));
    });
    if (m_launcher)
        m_launcher(job);
    else
        job->start();
    auto wait = answer.wait(QtTimerSource::instance(), m_answerLimit);
    std::optional<Answer> finished = co_await wait;
    if (!finished) {
        // The job stays with the keychain, which may still answer (and then deletes
        // it); deleting it here would leave the keychain a dangling job.
        CommonPrint::instance().log(
            QStringLiteral("keychain gave no answer within %1 s").arg(m_answerLimit.count() / 1000.0),
            models::LogLevel::warning);
    }
    co_return finished;
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    auto waiting = answered(job);
    const std::optional<Answer> answer = co_await waiting;
    if (!answer || answer->error != QKeychain::NoError)
        co_return std::nullopt;
    co_return answer->text;
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(secret);
    auto waiting = answered(job);
    const std::optional<Answer> answer = co_await waiting;
    co_return answer && answer->error == QKeychain::NoError;
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    auto waiting = answered(job);
    const std::optional<Answer> answer = co_await waiting;
    co_return answer && (answer->error == QKeychain::NoError || answer->error == QKeychain::EntryNotFound);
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
