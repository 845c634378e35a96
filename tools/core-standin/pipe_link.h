#pragma once
// The stand-in's end of the client's pipe, on the bare Unix socket.
//
// A QLocalSocket asks the kernel how much is waiting before every read and copies
// the bytes through its own ring buffer and a fresh array per readAll(); for the
// small request frames a busy screen sends, that was a third of the stand-in's
// system calls and most of its allocations. Here a readable socket is one read(2)
// into a buffer kept for the connection, and a frame goes out in one sendmsg(2)
// unless the kernel's buffer is full (the rest then waits for room).
#include "core/bridge/frame_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace quorvel::standin {

class PipeLink final : public QObject
{
public:
    using MessageHandler = std::function<void(const QByteArray &message)>;

    explicit PipeLink(QObject *parent = nullptr);
    ~PipeLink() override;

    // Connects to the client's pipe (a socket path); false when nobody listens there.
    bool connectTo(const QString &pipeName);
    // Every whole message, in order; then `closed` once the client has gone, the
    // stream broke, or a frame over the size limit ended it.
    void setHandlers(MessageHandler message, std::function<void()> closed);

    // One framed message; queued behind anything not yet taken by the kernel.
    void writeFrame(QByteArrayView payload);
    // Bytes as they are, no frame (for the scripted broken frames).
    void writeRaw(QByteArrayView bytes);
    // Waits up to `msecs` for the queue to reach the kernel (before a scripted exit).
    void flushBlocking(int msecs);
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }

private:
    void onReadable();
    void onWritable();
    // Sends `first` then `second` after what is queued; keeps what the kernel refuses.
    void send(QByteArrayView first, QByteArrayView second);
    void close();

    int m_fd = -1;
    // Children of the link; let go with deleteLater(), as the link may close
    // from inside their own signal.
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    core::FrameDecoder m_decoder;
    QByteArray m_chunk; // one read's worth, kept for the connection
    QByteArray m_queued; // bytes the kernel has not taken yet
    MessageHandler m_onMessage;
    std::function<void()> m_onClosed;
};

} // namespace quorvel::standin
