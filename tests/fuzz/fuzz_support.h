#pragma once
// Small helpers shared by the fuzz targets. A broken property aborts with a
// message, which both the replay driver and libFuzzer report as a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel::fuzz {

[[noreturn]] inline void fail(const char *what, const std::string &detail = std::string())
{
    std::fprintf(stderr, "fuzz property broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

inline void check(bool ok, const char *what, const std::string &detail = std::string())
{
    if (!ok)
        fail(what, detail);
}

inline std::string_view asText(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// Reads typed values off the input, giving zeros once it is used up.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    [[nodiscard]] bool empty() const { return m_pos >= m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    template<typename T> T raw()
    {
        T value{};
        std::uint8_t bytes[sizeof(T)] = {};
        for (auto &b : bytes)
            b = byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::string text(std::size_t maxLength)
    {
        const std::size_t wanted = byte() % (maxLength + 1);
        const std::size_t length = std::min(wanted, m_size - std::min(m_pos, m_size));
        std::string out(reinterpret_cast<const char *>(m_data + m_pos), length);
        m_pos += length;
        return out;
    }
    std::string rest()
    {
        std::string out = m_pos < m_size ? std::string(reinterpret_cast<const char *>(m_data + m_pos), m_size - m_pos)
                                         : std::string();
        m_pos = m_size;
        return out;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Equal as configuration values: same kinds (an integer is not a real), reals
// bit for bit apart from NaN payloads, keys in the same order.
template<typename J> bool sameValue(const J &a, const J &b)
{
    if (a.is_number_float() || b.is_number_float()) {
        if (!a.is_number_float() || !b.is_number_float())
            return false;
        const double x = a.template get<double>();
        const double y = b.template get<double>();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        return x == y && std::signbit(x) == std::signbit(y);
    }
    if (a.is_number_integer() && b.is_number_integer()) {
        if (a.is_number_unsigned() != b.is_number_unsigned())
            return a.is_number_unsigned() ? b.template get<std::int64_t>() >= 0
                                                && a.template get<std::uint64_t>() == b.template get<std::uint64_t>()
                                          : a.template get<std::int64_t>() >= 0
                                                && a.template get<std::uint64_t>() == b.template get<std::uint64_t>();
        return a == b;
    }
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        auto i = a.begin();
        auto j = b.begin();
        for (; i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !sameValue(i.value(), j.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (!sameValue(a[k], b[k]))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace quorvel::fuzz
