#include "service/hub/start_params.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <optional>

namespace quorvel::service {

namespace {

using json = nlohmann::json;

/// Reads the body for the JSON parser and remembers how far it has read, so a
/// fault found by the decoder can be placed at a line and column.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    const char *at = nullptr;
    const char **furthest = nullptr;

    reference operator*() const { return *at; }
    CountingIterator &operator++()
    {
        ++at;
        if (at > *furthest)
            *furthest = at;
        return *this;
    }
    CountingIterator operator++(int)
    {
        auto copy = *this;
        ++*this;
        return copy;
    }
    bool operator==(const CountingIterator &other) const { return at == other.at; }
    bool operator!=(const CountingIterator &other) const { return at != other.at; }
};

class StartParamsReader {
public:
    StartParamsReader(std::string_view body, const char **furthest) : body_(body), furthest_(furthest) {}

    std::optional<DecodeError> error;
    StartParams params;

    bool null() { return scalar("null"); }
    bool boolean(bool) { return scalar("boolean"); }
    bool number_integer(json::number_integer_t) { return scalar("integer"); }
    bool number_unsigned(json::number_unsigned_t) { return scalar("integer"); }
    bool number_float(json::number_float_t, const json::string_t &) { return scalar("floating point number"); }
    bool binary(json::binary_t &) { return scalar("bytes"); }

    bool string(json::string_t &value)
    {
        if (depth_ > 1)
            return true;
        if (depth_ == 0)
            return fail("invalid type: string, expected struct StartParams");
        if (inArray_) {
            ++elements_;
            if (elements_ > 2)
                return fail("invalid length " + std::to_string(elements_) + ", expected struct StartParams with 2 elements");
            (elements_ == 1 ? params.path : params.arg) = value;
            return true;
        }
        if (member_ == Member::Path)
            params.path = value;
        else if (member_ == Member::Arg)
            params.arg = value;
        return true;
    }

    bool start_object(std::size_t) { return container("map"); }
    bool start_array(std::size_t) { return container("sequence"); }

    bool key(json::string_t &name)
    {
        if (depth_ > 1)
            return true;
        member_ = Member::Other;
        if (name == "path")
            return claim(Member::Path, hasPath_, "path");
        if (name == "arg")
            return claim(Member::Arg, hasArg_, "arg");
        return true;
    }

    bool end_object()
    {
        if (--depth_ > 0)
            return true;
        if (!hasPath_)
            return fail("missing member \"path\" of struct StartParams");
        if (!hasArg_)
            return fail("missing member \"arg\" of struct StartParams");
        return true;
    }

    bool end_array()
    {
        if (--depth_ > 0)
            return true;
        if (elements_ != 2)
            return fail("invalid length " + std::to_string(elements_) + ", expected struct StartParams with 2 elements");
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &ex)
    {
        std::string message = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (const auto close = message.find("] "); message.starts_with("[") && close != std::string::npos)
            message.erase(0, close + 2);
        error = DecodeError{message};
        return false;
    }

private:
    enum class Member { None, Path, Arg, Other };

    bool claim(Member member, bool &seen, const char *name)
    {
        if (seen)
            return fail(std::string("duplicate member \"") + name + "\" of struct StartParams");
        seen = true;
        member_ = member;
        return true;
    }

    bool scalar(const char *kind)
    {
        if (depth_ > 1 || (depth_ == 1 && !inArray_ && member_ == Member::Other))
            return true;
        if (depth_ == 0)
            return fail(std::string("invalid type: ") + kind + ", expected struct StartParams");
        if (inArray_ && ++elements_ > 2)
            return fail("invalid length " + std::to_string(elements_) + ", expected struct StartParams with 2 elements");
        return fail(std::string("invalid type: ") + kind + ", expected a string");
    }

    bool container(const char *kind)
    {
        if (depth_ == 0) {
            inArray_ = std::string_view(kind) == "sequence";
            depth_ = 1;
            return true;
        }
        if (depth_ == 1 && (inArray_ || member_ != Member::Other)) {
            if (inArray_ && ++elements_ > 2)
                return fail("invalid length " + std::to_string(elements_) + ", expected struct StartParams with 2 elements");
            return fail(std::string("invalid type: ") + kind + ", expected a string");
        }
        ++depth_;
        return true;
    }

    bool fail(std::string message)
    {
        // Place the fault at the last character the parser has read.
        const auto read = static_cast<std::size_t>(*furthest_ - body_.data());
        std::size_t line = 1;
        std::size_t column = 0;
        for (std::size_t i = 0; i < read && i < body_.size(); ++i) {
            if (body_[i] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        error = DecodeError{message + " at line " + std::to_string(line) + ", column " + std::to_string(column)};
        return false;
    }

    std::string_view body_;
    const char **furthest_;
    int depth_ = 0;
    bool inArray_ = false;
    int elements_ = 0;
    Member member_ = Member::None;
    bool hasPath_ = false;
    bool hasArg_ = false;
};

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

void skipSpace(std::string_view &s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
}

std::string_view takeToken(std::string_view &s)
{
    std::size_t n = 0;
    while (n < s.size() && isTokenChar(s[n]))
        ++n;
    const auto token = s.substr(0, n);
    s.remove_prefix(n);
    return token;
}

} // namespace

std::variant<StartParams, DecodeError> decodeStartParams(std::string_view body)
{
    const char *furthest = body.data();
    StartParamsReader reader(body, &furthest);
    CountingIterator first{body.data(), &furthest};
    CountingIterator last{body.data() + body.size(), &furthest};
    const bool ok = json::sax_parse(first, last, &reader, json::input_format_t::json, true);
    if (!ok || reader.error)
        return reader.error.value_or(DecodeError{"the body is not valid JSON"});
    return reader.params;
}

bool isJsonContentType(std::string_view value)
{
    for (char c : value) {
        if (c != '\t' && (c < 0x20 || c > 0x7e))
            return false;
    }
    skipSpace(value);
    const auto type = takeToken(value);
    if (type.empty() || value.empty() || value.front() != '/')
        return false;
    value.remove_prefix(1);
    const auto subtype = takeToken(value);
    if (subtype.empty() || !equalsIgnoringCase(type, "application") || !equalsIgnoringCase(subtype, "json"))
        return false;
    // Parameters: *( OWS ";" OWS name "=" ( token / quoted-string ) ) OWS
    while (true) {
        skipSpace(value);
        if (value.empty())
            return true;
        if (value.front() != ';')
            return false;
        value.remove_prefix(1);
        skipSpace(value);
        if (value.empty())
            return true;
        if (takeToken(value).empty() || value.empty() || value.front() != '=')
            return false;
        value.remove_prefix(1);
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            bool closed = false;
            while (!value.empty()) {
                const char c = value.front();
                value.remove_prefix(1);
                if (c == '\\' && !value.empty()) {
                    value.remove_prefix(1);
                } else if (c == '"') {
                    closed = true;
                    break;
                }
            }
            if (!closed)
                return false;
        } else if (takeToken(value).empty()) {
            return false;
        }
    }
}

} // namespace quorvel::service
