#include "core/bridge/local_pipe_server.h"

#include "core/bridge/frame_socket.h"
#include "core/bridge/frame_stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace quorvel::core {

QByteArray makeFrame(FrameKind kind, QByteArray payload)
{
    payload.prepend(static_cast<char>(kind));
    return payload;
}

#ifndef Q_OS_WIN
namespace {
// The folder must be ours alone: a real directory (no link), owned by us, with no
// access for group or others. Anything else could let another user swap the socket.
void requirePrivateDirectory(const QByteArray &path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(path.constData(), 0700) != 0 || ::lstat(path.constData(), &info) != 0)
            throw std::runtime_error("cannot create the pipe folder " + path.toStdString() + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        throw std::runtime_error("the pipe folder " + path.toStdString() + " is not private to this user");
}
} // namespace
#endif

QString privatePipeDirectory()
{
#ifdef Q_OS_WIN
    return {};
#else
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString dir = QDir(base).filePath(QStringLiteral("quorvel-%1").arg(::geteuid()));
    requirePrivateDirectory(QFile::encodeName(dir));
    return dir;
#endif
}

QString pipeNameFor(int number)
{
    const QString leaf = QStringLiteral("QuorvelCore_%1").arg(number);
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\pipe\\") + leaf;
#else
    return QDir(privatePipeDirectory()).filePath(leaf);
#endif
}

const QString &corePipeName()
{
    static const QString name = pipeNameFor(static_cast<int>(QRandomGenerator::global()->bounded(10000)));
    return name;
}

bool pipeServerAnswers(const QString &pipeName)
{
    QLocalSocket probe;
    probe.connectToServer(pipeName);
    // A socket file without a server refuses at once; a live server accepts at once.
    const bool answers = probe.waitForConnected(1000);
    probe.abort();
    return answers;
}

std::optional<PeerIdentity> peerIdentity(const QLocalSocket &socket)
{
    return peerIdentity(socket.socketDescriptor());
}

std::optional<PeerIdentity> peerIdentity(qintptr descriptor)
{
    if (descriptor == -1)
        return std::nullopt;
#ifdef Q_OS_WIN
    ULONG pid = 0;
    if (!GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(descriptor), &pid))
        return std::nullopt;
    return PeerIdentity{static_cast<qint64>(pid), -1};
#else
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return PeerIdentity{static_cast<qint64>(credentials.pid), static_cast<qint64>(credentials.uid)};
#endif
}

#ifdef Q_OS_WIN
// Whether process `pid` runs the program at `path`. A core started by the helper runs as
// the system account, whose token a user may not read; its image name can be read.
static bool runsFrom(qint64 pid, const QString &path)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return false;
    wchar_t buffer[4096];
    DWORD length = sizeof(buffer) / sizeof(buffer[0]);
    const bool read = QueryFullProcessImageNameW(process, 0, buffer, &length) != 0;
    CloseHandle(process);
    if (!read)
        return false;
    const QString image = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(buffer, static_cast<int>(length))));
    const QString expected = QDir::cleanPath(QDir::fromNativeSeparators(QDir(path).absolutePath()));
    return image.compare(expected, Qt::CaseInsensitive) == 0;
}
#endif

#ifndef Q_OS_WIN
namespace {
// Hands each accepted socket over as it is: wrapping it in a QLocalSocket first
// would put Qt's reads (a size query before every read, a ring buffer) on every
// message's way.
class BareSocketListener final : public QLocalServer
{
public:
    BareSocketListener(std::function<void(qintptr)> onIncoming, QObject *parent)
        : QLocalServer(parent), m_onIncoming(std::move(onIncoming))
    {
    }

protected:
    void incomingConnection(quintptr descriptor) override { m_onIncoming(static_cast<qintptr>(descriptor)); }

private:
    std::function<void(qintptr)> m_onIncoming;
};
} // namespace
#endif

LocalPipeServer::LocalPipeServer(QObject *parent, std::uint32_t maxFrameSize)
    : QObject(parent), m_decoder(maxFrameSize), m_maxFrameSize(maxFrameSize)
{
}

LocalPipeServer::~LocalPipeServer()
{
    m_sink = nullptr;
    stopIpcServer();
}

void LocalPipeServer::deliver(FrameKind kind, QByteArray payload)
{
    // Straight to the transport: a reply completes its request at once, and the
    // waiting coroutine resumes from the event loop anyway (never on this stack).
    if (m_sink)
        m_sink(makeFrame(kind, std::move(payload)));
}

QString LocalPipeServer::restartIpcServer(const QString &pipeName, FrameSink sink)
{
    stopIpcServer();
    m_sink = std::move(sink);
    // A socket file left by an earlier run is removed, but a live server there (a
    // second client, another user's process on Windows) is left alone: another
    // number is chosen instead.
    QString name = pipeName;
    for (int attempt = 0; pipeServerAnswers(name); ++attempt) {
        if (attempt >= 20)
            throw std::runtime_error("no free pipe name next to " + pipeName.toStdString());
        name = pipeNameFor(static_cast<int>(QRandomGenerator::global()->bounded(10000)));
    }
#ifdef Q_OS_WIN
    auto *server = new QLocalServer(this);
#else
    auto *server = new BareSocketListener([this](qintptr descriptor) { onIncoming(descriptor); }, this);
#endif
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        const QString error = server->errorString();
        delete server;
        throw std::runtime_error(error.toStdString());
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &LocalPipeServer::onNewConnection);
    // The ready frame still comes from the event loop, after the caller has taken
    // the name this returns.
    const auto generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation)
                deliver(FrameKind::ready);
        },
        Qt::QueuedConnection);
    return name;
}

void LocalPipeServer::stopIpcServer()
{
    ++m_generation;
#ifndef Q_OS_WIN
    if (m_stream) {
        FrameStream *stream = m_stream;
        m_stream.clear();
        stream->abort();
        stream->deleteLater();
    }
#endif
    if (m_peer) {
        QLocalSocket *peer = m_peer;
        m_peer.clear();
        peer->disconnect(this);
        peer->abort();
        peer->deleteLater();
    }
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server.clear();
    }
    m_decoder.reset();
}

void LocalPipeServer::expectPeerProcess(qint64 pid)
{
    m_ownPids.insert(pid);
}

void LocalPipeServer::expectHelperPeerProcess(qint64 pid)
{
    m_helperPids.insert(pid);
}

void LocalPipeServer::expectHelperPeer(const QString &corePath)
{
    m_helperCorePath = corePath;
}

void LocalPipeServer::clearExpectedPeers()
{
    m_ownPids.clear();
    m_helperPids.clear();
    m_helperCorePath.reset();
}

bool LocalPipeServer::hasPeer() const
{
    return !m_peer.isNull() || !m_stream.isNull();
}

bool LocalPipeServer::acceptable(const std::optional<PeerIdentity> &peer) const
{
    if (!peer)
        return false;
#ifdef Q_OS_WIN
    if (m_ownPids.count(peer->pid) > 0 || m_helperPids.count(peer->pid) > 0)
        return true;
    return m_helperCorePath && runsFrom(peer->pid, *m_helperCorePath);
#else
    const auto self = static_cast<qint64>(::geteuid());
    if (m_ownPids.count(peer->pid) > 0)
        return peer->uid == self;
    if (m_helperPids.count(peer->pid) > 0)
        return peer->uid == self || peer->uid == 0;
    // The administrator can do anything on this machine anyway.
    return m_helperCorePath && peer->uid == 0;
#endif
}

void LocalPipeServer::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        const auto identity = peerIdentity(*socket);
        if (hasPeer() || !acceptable(identity)) {
            ++m_rejected;
            deliver(FrameKind::error,
                    QStringLiteral("Rejected pipe client (pid %1)").arg(identity ? identity->pid : -1).toUtf8());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_peer = socket;
        m_decoder.reset();
        connect(socket, &QLocalSocket::readyRead, this, &LocalPipeServer::onPeerReadyRead);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { onPeerDisconnected(socket); });
        deliver(FrameKind::connected);
        // Bytes may already be waiting.
        if (socket->bytesAvailable() > 0)
            onPeerReadyRead();
    }
}

void LocalPipeServer::onIncoming(qintptr descriptor)
{
#ifdef Q_OS_WIN
    (void)descriptor;
#else
    const auto identity = peerIdentity(descriptor);
    if (hasPeer() || !acceptable(identity)) {
        ++m_rejected;
        ::close(static_cast<int>(descriptor));
        deliver(FrameKind::error, QStringLiteral("Rejected pipe client (pid %1)").arg(identity ? identity->pid : -1).toUtf8());
        return;
    }
    auto *stream = new FrameStream(m_maxFrameSize, this);
    stream->adopt(static_cast<int>(descriptor));
    // The sink may stop or restart the server, which closes this stream: what it
    // read after that belongs to nobody.
    stream->setHandlers(
        [this, stream](QByteArray message) {
            if (m_stream == stream)
                deliver(FrameKind::data, std::move(message));
        },
        [this, stream] { onStreamClosed(stream); });
    m_stream = stream;
    deliver(FrameKind::connected);
#endif
}

void LocalPipeServer::onStreamClosed(FrameStream *stream)
{
#ifdef Q_OS_WIN
    (void)stream;
#else
    if (stream != m_stream)
        return;
    if (const auto rejected = stream->rejectedLength(); rejected > 0) {
        deliver(FrameKind::error, QStringLiteral("Message of %1 bytes exceeds the limit of %2 bytes; connection dropped")
                                      .arg(rejected)
                                      .arg(m_maxFrameSize)
                                      .toUtf8());
        if (stream != m_stream)
            return;
    }
    m_stream.clear();
    stream->deleteLater();
    deliver(FrameKind::disconnected);
#endif
}

void LocalPipeServer::onPeerReadyRead()
{
    if (!m_peer)
        return;
    const auto generation = m_generation;
    QLocalSocket *peer = m_peer;
    // Copied from the socket's buffer straight into the decoder's: readAll() would
    // hand over the socket's whole read chunk (16 KB) and make it allocate a fresh
    // one for every message.
    const qint64 available = peer->bytesAvailable();
    if (available > 0) {
        if (char *tail = m_decoder.prepare(static_cast<qsizetype>(available)))
            m_decoder.commit(static_cast<qsizetype>(std::max<qint64>(0, peer->read(tail, available))));
        else
            peer->skip(available);
    }
    // The sink may stop or restart the server; what is left then belongs to nobody.
    while (generation == m_generation && m_peer == peer) {
        auto message = m_decoder.next();
        if (!message)
            break;
        deliver(FrameKind::data, std::move(*message));
    }
    if (generation == m_generation && m_peer == peer && m_decoder.failed()) {
        deliver(FrameKind::error, QStringLiteral("Message of %1 bytes exceeds the limit of %2 bytes; connection dropped")
                                      .arg(m_decoder.rejectedLength())
                                      .arg(m_maxFrameSize)
                                      .toUtf8());
        if (m_peer)
            m_peer->abort();
    }
}

void LocalPipeServer::onPeerDisconnected(QLocalSocket *socket)
{
    if (socket != m_peer)
        return;
    m_peer.clear();
    m_decoder.reset();
    socket->deleteLater();
    deliver(FrameKind::disconnected);
}

void LocalPipeServer::sendIpcMessage(const QByteArray &message)
{
#ifdef Q_OS_WIN
    const bool streamOpen = false;
#else
    const bool streamOpen = m_stream && m_stream->isOpen();
#endif
    if (!streamOpen && (!m_peer || m_peer->state() != QLocalSocket::ConnectedState)) {
        deliver(FrameKind::error, QByteArrayLiteral("No core connected; message not sent"));
        return;
    }
    if (static_cast<quint64>(message.size()) > m_maxFrameSize) {
        deliver(FrameKind::error, QByteArrayLiteral("Message exceeds the size limit; not sent"));
        return;
    }
#ifndef Q_OS_WIN
    if (streamOpen) {
        m_stream->writeFrame(message);
        return;
    }
#endif
    writeFrame(*m_peer, message);
}

} // namespace quorvel::core

#include "moc_local_pipe_server.cpp"
