#pragma once
// Length-prefixed framing of the messages between the client and the core on the
// local pipe: each message is a 32-bit little-endian length followed by that many
// bytes. The length is capped so that a broken or hostile peer cannot make either
// side allocate without bound; a frame over the cap ends the stream.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace quorvel::core {

inline constexpr qsizetype kFrameHeaderSize = 4;
// Large enough for the proxies answer of a profile with tens of thousands of nodes.
inline constexpr std::uint32_t kMaxFrameSize = 64u * 1024u * 1024u;

// Header plus payload; the payload must not exceed kMaxFrameSize.
[[nodiscard]] QByteArray encodeFrame(QByteArrayView payload);
// Only the header, for writers that send the payload separately.
[[nodiscard]] QByteArray encodeFrameHeader(std::uint32_t length);

// Incremental reader: feed bytes as they arrive, take whole messages out.
class FrameDecoder
{
public:
    explicit FrameDecoder(std::uint32_t maxFrameSize = kMaxFrameSize) : m_max(maxFrameSize) {}

    void feed(QByteArrayView bytes);
    // Room for up to `count` more bytes at the end of the buffer, for a reader that
    // copies straight into it (no array of its own per read); commit() then says how
    // many it wrote (room not committed is dropped). Null once the stream has failed.
    [[nodiscard]] char *prepare(qsizetype count);
    void commit(qsizetype written);
    // The next whole message, or none when more bytes are needed or the stream failed.
    [[nodiscard]] std::optional<QByteArray> next();
    // True once a header announced a frame over the cap; nothing more is read.
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] std::uint32_t rejectedLength() const { return m_rejected; }
    [[nodiscard]] qsizetype buffered() const { return m_buffer.size() - m_pos; }
    void reset();

private:
    void dropUncommitted();

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_prepared = -1; // the buffer's size before prepare(), while a write is open
    std::uint32_t m_max;
    std::uint32_t m_rejected = 0;
    bool m_failed = false;
};

} // namespace quorvel::core
