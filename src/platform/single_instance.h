#pragma once
// Only one client runs per user. The first process holds an OS file lock for its
// whole life and listens on a local socket in the user's private runtime folder;
// a later start forwards its arguments (a deep link included) there and ends
// before it touches the settings or the database. When forwarding is impossible
// (an instance that does not listen), the relaunch signal file wakes the first one.
#include "common/timer_source.h"

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel::platform {

/// The exclusive lock on the lock file. Never deleted; the lock ends with the process.
class SingleInstanceLock
{
public:
    SingleInstanceLock(QString lockFilePath, QString legacyLockFilePath);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    /// Creates and locks the file without waiting, then deletes the legacy lock
    /// file. Any failure gives false: the process counts as a second instance.
    [[nodiscard]] bool acquire();
    [[nodiscard]] bool isHeld() const { return m_held; }

private:
    void release();

    QString m_path;
    QString m_legacyPath;
    bool m_held = false;
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

/// Writes the current time in microseconds as the signal's whole content; errors
/// are logged and swallowed.
void notifyExistingInstance(const QString &signalPath);

/// The running instance's side of the relaunch signal: polls the file every 300 ms
/// and, when its text is not empty and differs from the text seen last, reports
/// it and deletes the file.
class RelaunchSignalWatcher : public QObject
{
    Q_OBJECT
public:
    RelaunchSignalWatcher(QString signalPath, common::TimerSource &timers, QObject *parent = nullptr);
    ~RelaunchSignalWatcher() override;

    void start();
    void stop();

    static constexpr std::chrono::milliseconds kInterval{300};

Q_SIGNALS:
    void relaunchRequested();

private:
    void poll();

    QString m_path;
    common::TimerSource &m_timers;
    common::TimerSource::TimerId m_timer = 0;
    QString m_lastSeen;
};

/// Names and files of the single-instance machinery.
struct SingleInstancePaths
{
    QString lockFile;
    QString legacyLockFile;
    QString relaunchSignal;
    /// The local server: a socket path in the private runtime folder (Linux) or
    /// a pipe name (Windows).
    QString serverName;

    /// The client's standard places (home folder, runtime folder).
    [[nodiscard]] static SingleInstancePaths standard();
    /// The places for the client whose data lives in `homeDir`. The lock lies
    /// in that folder, so one client runs per data folder; the server is named
    /// after the same folder (a digest of its canonical path) so that a later
    /// start always reaches the instance that holds the lock it found taken.
    /// `runtimeDir` holds the socket (Linux); unused on Windows.
    [[nodiscard]] static SingleInstancePaths forHome(const QString &homeDir, const QString &runtimeDir);
};

/// The first instance: holds the lock, listens, and reports the arguments that
/// later starts forward.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    /// Null when another instance runs: this start's arguments were forwarded
    /// (or, failing that, the relaunch signal was written) and the caller ends
    /// with code 0. Otherwise this process is the one instance.
    [[nodiscard]] static std::unique_ptr<SingleInstance> claim(const SingleInstancePaths &paths,
                                                               const QStringList &arguments);

    /// A later start's arguments, without the program name.
    static bool forward(const QString &serverName, const QStringList &arguments,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }

Q_SIGNALS:
    /// Another start asked for this instance (with its arguments, maybe empty).
    void activated(const QStringList &arguments);

private:
    explicit SingleInstance(std::unique_ptr<SingleInstanceLock> lock);
    bool listen(const QString &serverName);
    void onConnection();

    std::unique_ptr<SingleInstanceLock> m_lock;
    QLocalServer m_server;
};

/// The encoding of forwarded arguments (one JSON array of texts and a line
/// feed) and its reading; none for anything else.
[[nodiscard]] QByteArray encodeForwardedArguments(const QStringList &arguments);
[[nodiscard]] std::optional<QStringList> decodeForwardedArguments(const QByteArray &data);

/// Whether the other end of a connected local socket runs as this user.
[[nodiscard]] bool isPeerSameUser(qintptr socketDescriptor);

} // namespace quorvel::platform
