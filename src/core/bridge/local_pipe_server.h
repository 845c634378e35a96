#pragma once
// The pipe server the client hosts for the core: a QLocalServer (a Unix socket in a
// private per-user folder here, a named pipe on Windows) with length-prefixed
// messages. A connecting peer is checked against the process the client started
// (or a helper-started core it was told about); any other peer is dropped.
#include "core/bridge/corelink_api.h"
#include "core/bridge/frame_codec.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <optional>
#include <set>

namespace quorvel::core {

// Folder of the pipe on this platform (created 0700 and owned by the user on Unix).
// Throws std::runtime_error when it cannot be made private.
[[nodiscard]] QString privatePipeDirectory();
// The pipe name for a number: a socket path in the private folder on Unix,
// "\\.\pipe\QuorvelCore_<n>" on Windows.
[[nodiscard]] QString pipeNameFor(int number);
// The process's pipe name, drawn once (number 0..9999) and kept for the process.
[[nodiscard]] const QString &corePipeName();
// True when a server answers on the pipe (a socket file alone is not a server).
[[nodiscard]] bool pipeServerAnswers(const QString &pipeName);

struct PeerIdentity
{
    qint64 pid = -1;
    qint64 uid = -1;
};
// Credentials of the process at the other end of a connected socket, if known.
[[nodiscard]] std::optional<PeerIdentity> peerIdentity(const QLocalSocket &socket);
[[nodiscard]] std::optional<PeerIdentity> peerIdentity(qintptr descriptor);

class FrameStream;

class LocalPipeServer final : public QObject, public CorelinkApi
{
    Q_OBJECT
public:
    explicit LocalPipeServer(QObject *parent = nullptr, std::uint32_t maxFrameSize = kMaxFrameSize);
    ~LocalPipeServer() override;

    QString restartIpcServer(const QString &pipeName, FrameSink sink) override;
    void sendIpcMessage(const QByteArray &message) override;
    void stopIpcServer() override;
    void expectPeerProcess(qint64 pid) override;
    void expectHelperPeerProcess(qint64 pid) override;
    void expectHelperPeer(const QString &corePath) override;
    void clearExpectedPeers() override;

    [[nodiscard]] bool isListening() const { return m_server && m_server->isListening(); }
    [[nodiscard]] bool hasPeer() const;
    [[nodiscard]] int rejectedPeers() const { return m_rejected; }

private:
    void onNewConnection();
    // Unix: the listener hands over each accepted socket as it is.
    void onIncoming(qintptr descriptor);
    void onPeerReadyRead();
    void onPeerDisconnected(QLocalSocket *socket);
    void onStreamClosed(FrameStream *stream);
    [[nodiscard]] bool acceptable(const std::optional<PeerIdentity> &peer) const;
    void deliver(FrameKind kind, QByteArray payload = {});

    QPointer<QLocalServer> m_server;
    // The connected core: a bare socket on Unix (see FrameStream), a QLocalSocket
    // (a named pipe) on Windows.
    QPointer<FrameStream> m_stream;
    QPointer<QLocalSocket> m_peer;
    FrameSink m_sink;
    FrameDecoder m_decoder;
    std::uint32_t m_maxFrameSize;
    std::set<qint64> m_ownPids;
    // Set while a core started by the helper is awaited: the file it runs from.
    std::optional<QString> m_helperCorePath;
    std::set<qint64> m_helperPids;
    int m_rejected = 0;
    quint64 m_generation = 0;
};

} // namespace quorvel::core
