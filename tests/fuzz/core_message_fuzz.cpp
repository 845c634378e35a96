// What the core sends on the pipe: frames cut at arbitrary points, each a JSON
// message read as a reply and, for events, as an event. Errors are fine (the
// service logs them); crashes, sanitizer reports and hangs are not.
#include "core/bridge/core_message.h"
#include "core/bridge/frame_codec.h"
#include "fuzz_support.h"
#include "models/core_protocol.h"

#include <optional>

using namespace quorvel;

namespace {

// The service's own reading (a lean one for the plain shape both ends write, else the
// full one) must come to what the full reading does: the same reply, or a refusal.
void checkServiceReading(const QByteArray &bytes, const std::optional<core::CoreReply> &full)
{
    const std::string shown = bytes.left(200).toStdString();
    const std::optional<core::CoreReply> plain = core::readPlainReply(bytes);
    if (plain) {
        fuzz::check(full.has_value(), "the lean reading took a message the full one refuses", shown);
        if (full) {
            fuzz::check(plain->method == full->method && plain->id == full->id && plain->code == full->code
                            && plain->data == full->data,
                        "the lean reading differs from the full one", shown);
        }
    }
    std::optional<core::CoreReply> used;
    try {
        used = core::readCoreMessage(bytes);
    } catch (const std::exception &) {
    }
    fuzz::check(used.has_value() == full.has_value(), "the service's reading and the full one disagree", shown);
}

void readMessage(const QByteArray &bytes)
{
    std::optional<core::CoreReply> full;
    core::json message;
    try {
        message = core::decodeMessageJson(bytes);
    } catch (const std::exception &) {
        checkServiceReading(bytes, full);
        return;
    }
    fuzz::check(message.is_object(), "a decoded message is not an object", message.dump());
    try {
        const core::CoreReply reply = core::readReply(message);
        full = reply;
        if (models::ActionResultExt::isEvent(reply))
            (void)core::readEvent(reply.data);
    } catch (const models::ReadError &) {
    }
    checkServiceReading(bytes, full);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    // The first bytes choose the chunk sizes; the rest is the stream itself
    // (also read whole as one message, the frames' payload).
    const std::uint8_t chunking = in.byte();
    const std::string stream = in.rest();
    readMessage(QByteArray::fromStdString(stream));

    core::FrameDecoder decoder(1 << 20);
    std::size_t pos = 0;
    std::size_t step = 0;
    while (pos < stream.size()) {
        const std::size_t chunk = std::min(stream.size() - pos, std::size_t{1} + ((chunking >> (step++ % 8)) & 0x7) * 3);
        decoder.feed(QByteArrayView(stream.data() + pos, static_cast<qsizetype>(chunk)));
        pos += chunk;
        while (auto frame = decoder.next())
            readMessage(*frame);
        if (decoder.failed())
            break;
    }
    return 0;
}
