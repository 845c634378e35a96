#include "core/yaml/plain_scalar.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace quorvel::yaml::detail {

using ordered_json = nlohmann::ordered_json;

namespace {

bool isDigits(std::string_view s, int base)
{
    if (s.empty()) {
        return false;
    }
    return std::all_of(s.begin(), s.end(), [base](char c) {
        switch (base) {
        case 8:
            return c >= '0' && c <= '7';
        case 16:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        default:
            return c >= '0' && c <= '9';
        }
    });
}

// Position of the leading significant digit relative to the point, plus the
// written exponent: positive for a number too large for a double, otherwise
// the number is too small.
long decimalExponent(std::string_view number)
{
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            digits.remove_prefix(1);
        }
        long parsed = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
        exponent = ec == std::errc() ? parsed : std::numeric_limits<int>::max();
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    long position = static_cast<long>(point);
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.') {
            continue;
        }
        if (mantissa[i] != '0') {
            return position + exponent;
        }
        position -= 1;
    }
    return 0;
}

}  // namespace

std::optional<ordered_json> parseInt(std::string_view text)
{
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    int base = 10;
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'o')) {
        base = body[1] == 'x' ? 16 : 8;
        body.remove_prefix(2);
    }
    if (!isDigits(body, base)) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), magnitude, base);
    if (ec == std::errc() && end == body.data() + body.size()) {
        constexpr auto kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (!negative) {
            if (magnitude <= kMaxPositive) {
                return ordered_json(static_cast<std::int64_t>(magnitude));
            }
            return ordered_json(magnitude);
        }
        if (magnitude <= kMaxPositive) {
            return ordered_json(-static_cast<std::int64_t>(magnitude));
        }
        if (magnitude == kMaxPositive + 1) {
            return ordered_json(std::numeric_limits<std::int64_t>::min());
        }
    }
    // Too large for 64 bits: a decimal still has a value as a float; a hex or
    // octal literal of that size is kept as written rather than guessed at.
    if (base == 10) {
        double value = 0;
        const auto [fend, fec] = std::from_chars(body.data(), body.data() + body.size(), value);
        if (fend == body.data() + body.size() && fec != std::errc::invalid_argument) {
            if (fec == std::errc::result_out_of_range) {
                value = std::numeric_limits<double>::infinity();
            }
            return ordered_json(negative ? -value : value);
        }
    }
    return ordered_json(std::string(text));
}

// [-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?  and the .inf/.nan spellings.
std::optional<double> parseFloat(std::string_view text)
{
    std::string_view body = text;
    bool negative = false;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body == ".inf" || body == ".Inf" || body == ".INF") {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (text == ".nan" || text == ".NaN" || text == ".NAN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::size_t i = 0;
    std::size_t intDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            ++i;
            ++fracDigits;
        }
        if (intDigits == 0 && fracDigits == 0) {
            return std::nullopt;
        }
    } else if (intDigits == 0) {
        return std::nullopt;
    }
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '-' || body[i] == '+')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != body.size()) {
        return std::nullopt;
    }
    // from_chars wants a digit before the point and ignores the locale.
    std::string normalized;
    normalized.reserve(body.size() + 1);
    if (intDigits == 0) {
        normalized += '0';
    }
    normalized.append(body);
    double value = 0;
    const auto [end, ec] = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = decimalExponent(normalized) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != normalized.data() + normalized.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool isNull(std::string_view s)
{
    return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL";
}

std::optional<bool> parseBool(std::string_view s)
{
    if (s == "true" || s == "True" || s == "TRUE") {
        return true;
    }
    if (s == "false" || s == "False" || s == "FALSE") {
        return false;
    }
    return std::nullopt;
}

ordered_json resolvePlain(std::string_view s)
{
    if (isNull(s)) {
        return nullptr;
    }
    if (auto b = parseBool(s)) {
        return *b;
    }
    const char first = s.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.') {
        if (auto i = parseInt(s)) {
            return std::move(*i);
        }
        if (auto f = parseFloat(s)) {
            return *f;
        }
    }
    return std::string(s);
}

}  // namespace quorvel::yaml::detail
