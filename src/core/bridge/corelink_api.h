#pragma once
// The calls through which the transport drives the pipe server. The server reports
// frames whose first byte gives their kind (see FrameKind), synchronously from its own
// socket handlers: no extra turn of the event loop per message. It hosts one server
// at a time and lets only the expected core process stay connected.
#include <QByteArray>
#include <QString>
#include <functional>

namespace quorvel::core {

enum class FrameKind : unsigned char { ready = 0, connected = 1, disconnected = 2, data = 3, error = 4 };

// By value: a large message is handed on without a copy.
using FrameSink = std::function<void(QByteArray frame)>;

class CorelinkApi
{
public:
    virtual ~CorelinkApi() = default;
    // Stops any server it runs and starts one under `pipeName`, or under another
    // number when a live server already answers there; frames go to `sink`, each as
    // it arrives. Returns the name it listens on. Throws std::runtime_error when the
    // server cannot be started.
    virtual QString restartIpcServer(const QString &pipeName, FrameSink sink) = 0;
    // One call carries one message to the connected core.
    virtual void sendIpcMessage(const QByteArray &message) = 0;
    virtual void stopIpcServer() = 0;
    // The process allowed to connect: the core the client started itself (same user).
    virtual void expectPeerProcess(qint64 pid) = 0;
    // A core started by the privileged helper: it may run as the administrator.
    virtual void expectHelperPeerProcess(qint64 pid) = 0;
    // A core the privileged helper starts from `corePath`, whose process id the helper does
    // not tell: accepted when it runs as the administrator (Linux) or from that file (Windows).
    virtual void expectHelperPeer(const QString &corePath) { (void)corePath; }
    virtual void clearExpectedPeers() = 0;
};

// Takes the payload over; prepends the kind in place when the payload has room.
[[nodiscard]] QByteArray makeFrame(FrameKind kind, QByteArray payload = {});

} // namespace quorvel::core
