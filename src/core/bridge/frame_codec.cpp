#include "core/bridge/frame_codec.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace quorvel::core {

QByteArray encodeFrameHeader(std::uint32_t length)
{
    QByteArray header(kFrameHeaderSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(length, header.data());
    return header;
}

QByteArray encodeFrame(QByteArrayView payload)
{
    QByteArray frame = encodeFrameHeader(static_cast<std::uint32_t>(payload.size()));
    frame.append(payload.data(), payload.size());
    return frame;
}

void FrameDecoder::feed(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (char *tail = prepare(bytes.size())) {
        std::memcpy(tail, bytes.data(), static_cast<std::size_t>(bytes.size()));
        commit(bytes.size());
    }
}

char *FrameDecoder::prepare(qsizetype count)
{
    dropUncommitted();
    if (m_failed || count <= 0)
        return nullptr;
    // Drop what has been consumed before growing, so the buffer stays bounded
    // by one frame plus one read.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_prepared = m_buffer.size();
    m_buffer.resize(m_prepared + count);
    return m_buffer.data() + m_prepared;
}

void FrameDecoder::commit(qsizetype written)
{
    if (m_prepared < 0)
        return;
    m_buffer.resize(m_prepared + std::clamp<qsizetype>(written, 0, m_buffer.size() - m_prepared));
    m_prepared = -1;
    // Once a header is in, room for the whole frame is made at once: a large message
    // arrives in many reads and must not be copied at every growth step.
    if (m_buffer.size() >= kFrameHeaderSize) {
        const auto length = qFromLittleEndian<quint32>(m_buffer.constData());
        if (length <= m_max && m_buffer.capacity() < kFrameHeaderSize + static_cast<qsizetype>(length))
            m_buffer.reserve(kFrameHeaderSize + static_cast<qsizetype>(length));
    }
}

void FrameDecoder::dropUncommitted()
{
    if (m_prepared < 0)
        return;
    m_buffer.resize(m_prepared);
    m_prepared = -1;
}

std::optional<QByteArray> FrameDecoder::next()
{
    // Room handed out and not committed holds no bytes of the stream.
    dropUncommitted();
    if (m_failed || m_buffer.size() - m_pos < kFrameHeaderSize)
        return std::nullopt;
    const auto length = qFromLittleEndian<quint32>(m_buffer.constData() + m_pos);
    if (length > m_max) {
        m_failed = true;
        m_rejected = length;
        m_buffer.clear();
        m_pos = 0;
        return std::nullopt;
    }
    if (m_buffer.size() - m_pos - kFrameHeaderSize < static_cast<qsizetype>(length))
        return std::nullopt;
    if (m_pos == 0 && m_buffer.size() == kFrameHeaderSize + static_cast<qsizetype>(length)) {
        // The buffer is exactly this frame: hand it over without copying (dropping the
        // header only moves the array's start).
        QByteArray payload = std::move(m_buffer);
        m_buffer = QByteArray();
        payload.remove(0, kFrameHeaderSize);
        return payload;
    }
    QByteArray payload = m_buffer.mid(m_pos + kFrameHeaderSize, length);
    m_pos += kFrameHeaderSize + length;
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    }
    return payload;
}

void FrameDecoder::reset()
{
    m_buffer.clear();
    m_pos = 0;
    m_prepared = -1;
    m_failed = false;
    m_rejected = 0;
}

} // namespace quorvel::core
