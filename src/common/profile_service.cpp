#include "common/profile_service.h"

#include "common/common_print.h"
#include "common/completion.h"
#include "common/file_ext.h"
#include "common/utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace quorvel::common {

using models::Profile;
using models::Script;

// One profile's queue: two updates of one profile run one after the other,
// so the later one cannot be overwritten by the earlier.
struct ProfileService::ProfileLock
{
    bool busy = false;
    std::deque<Completion<bool>> waiters;
};

class ProfileService::LockGuard
{
public:
    explicit LockGuard(std::shared_ptr<ProfileLock> lock)
        : m_lock(std::move(lock))
    {
    }
    LockGuard(LockGuard &&other) noexcept = default;
    LockGuard(const LockGuard &) = delete;
    LockGuard &operator=(const LockGuard &) = delete;
    LockGuard &operator=(LockGuard &&) = delete;
    ~LockGuard()
    {
        if (!m_lock)
            return;
        if (m_lock->waiters.empty()) {
            m_lock->busy = false;
            return;
        }
        // Hand the lock straight to the next waiter; it resumes from the event loop.
        auto next = std::move(m_lock->waiters.front());
        m_lock->waiters.pop_front();
        next.complete(true);
    }

private:
    std::shared_ptr<ProfileLock> m_lock;
};

QCoro::Task<ProfileService::LockGuard> ProfileService::lock(qint64 id)
{
    auto &entry = m_locks[id];
    if (!entry)
        entry = std::make_shared<ProfileLock>();
    std::shared_ptr<ProfileLock> lock = entry;
    if (lock->busy) {
        Completion<bool> turn;
        lock->waiters.push_back(turn);
        auto myTurn = turn.wait();
        co_await myTurn;
    }
    lock->busy = true;
    co_return LockGuard(std::move(lock));
}

ProfileService::ProfileService(AppPath &paths, Request &request, ConfigValidator &validator)
    : m_paths(paths)
    , m_request(request)
    , m_validator(validator)
{
}

QString ProfileService::profileFilePath(const Profile &profile) const
{
    return m_paths.getProfilePath(QString::number(profile.id));
}

std::optional<QByteArray> ProfileService::readProfile(const Profile &profile) const
{
    auto content = FileExt::readIfExists(profileFilePath(profile));
    if (!content || content->isEmpty())
        return std::nullopt;
    return content;
}

QCoro::Task<Profile> ProfileService::update(Profile profile)
{
    auto guard = co_await lock(profile.id);
    const HttpResponse response = co_await m_request.getFileResponseForUrl(profile.url);
    const auto disposition = response.header("content-disposition");
    const auto userInfo = response.header("subscription-userinfo");

    QString label = QString::number(profile.id);
    for (const auto &candidate : {std::optional<QString>(profile.label), Utils::getFileNameForDisposition(disposition)}) {
        if (candidate && !candidate->trimmed().isEmpty()) {
            label = candidate->trimmed();
            break;
        }
    }
    profile.label = label;
    profile.subscriptionInfo = models::SubscriptionInfo::formHString(userInfo);
    co_return co_await saveFileLocked(std::move(profile), response.body);
}

QCoro::Task<Profile> ProfileService::saveFile(Profile profile, QByteArray bytes)
{
    auto guard = co_await lock(profile.id);
    co_return co_await saveFileLocked(std::move(profile), std::move(bytes));
}

QCoro::Task<Profile> ProfileService::saveFileLocked(Profile profile, QByteArray bytes)
{
    // An exclusively created, unpredictably named file that is removed when
    // this scope ends, whatever the outcome.
    auto temp = FileExt::createTempFile(m_paths.tempDirPath(), QStringLiteral("temp"));
    if (temp->write(bytes) != bytes.size() || !temp->flush())
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(temp->fileName(), temp->errorString()).toStdString());
    temp->close();
    const QString message = co_await m_validator.validateConfig(QDir::toNativeSeparators(temp->fileName()));
    if (!message.isEmpty())
        throw ConfigRejected(message.toStdString());
    FileExt::writeAtomically(profileFilePath(profile), bytes);
    profile.lastUpdateDate = QDateTime::currentDateTime();
    co_return profile;
}

QCoro::Task<std::optional<Profile>> ProfileService::checkAndUpdateAndCopy(Profile profile)
{
    if (readProfile(profile) || profile.url.isEmpty())
        co_return std::nullopt;
    co_return co_await update(std::move(profile));
}

QString ProfileService::scriptPath(const Script &script) const
{
    return m_paths.getScriptPath(QString::number(script.id));
}

std::optional<QString> ProfileService::scriptContent(const Script &script) const
{
    const auto content = FileExt::readIfExists(scriptPath(script));
    if (!content)
        return std::nullopt;
    return QString::fromUtf8(*content);
}

Script ProfileService::saveScript(const Script &script, const QString &content) const
{
    FileExt::writeAtomically(scriptPath(script), content.toUtf8());
    Script saved = script;
    saved.lastUpdateTime = QDateTime::currentDateTime();
    return saved;
}

} // namespace quorvel::common
