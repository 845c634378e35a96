#include "core/bridge/plain_message.h"

#include <algorithm>

namespace quorvel::core {

namespace {
bool isPlainJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isPlainTextChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
}

// A cursor over a message that gives up (none) at the first thing it does not expect.
class PlainCursor
{
public:
    explicit PlainCursor(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    void skipSpace()
    {
        while (m_p < m_end && isPlainJsonSpace(*m_p))
            ++m_p;
    }
    bool take(char c)
    {
        skipSpace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    [[nodiscard]] bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }
    std::optional<std::string_view> key()
    {
        skipSpace();
        if (m_p >= m_end || *m_p != '"')
            return std::nullopt;
        const char *start = ++m_p;
        while (m_p < m_end && isPlainTextChar(*m_p))
            ++m_p;
        if (m_p >= m_end || *m_p != '"')
            return std::nullopt;
        return std::string_view(start, static_cast<std::size_t>(m_p++ - start));
    }
    std::optional<std::string_view> value()
    {
        skipSpace();
        const char *start = m_p;
        int depth = 0;
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == '"') {
                for (++m_p; m_p < m_end && *m_p != '"'; ++m_p) {
                    // An escape takes the next character with it, never one past the end.
                    if (*m_p == '\\' && m_end - m_p > 1)
                        ++m_p;
                }
                if (m_p >= m_end)
                    return std::nullopt;
                ++m_p;
            } else if (c == '{' || c == '[') {
                ++depth;
                ++m_p;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                ++m_p;
                if (--depth == 0)
                    break;
            } else if (c == ',' && depth == 0) {
                break;
            } else {
                ++m_p;
            }
        }
        const char *end = m_p;
        while (end > start && isPlainJsonSpace(end[-1]))
            --end;
        if (depth != 0 || end == start)
            return std::nullopt;
        return std::string_view(start, static_cast<std::size_t>(end - start));
    }

private:
    const char *m_p;
    const char *m_end;
};
} // namespace

std::optional<std::string_view> PlainObject::find(std::string_view key) const
{
    for (std::size_t i = 0; i < count; ++i) {
        if (members[i].key == key)
            return members[i].value;
    }
    return std::nullopt;
}

std::optional<PlainObject> splitPlainObject(std::string_view text)
{
    PlainCursor in(text);
    if (!in.take('{'))
        return std::nullopt;
    PlainObject object;
    if (in.take('}'))
        return in.atEnd() ? std::optional(object) : std::nullopt;
    do {
        const auto key = in.key();
        if (!key || !in.take(':') || object.count == kPlainMembersMax || object.find(*key))
            return std::nullopt;
        const auto value = in.value();
        if (!value)
            return std::nullopt;
        object.members[object.count++] = PlainMember{*key, *value};
    } while (in.take(','));
    if (!in.take('}') || !in.atEnd())
        return std::nullopt;
    return object;
}

std::optional<std::string_view> plainText(std::string_view value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::nullopt;
    const std::string_view inner = value.substr(1, value.size() - 2);
    if (!std::all_of(inner.begin(), inner.end(), isPlainTextChar))
        return std::nullopt;
    return inner;
}

} // namespace quorvel::core
