#pragma once

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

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
    explicit KeychainCredentialStore(QString service = QStringLiteral("Quorvel"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QString m_service;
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
