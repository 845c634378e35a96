#pragma once

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace QKeychain {
class Job;
}

namespace quorvel::common {

/// The platform's protected per-user store for secrets (the WebDAV password).
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    /// None when there is no entry or it cannot be read.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    /// False when the secret could not be stored.
    [[nodiscard]] virtual QCoro::Task<bool> write(QString key, QString secret) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> remove(QString key) = 0;
};

/// The system keychain (Credential Manager, Secret Service, Keychain) through QtKeychain.
class KeychainCredentialStore final : public CredentialStore
{
public:
    /// Sets a keychain job going; the store calls `start()` unless given another.
    using Launcher = std::function<void(QKeychain::Job *)>;

    /// A job that gives no answer within `answerLimit` counts as failed (a read finds
    /// nothing, a write or removal did not happen): without a reachable session bus the
    /// secret service has been seen never to answer, and a sign-in waited for ever.
    /// The limit leaves room for a keychain that asks the user to unlock it.
    explicit KeychainCredentialStore(QString service = QStringLiteral("Quorvel"),
                                     std::chrono::milliseconds answerLimit = std::chrono::seconds(30),
                                     Launcher launcher = {});
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    /// What a job answered, taken when it answers: the job deletes itself right after.
    struct Answer
    {
        int error = 0; // QKeychain::Error
        QString text;
    };
    QCoro::Task<std::optional<Answer>> answered(QKeychain::Job *job);

    QString m_service;
    std::chrono::milliseconds m_answerLimit;
    Launcher m_launcher;
};

/// Keeps secrets in memory only; for tests.
class MemoryCredentialStore final : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<bool> remove(QString key) override;

    QHash<QString, QString> entries;
    bool failWrites = false;
};

/// The entry name of a WebDAV account's password.
[[nodiscard]] QString davCredentialKey(const QString &uri, const QString &user);

} // namespace quorvel::common
