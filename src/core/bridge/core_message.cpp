#include "core/bridge/core_message.h"

namespace quorvel::core {

std::string methodName(ActionMethod method)
{
    return std::string(models::enumJson(method));
}

std::optional<ActionMethod> methodFromName(std::string_view name)
{
    return models::enumFromJson<ActionMethod>(name);
}

std::string encodeRequest(ActionMethod method, const json &data, const std::string &id)
{
    json request = json::object();
    request["method"] = methodName(method);
    request["data"] = data;
    request["id"] = id;
    return request.dump();
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

json decodeMessageJson(QByteArrayView bytes)
{
    if (!isValidUtf8(bytes))
        throw MessageError("message is not valid UTF-8");
    const auto *begin = bytes.data();
    const auto *end = bytes.data() + bytes.size();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(*(end - 1)))
        --end;
    json value = json::parse(begin, end);
    if (!value.is_object())
        throw MessageError("message is not a JSON object");
    return value;
}

CoreReply readReply(const json &object)
{
    return models::ActionResult::fromJson(object);
}

CoreEventMessage readEvent(const json &data)
{
    if (!data.is_object())
        throw models::ReadError("event data is not an object");
    return models::CoreEvent::fromJson(data);
}

} // namespace quorvel::core
