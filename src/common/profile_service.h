#pragma once

#include "common/app_path.h"
#include "common/request.h"
#include "models/profile.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::common {

/// The core's check of a configuration file, set by the core bridge.
class ConfigValidator
{
public:
    virtual ~ConfigValidator() = default;
    /// An empty text when the file holds a valid core configuration, else the
    /// core's message.
    [[nodiscard]] virtual QCoro::Task<QString> validateConfig(QString path) = 0;
};

/// The core rejected a profile's content; the message is the core's own.
class ConfigRejected : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Downloads, validates and stores profile contents, and keeps script texts.
/// The callers store the returned records; nothing here touches the database.
class ProfileService
{
public:
    ProfileService(AppPath &paths, Request &request, ConfigValidator &validator);

    /// Downloads the profile's address, validates and saves the content and
    /// returns the updated copy (label, subscription info, update time).
    [[nodiscard]] QCoro::Task<models::Profile> update(models::Profile profile);

    /// Validates `bytes` through the core and writes them as the profile's
    /// content. Throws ConfigRejected with the core's message.
    [[nodiscard]] QCoro::Task<models::Profile> saveFile(models::Profile profile, QByteArray bytes);

    /// The result of update() when the profile's content is missing (or
    /// empty) and it has an address; none otherwise.
    [[nodiscard]] QCoro::Task<std::optional<models::Profile>> checkAndUpdateAndCopy(models::Profile profile);

    [[nodiscard]] QString profileFilePath(const models::Profile &profile) const;
    /// The stored content; none when the file is missing or empty. Never
    /// creates the file.
    [[nodiscard]] std::optional<QByteArray> readProfile(const models::Profile &profile) const;

    [[nodiscard]] QString scriptPath(const models::Script &script) const;
    /// None when the script's file does not exist.
    [[nodiscard]] std::optional<QString> scriptContent(const models::Script &script) const;
    /// Writes the text atomically and returns a copy updated now.
    [[nodiscard]] models::Script saveScript(const models::Script &script, const QString &content) const;

private:
    struct ProfileLock;
    class LockGuard;
    [[nodiscard]] QCoro::Task<LockGuard> lock(qint64 id);
    [[nodiscard]] QCoro::Task<models::Profile> saveFileLocked(models::Profile profile, QByteArray bytes);

    AppPath &m_paths;
    Request &m_request;
    ConfigValidator &m_validator;
    std::map<qint64, std::shared_ptr<ProfileLock>> m_locks;
};

} // namespace quorvel::common
