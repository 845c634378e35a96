#include "core/bridge/frame_stream.h"

#ifndef Q_OS_WIN

#include "common/glib_runtime.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace quorvel::core {

namespace {
// Large enough that a burst of small requests is one read, small enough to keep.
constexpr qsizetype kFrameStreamReadChunk = 64 * 1024;
// Reads per wake-up at most: a large answer still arriving lets the loop run
// between megabytes instead of holding it until the whole answer is in.
constexpr int kFrameStreamReadsPerWake = 16;

// Ready when its descriptor is (GLib checks the descriptors of a source without a
// check of its own); the dispatch calls the stream's reader.
common::glib::Boolean frameStreamSourceDispatch(common::glib::SourceRecord *, common::glib::SourceFunc callback, void *data)
{
    return callback ? callback(data) : 0;
}

common::glib::SourceFuncs frameStreamSourceFuncs{nullptr, nullptr, frameStreamSourceDispatch, nullptr, nullptr, nullptr};
} // namespace

FrameStream::FrameStream(std::uint32_t maxFrameSize, QObject *parent) : QObject(parent), m_decoder(maxFrameSize) {}

FrameStream::~FrameStream()
{
    close(false);
}

void FrameStream::setHandlers(MessageHandler message, std::function<void()> closed)
{
    m_onMessage = std::move(message);
    m_onClosed = std::move(closed);
}

bool FrameStream::connectTo(const QString &pipeName)
{
    // A bare name lives in the temporary folder, as QLocalServer places it.
    const QByteArray path = QFile::encodeName(
        pipeName.startsWith(QLatin1Char('/')) ? pipeName : QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + pipeName);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int result = 0;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    adopt(fd);
    return true;
}

void FrameStream::adopt(int fd)
{
    close(false);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_fd = fd;
    m_decoder.reset();
    m_chunk.resize(kFrameStreamReadChunk);
    if (!attachReadSource()) {
        m_readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_readNotifier, &QSocketNotifier::activated, this, &FrameStream::onReadable);
    }
    m_writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &FrameStream::onWritable);
}

bool FrameStream::attachReadSource()
{
    // The source serves the loop of the thread that attaches it: only the
    // stream's own.
    if (QThread::currentThread() != thread() || !common::glib::drivesCurrentThread())
        return false;
    const auto &api = common::glib::Api::get();
    common::glib::MainContext *context = api.refThreadDefault();
    if (!context)
        return false;
    m_readSource = api.newSource(&frameStreamSourceFuncs, common::glib::kSourceRecordSize);
    if (m_readSource) {
        api.addUnixFd(m_readSource, m_fd, common::glib::kConditionIn | common::glib::kConditionHup | common::glib::kConditionErr);
        api.setCallback(m_readSource, &FrameStream::readSourceReady, this, nullptr);
        // As Qt's own sources: a handler that turns a loop of its own (a blocking
        // wait) still hears the pipe inside it.
        api.setCanRecurse(m_readSource, 1);
        api.attach(m_readSource, context);
    }
    api.unrefContext(context);
    return m_readSource != nullptr;
}

int FrameStream::readSourceReady(void *stream)
{
    static_cast<FrameStream *>(stream)->onReadable();
    return 1; // stays attached until the stream closes
}

void FrameStream::onReadable()
{
    // One read per wake-up unless it fills the chunk: then more is likely waiting.
    // The notifier fires again while bytes are left.
    for (int reads = 0; reads < kFrameStreamReadsPerWake; ++reads) {
        const ssize_t n = ::read(m_fd, m_chunk.data(), static_cast<std::size_t>(m_chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            close(true);
            return;
        }
        m_decoder.feed(QByteArrayView(m_chunk.constData(), static_cast<qsizetype>(n)));
        // A handler may close the stream (and have it deleted later): nothing of
        // it is touched then.
        while (m_fd >= 0) {
            auto message = m_decoder.next();
            if (!message)
                break;
            if (m_onMessage)
                m_onMessage(std::move(*message));
        }
        if (m_fd >= 0 && m_decoder.failed())
            close(true);
        if (m_fd < 0 || n < m_chunk.size())
            return;
    }
}

void FrameStream::writeFrame(QByteArrayView payload)
{
    char header[core::kFrameHeaderSize];
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), header);
    send(QByteArrayView(header, core::kFrameHeaderSize), payload);
}

void FrameStream::writeRaw(QByteArrayView bytes)
{
    send(bytes, {});
}

void FrameStream::send(QByteArrayView first, QByteArrayView second)
{
    if (m_fd < 0)
        return;
    if (!m_queued.isEmpty()) {
        // Behind what waits already: never interleaved with it.
        m_queued.append(first.data(), first.size());
        m_queued.append(second.data(), second.size());
        return;
    }
    const qsizetype total = first.size() + second.size();
    qsizetype sent = 0;
    while (sent < total) {
        iovec parts[2];
        int count = 0;
        if (sent < first.size())
            parts[count++] = {const_cast<char *>(first.data() + sent), static_cast<std::size_t>(first.size() - sent)};
        const qsizetype intoSecond = std::max<qsizetype>(0, sent - first.size());
        if (second.size() > intoSecond)
            parts[count++] = {const_cast<char *>(second.data() + intoSecond), static_cast<std::size_t>(second.size() - intoSecond)};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<decltype(message.msg_iovlen)>(count);
        const ssize_t n = ::sendmsg(m_fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            close(true);
            return;
        }
        if (n < 0)
            break;
        sent += static_cast<qsizetype>(n);
    }
    if (sent == total)
        return;
    // The kernel's buffer is full: the rest goes once there is room.
    if (sent < first.size()) {
        m_queued.append(first.data() + sent, first.size() - sent);
        m_queued.append(second.data(), second.size());
    } else {
        const qsizetype intoSecond = sent - first.size();
        m_queued.append(second.data() + intoSecond, second.size() - intoSecond);
    }
    m_writeNotifier->setEnabled(true);
}

void FrameStream::onWritable()
{
    while (!m_queued.isEmpty()) {
        const ssize_t n = ::send(m_fd, m_queued.constData(), static_cast<std::size_t>(m_queued.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0) {
            close(true);
            return;
        }
        m_queued.remove(0, static_cast<qsizetype>(n));
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
}

void FrameStream::flushBlocking(int msecs)
{
    while (m_fd >= 0 && !m_queued.isEmpty()) {
        pollfd wait{m_fd, POLLOUT, 0};
        if (::poll(&wait, 1, msecs) <= 0)
            return;
        onWritable();
    }
}

void FrameStream::abort()
{
    close(false);
}

void FrameStream::close(bool notify)
{
    if (m_fd < 0)
        return;
    // The source leaves the loop before its descriptor is closed; closing from
    // inside its own dispatch is allowed (GLib holds it until the dispatch returns).
    if (auto *source = std::exchange(m_readSource, nullptr)) {
        const auto &api = common::glib::Api::get();
        api.destroy(source);
        api.unrefSource(source);
    }
    for (QSocketNotifier *notifier : {std::exchange(m_readNotifier, nullptr), std::exchange(m_writeNotifier, nullptr)}) {
        if (!notifier)
            continue;
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    ::close(m_fd);
    m_fd = -1;
    m_queued.clear();
    // What the decoder rejected stays readable for the closed handler.
    if (notify && m_onClosed)
        m_onClosed();
}

} // namespace quorvel::core

#endif
