#include "platform/single_instance.h"

#include "common/app_path.h"
#include "common/common_print.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::platform {

namespace {
constexpr qsizetype kMaxForwarded = 64 * 1024;
}

// ---------------------------------------------------------------------------
// Lock

SingleInstanceLock::SingleInstanceLock(QString lockFilePath, QString legacyLockFilePath)
    : m_path(std::move(lockFilePath)), m_legacyPath(std::move(legacyLockFilePath))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

void SingleInstanceLock::release()
{
#ifdef Q_OS_WIN
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
#else
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
#endif
    m_held = false;
}

bool SingleInstanceLock::acquire()
{
    if (m_held)
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
#ifdef Q_OS_WIN
    HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(m_path.utf16()), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        CloseHandle(handle);
        return false;
    }
    m_handle = handle;
#else
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
#endif
    // The legacy file cannot be deleted while an old client still holds it open
    // (Windows): then that client runs and this start is the second one.
    if (QFile::exists(m_legacyPath) && !QFile::remove(m_legacyPath)) {
        release();
        return false;
    }
    m_held = true;
    return true;
}

// ---------------------------------------------------------------------------
// Relaunch signal

void notifyExistingInstance(const QString &signalPath)
{
    try {
        if (!QDir().mkpath(QFileInfo(signalPath).absolutePath()))
            throw std::runtime_error("cannot create the folder");
        QSaveFile file(signalPath);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const auto micros = QDateTime::currentMSecsSinceEpoch() * 1000;
        file.write(QByteArray::number(micros));
        if (!file.commit())
            throw std::runtime_error(file.errorString().toStdString());
    } catch (const std::exception &error) {
        common::commonPrint().log(QStringLiteral("notify existing instance failed: %1").arg(QString::fromUtf8(error.what())),
                                  models::LogLevel::warning);
    }
}

RelaunchSignalWatcher::RelaunchSignalWatcher(QString signalPath, common::TimerSource &timers, QObject *parent)
    : QObject(parent), m_path(std::move(signalPath)), m_timers(timers)
{
}

RelaunchSignalWatcher::~RelaunchSignalWatcher()
{
    stop();
}

void RelaunchSignalWatcher::start()
{
    if (m_timer == 0)
        m_timer = m_timers.startSingleShot(kInterval, [this] { poll(); });
}

void RelaunchSignalWatcher::stop()
{
    if (m_timer != 0)
        m_timers.cancel(m_timer);
    m_timer = 0;
}

void RelaunchSignalWatcher::poll()
{
    m_timer = m_timers.startSingleShot(kInterval, [this] { poll(); });
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto text = QString::fromUtf8(file.read(256)).trimmed();
    file.close();
    if (text.isEmpty() || text == m_lastSeen)
        return;
    m_lastSeen = text;
    QFile::remove(m_path);
    Q_EMIT relaunchRequested();
}

// ---------------------------------------------------------------------------
// Forwarding

QByteArray encodeForwardedArguments(const QStringList &arguments)
{
    return QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QStringList> decodeForwardedArguments(const QByteArray &data)
{
    if (!data.endsWith('\n'))
        return std::nullopt;
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(data.chopped(1), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList arguments;
    for (const auto &value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        arguments.append(value.toString());
    }
    return arguments;
}

bool isPeerSameUser(qintptr socketDescriptor)
{
#ifdef Q_OS_WIN
    // The server is created for this user only (QLocalServer::UserAccessOption),
    // so only this user's processes can connect at all.
    Q_UNUSED(socketDescriptor);
    return true;
#else
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
#endif
}

SingleInstancePaths SingleInstancePaths::standard()
{
    auto &paths = common::appPath();
    try {
        // Owner-only, as the home folder always is; a failure shows when the lock is taken.
        paths.ensureHomeDir();
    } catch (const std::exception &) {
    }
    QString runtime;
#ifndef Q_OS_WIN
    // The runtime folder is private to the user (0700), so no other user can
    // put a socket in our place; Qt checks that when it names the folder.
    runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
    auto result = forHome(paths.homeDirPath(), runtime);
    // The lock's names stay those of the data folder the client really uses.
    result.lockFile = paths.lockFilePath();
    result.legacyLockFile = paths.legacyLockFilePath();
    result.relaunchSignal = paths.relaunchSignalFilePath();
    return result;
}

SingleInstancePaths SingleInstancePaths::forHome(const QString &homeDir, const QString &runtimeDir)
{
    const QDir home(homeDir);
    // The same folder named another way (a trailing separator, a link) is the
    // same instance: its canonical path when it exists, else its clean one.
    QString canonical = QFileInfo(homeDir).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QFileInfo(homeDir).absoluteFilePath());
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    SingleInstancePaths result{home.filePath(QStringLiteral("Quorvel.lock")), home.filePath(QStringLiteral("Tolvane.lock")),
                               home.filePath(QStringLiteral("relaunch.signal")), {}};
#ifdef Q_OS_WIN
    Q_UNUSED(runtimeDir);
    result.serverName = QStringLiteral("QuorvelInstance-") + qEnvironmentVariable("USERNAME") + u'-' + key;
#else
    result.serverName = QDir(runtimeDir).filePath(QStringLiteral("quorvel-instance-") + key);
#endif
    return result;
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const SingleInstancePaths &paths, const QStringList &arguments)
{
    auto lock = std::make_unique<SingleInstanceLock>(paths.lockFile, paths.legacyLockFile);
    if (!lock->acquire()) {
        if (!forward(paths.serverName, arguments))
            notifyExistingInstance(paths.relaunchSignal);
        return nullptr;
    }
    std::unique_ptr<SingleInstance> instance(new SingleInstance(std::move(lock)));
    if (!instance->listen(paths.serverName)) {
        common::commonPrint().log(QStringLiteral("single instance: cannot listen for later starts: %1")
                                      .arg(instance->m_server.errorString()),
                                  models::LogLevel::warning);
    }
    return instance;
}

bool SingleInstance::forward(const QString &serverName, const QStringList &arguments,
                             std::chrono::milliseconds timeout)
{
    const int ms = static_cast<int>(timeout.count());
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(ms))
        return false;
    // The arguments may carry a subscription link: only this user's instance gets them.
    if (!isPeerSameUser(socket.socketDescriptor()))
        return false;
    socket.write(encodeForwardedArguments(arguments));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(ms))
            return false;
    }
    // The instance answers once it has read everything.
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(ms))
            break;
        answer += socket.readAll();
    }
    return answer.startsWith("ok\n");
}

SingleInstance::SingleInstance(std::unique_ptr<SingleInstanceLock> lock) : m_lock(std::move(lock))
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

bool SingleInstance::listen(const QString &serverName)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket left there belongs to an instance that died.
    QLocalServer::removeServer(serverName);
    return m_server.listen(serverName);
}

void SingleInstance::onConnection()
{
    while (auto *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isPeerSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (buffer->size() > kMaxForwarded) {
                socket->abort();
                return;
            }
            if (!buffer->endsWith('\n'))
                return;
            const auto arguments = decodeForwardedArguments(*buffer);
            socket->write(arguments ? "ok\n" : "bad\n");
            socket->flush(); // the answer must not wait for an event loop that may end now
            socket->disconnectFromServer();
            if (arguments)
                Q_EMIT activated(*arguments);
        });
    }
}

} // namespace quorvel::platform

#include "moc_single_instance.cpp"
