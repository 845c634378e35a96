#include "core/bridge/core_message.h"

#include "core/bridge/plain_message.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <memory>
#include <string_view>
#include <unordered_map>

namespace quorvel::core {

std::string methodName(ActionMethod method)
{
    return std::string(models::enumJson(method));
}

std::optional<ActionMethod> methodFromName(std::string_view name)
{
    return models::enumFromJson<ActionMethod>(name);
}

namespace {
// A JSON string as the serializer writes it; plain ASCII (method names, our ids)
// is copied as it is, anything else goes through the serializer's escaping.
void appendJsonString(QByteArray &out, std::string_view text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        out += QByteArray::fromStdString(json(std::string(text)).dump());
        return;
    }
    out += '"';
    out.append(text.data(), static_cast<qsizetype>(text.size()));
    out += '"';
}
} // namespace

QByteArray encodeRequest(ActionMethod method, const json &data, const std::string &id)
{
    // Written straight into the bytes that go out, with room for all of it: an
    // ordered object built first cost an allocation per key and a copy of the data
    // on every request, and a text made first one copy more.
    const std::string_view name = models::enumJson(method);
    const std::string dataText = data.is_null() ? std::string("null") : data.dump();
    QByteArray text;
    text.reserve(static_cast<qsizetype>(40 + name.size() + id.size() + dataText.size()));
    text += R"({"method":)";
    appendJsonString(text, name);
    text += R"(,"data":)";
    text.append(dataText.data(), static_cast<qsizetype>(dataText.size()));
    text += R"(,"id":)";
    appendJsonString(text, id);
    text += '}';
    return text;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Eight bytes at a time while they are ASCII, which nearly all of a message is.
        while (n - i >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            i += 8;
        }
        if (i >= n)
            break;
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

namespace {
// Builds ordered JSON without the linear key search that ordered JSON does on every
// insert, which makes large answers (tens of thousands of keys) quadratic. A repeated
// key keeps its first position and takes the last value, as the plain parser does.
class OrderedBuilder final : public nlohmann::json_sax<json>
{
public:
    json root;

    bool null() override { return value(json()); }
    bool boolean(bool v) override { return value(json(v)); }
    bool number_integer(number_integer_t v) override { return value(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return value(json(v)); }
    bool number_float(number_float_t v, const string_t &) override { return value(json(v)); }
    bool string(string_t &v) override { return value(json(std::move(v))); }
    bool binary(binary_t &v) override { return value(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t &name) override
    {
        Frame &frame = m_stack.back();
        auto &entries = static_cast<json::object_t::Container &>(frame.node->get_ref<json::object_t &>());
        if (frame.index) {
            const auto found = frame.index->find(name);
            if (found != frame.index->end()) {
                m_target = &entries[found->second].second;
                return true;
            }
        } else {
            for (auto &entry : entries) {
                if (entry.first == name) {
                    m_target = &entry.second;
                    return true;
                }
            }
            if (entries.size() >= kIndexFrom) {
                frame.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                for (std::size_t i = 0; i < entries.size(); ++i)
                    frame.index->emplace(entries[i].first, i);
            }
        }
        if (frame.index)
            frame.index->emplace(name, entries.size());
        // Room for a reply's four keys at once rather than growing by one, two, four.
        if (entries.empty())
            entries.reserve(4);
        entries.emplace_back(std::move(name), json());
        m_target = &entries.back().second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &error) override
    {
        throw MessageError("invalid JSON at byte " + std::to_string(position) + ": " + error.what());
    }

private:
    static constexpr std::size_t kIndexFrom = 16;
    struct Frame
    {
        json *node;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    json *place(json v)
    {
        if (m_stack.empty()) {
            root = std::move(v);
            return &root;
        }
        json *parent = m_stack.back().node;
        if (parent->is_array()) {
            auto &items = parent->get_ref<json::array_t &>();
            items.push_back(std::move(v));
            return &items.back();
        }
        *m_target = std::move(v);
        return m_target;
    }
    bool value(json v)
    {
        place(std::move(v));
        return true;
    }
    bool open(json container)
    {
        m_stack.push_back(Frame{place(std::move(container)), nullptr});
        return true;
    }
    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    std::vector<Frame> m_stack;
    json *m_target = nullptr;
};
} // namespace

json parseOrderedJson(const char *begin, const char *end)
{
    OrderedBuilder builder;
    json::sax_parse(begin, end, &builder);
    return std::move(builder.root);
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
    json value = parseOrderedJson(begin, end);
    if (!value.is_object())
        throw MessageError("message is not a JSON object");
    return value;
}

CoreReply readReply(const json &object)
{
    return models::ActionResult::fromJson(object);
}

namespace {
// A reply's data: the common small values made at once, the rest parsed.
std::optional<json> plainData(std::string_view value)
{
    if (value == "null")
        return json();
    if (value == "true")
        return json(true);
    if (value == "false")
        return json(false);
    if (const auto text = plainText(value))
        return json(std::string(*text));
    try {
        return parseOrderedJson(value.data(), value.data() + value.size());
    } catch (const std::exception &) {
        // Read in full, which reports it as it always has.
        return std::nullopt;
    }
}
} // namespace

std::optional<CoreReply> readPlainReply(QByteArrayView bytes)
{
    if (!isValidUtf8(bytes))
        return std::nullopt;
    const auto object = splitPlainObject(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    if (!object)
        return std::nullopt;
    CoreReply reply;
    bool hasMethod = false;
    for (std::size_t i = 0; i < object->count; ++i) {
        const auto &[key, value] = object->members[i];
        if (key == "method") {
            const auto name = plainText(value);
            const auto method = name ? methodFromName(*name) : std::nullopt;
            if (!method)
                return std::nullopt;
            reply.method = *method;
            hasMethod = true;
        } else if (key == "data") {
            auto data = plainData(value);
            if (!data)
                return std::nullopt;
            reply.data = std::move(*data);
        } else if (key == "id") {
            if (const auto id = plainText(value))
                reply.id = QString::fromLatin1(id->data(), static_cast<qsizetype>(id->size()));
            else if (value != "null")
                return std::nullopt;
        } else if (key == "code") {
            if (value == "-1")
                reply.code = ResultType::error;
            else if (value != "0" && value != "null")
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!hasMethod)
        return std::nullopt;
    return reply;
}

CoreReply readCoreMessage(QByteArrayView bytes)
{
    if (auto reply = readPlainReply(bytes))
        return std::move(*reply);
    return readReply(decodeMessageJson(bytes));
}

CoreEventMessage readEvent(const json &data)
{
    if (!data.is_object())
        throw models::ReadError("event data is not an object");
    return models::CoreEvent::fromJson(data);
}

} // namespace quorvel::core
