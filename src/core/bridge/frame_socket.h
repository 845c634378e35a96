#pragma once
// Writing one framed message to a local socket at once.
#include <QByteArrayView>

class QLocalSocket;

namespace quorvel::core {

// Writes the frame (header and payload) to `socket`. While nothing of an earlier
// write is still queued, the bytes go straight to the kernel in one call; only
// what the kernel does not take now is left to the socket's own buffer. A
// message written through QLocalSocket::write and flush() instead switches the
// socket's write notifier on and off again, which costs the event loop two
// wake-ups per message: as much again as the message itself on a busy pipe.
// Returns false when the socket is not connected (nothing is written).
bool writeFrame(QLocalSocket &socket, QByteArrayView payload);

} // namespace quorvel::core
