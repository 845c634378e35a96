#include "core/bridge/frame_socket.h"

#include "core/bridge/frame_codec.h"

#include <QLocalSocket>
#include <QtEndian>

#ifndef Q_OS_WIN
#include <cerrno>
#include <sys/socket.h>
#include <sys/uio.h>
#endif

namespace quorvel::core {

bool writeFrame(QLocalSocket &socket, QByteArrayView payload)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    char header[kFrameHeaderSize];
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), header);
    qsizetype sent = 0;
#ifndef Q_OS_WIN
    const auto descriptor = socket.socketDescriptor();
    // Bytes still queued in the socket go first: writing past them would
    // interleave two messages.
    if (descriptor != -1 && socket.bytesToWrite() == 0) {
        const qsizetype total = kFrameHeaderSize + payload.size();
        while (sent < total) {
            iovec parts[2];
            int count = 0;
            if (sent < kFrameHeaderSize) {
                parts[count++] = {header + sent, static_cast<size_t>(kFrameHeaderSize - sent)};
                parts[count++] = {const_cast<char *>(payload.data()), static_cast<size_t>(payload.size())};
            } else {
                const qsizetype done = sent - kFrameHeaderSize;
                parts[count++] = {const_cast<char *>(payload.data() + done), static_cast<size_t>(payload.size() - done)};
            }
            msghdr message{};
            message.msg_iov = parts;
            message.msg_iovlen = static_cast<decltype(message.msg_iovlen)>(count);
            // Never blocks, and a peer that has gone raises no SIGPIPE: the
            // socket learns of it on its own read.
            const ssize_t n = ::sendmsg(static_cast<int>(descriptor), &message, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // Full (or failing): the rest goes through the socket, which
                // waits for room or reports the error its own way.
                break;
            }
            sent += static_cast<qsizetype>(n);
        }
        if (sent == total)
            return true;
    }
#endif
    if (sent < kFrameHeaderSize) {
        socket.write(header + sent, kFrameHeaderSize - sent);
        sent = kFrameHeaderSize;
    }
    const qsizetype done = sent - kFrameHeaderSize;
    socket.write(payload.data() + done, payload.size() - done);
    // Out now rather than on the next turn of the event loop.
    socket.flush();
    return true;
}

} // namespace quorvel::core
