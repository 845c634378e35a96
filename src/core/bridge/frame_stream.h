#pragma once
// One end of the core pipe on the bare Unix socket, for both the client's server
// and the stand-in core.
//
// A QLocalSocket asks the kernel how much is waiting before every read and copies
// the bytes through its own ring buffer; for the small request and reply frames of
// a busy screen that was one system call in four or five per message, plus the
// copies. Here a readable socket is one read(2) into a buffer kept for the
// connection, and a frame goes out in one sendmsg(2) unless the kernel's buffer is
// full (the rest then waits for room, behind which later frames queue).
//
// Under Qt's GLib dispatcher a readable socket is a GLib source of the stream's
// own, whose dispatch calls the reader directly: a socket notifier went through
// Qt's notifier source, an event sent to the notifier and its signal on every
// message, about a microsecond of each side's share of a request's round trip.
// Without GLib the socket notifier serves.
#include "core/bridge/frame_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace quorvel::common::glib {
struct SourceRecord;
}

namespace quorvel::core {

class FrameStream final : public QObject
{
public:
    // Whole messages, in order; by value, so the receiver may take the bytes over.
    using MessageHandler = std::function<void(QByteArray message)>;

    explicit FrameStream(std::uint32_t maxFrameSize = kMaxFrameSize, QObject *parent = nullptr);
    ~FrameStream() override;

    // Connects to a pipe by the name its QLocalServer listens on (a socket path, or
    // a bare name in the temporary folder); false when nobody listens there.
    bool connectTo(const QString &path);
    // Takes over a connected socket (closed with the stream).
    void adopt(int fd);
    // `closed` runs once the peer has gone, the stream broke or a frame over the
    // size limit ended it (rejectedLength() then says how long it claimed to be).
    // Either handler may close or schedule the deletion of the stream.
    void setHandlers(MessageHandler message, std::function<void()> closed);

    // One framed message; queued behind anything not yet taken by the kernel.
    void writeFrame(QByteArrayView payload);
    // Bytes as they are, no frame (for scripted broken frames).
    void writeRaw(QByteArrayView bytes);
    // Waits up to `msecs` for the queue to reach the kernel (before a deliberate exit).
    void flushBlocking(int msecs);
    // Closes without running the closed handler.
    void abort();

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    [[nodiscard]] int descriptor() const { return m_fd; }
    [[nodiscard]] std::uint32_t rejectedLength() const { return m_decoder.rejectedLength(); }

private:
    void onReadable();
    // The stream's GLib source for readable bytes; false where GLib does not turn
    // this thread's loop.
    bool attachReadSource();
    static int readSourceReady(void *stream);
    void onWritable();
    // Sends `first` then `second` after what is queued; keeps what the kernel refuses.
    void send(QByteArrayView first, QByteArrayView second);
    void close(bool notify);

    int m_fd = -1;
    // Children of the stream, let go with deleteLater(): the stream may close from
    // inside their own signal.
    QSocketNotifier *m_readNotifier = nullptr;
    // Or, under GLib, the source that serves reads instead of m_readNotifier.
    common::glib::SourceRecord *m_readSource = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    FrameDecoder m_decoder;
    QByteArray m_chunk;  // one read's worth, kept for the connection
    QByteArray m_queued; // bytes the kernel has not taken yet
    MessageHandler m_onMessage;
    std::function<void()> m_onClosed;
};

} // namespace quorvel::core
