#include "core/yaml/yaml_writer.h"

#include "core/yaml/plain_scalar.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace quorvel::yaml {

namespace {

using ordered_json = nlohmann::ordered_json;

constexpr std::size_t kIndent = 2;
// libyaml and its ports give up on a simple key after 1024 characters; stay
// clear of it. Compared with the key as written (quotes and escapes included,
// in bytes, which are never fewer than characters).
constexpr std::size_t kMaxImplicitKey = 512;

// One code point of UTF-8 text; throws on malformed bytes (overlong forms,
// surrogates and values past U+10FFFF included), which no YAML reader would
// accept back or which would read back as other text.
char32_t decode(std::string_view s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        smallest = 0x10000;
    } else {
        throw std::invalid_argument("text is not valid UTF-8");
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        throw std::invalid_argument("text is not valid UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            throw std::invalid_argument("text is not valid UTF-8");
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        throw std::invalid_argument("text is not valid UTF-8");
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Characters a YAML stream may carry as they are. Line feed and tab are
// handled by the callers; NEL, LS and PS are read as line breaks and the byte
// order mark may be dropped, so none of them counts as printable here.
bool isPrintable(char32_t cp)
{
    return (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xD7FF && cp != 0x2028 && cp != 0x2029)
        || (cp >= 0xE000 && cp <= 0xFFFD && cp != 0xFEFF) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

void appendHex(std::string& out, char prefix, char32_t value, int digits)
{
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    out += '\\';
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kHex[(value >> shift) & 0xF];
    }
}

void appendQuoted(std::string& out, std::string_view s)
{
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        const char32_t cp = decode(s, i);
        switch (cp) {
        case U'"':
            out += "\\\"";
            continue;
        case U'\\':
            out += "\\\\";
            continue;
        case U'\n':
            out += "\\n";
            continue;
        case U'\r':
            out += "\\r";
            continue;
        case U'\0':
            out += "\\0";
            continue;
        case U'\t':
            out += '\t';
            continue;
        default:
            break;
        }
        if (isPrintable(cp)) {
            out.append(s.substr(start, i - start));
        } else if (cp < 0x100) {
            appendHex(out, 'x', cp, 2);
        } else if (cp < 0x10000) {
            appendHex(out, 'u', cp, 4);
        } else {
            appendHex(out, 'U', cp, 8);
        }
    }
    out += '"';
}

// A literal block keeps every character as written, so it can only carry texts
// of printable characters, tabs and line feeds, with some content besides line
// feeds and blanks (a block of empty lines reads back as an empty text).
bool fitsLiteralBlock(std::string_view s)
{
    if (s.find('\n') == std::string_view::npos) {
        return false;
    }
    bool content = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t cp = decode(s, i);
        if (cp == U'\n' || cp == U' ') {
            continue;
        }
        if (cp != U'\t' && !isPrintable(cp)) {
            return false;
        }
        content = true;
    }
    return content;
}

void appendIndent(std::string& out, std::size_t indent)
{
    out.append(indent, ' ');
}

// `indent` is the column of the lines of the block's content.
void appendLiteral(std::string& out, std::string_view s, std::size_t indent)
{
    out += '|';
    // A first content line that starts with a space would be taken as deeper
    // indentation: say the indentation explicitly then.
    const std::size_t firstContent = s.find_first_not_of('\n');
    if (firstContent != std::string_view::npos && (s[firstContent] == ' ' || s[firstContent] == '\t')) {
        out += static_cast<char>('0' + kIndent);
    }
    std::size_t trailing = 0;
    while (trailing < s.size() && s[s.size() - 1 - trailing] == '\n') {
        ++trailing;
    }
    out += trailing == 0 ? "-" : trailing == 1 ? "" : "+";
    out += '\n';
    const std::string_view body = s.substr(0, s.size() - trailing);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = body.find('\n', start);
        const std::string_view line = body.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty()) {
            appendIndent(out, indent);
            out += line;
        }
        out += '\n';
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // Kept trailing line feeds beyond the one ending the last line.
    for (std::size_t i = 1; i < trailing; ++i) {
        out += '\n';
    }
}

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> words)
{
    for (const auto w : words) {
        if (s == w) {
            return true;
        }
    }
    return false;
}

// Whether a key must be quoted to read back as the same text, with this reader,
// libyaml-based readers and the YAML 1.1 readers that some cores still use.
bool keyNeedsQuotes(std::string_view key)
{
    if (key.empty() || key.front() == ' ' || key.back() == ' ' || key.front() == '\t' || key.back() == '\t') {
        return true;
    }
    if (!detail::resolvePlain(key).is_string()) {
        return true;
    }
    if (isOneOf(key, {"<<", "=", "y", "Y", "n", "N", "yes", "Yes", "YES", "no", "No", "NO", "on", "On", "ON", "off",
                         "Off", "OFF"})) {
        return true;
    }
    // At the start of a line "..." ends the document ("---" starts one, and a
    // leading dash is quoted anyway).
    if (key.substr(0, 3) == "...") {
        return true;
    }
    static constexpr std::string_view kIndicators = "-?:,[]{}#&*!|>'\"%@`";
    if (kIndicators.find(key.front()) != std::string_view::npos) {
        return true;
    }
    // YAML 1.1 numbers: sexagesimal, binary, underscores, leading zeros.
    if (key.find_first_not_of("0123456789_:.+-eExXoObB") == std::string_view::npos
        && key.find_first_of("0123456789") != std::string_view::npos) {
        return true;
    }
    // YAML 1.1 hexadecimal, where underscores may appear among the digits.
    std::string_view hex = key;
    if (!hex.empty() && (hex.front() == '+' || hex.front() == '-')) {
        hex.remove_prefix(1);
    }
    if (hex.size() > 2 && hex.substr(0, 2) == "0x"
        && hex.find_first_not_of("0123456789abcdefABCDEF_", 2) == std::string_view::npos) {
        return true;
    }
    if (key.back() == ':' || key.find(": ") != std::string_view::npos || key.find(" #") != std::string_view::npos
        || key.find(":\t") != std::string_view::npos || key.find("\t#") != std::string_view::npos) {
        return true;
    }
    std::size_t i = 0;
    while (i < key.size()) {
        const char32_t cp = decode(key, i);
        if (cp != U'\t' && !isPrintable(cp)) {
            return true;
        }
    }
    return false;
}

// The shortest text that reads back as exactly `d`, in a form that YAML 1.1
// readers take as a number too: they want a point in the mantissa and a sign
// on the exponent ("1e+16" and "1e-07" are texts to them).
void appendReal(std::string& out, double d)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), d);
    if (ec != std::errc()) {
        throw std::invalid_argument("cannot write a real number");
    }
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    out += mantissa;
    if (mantissa.find('.') == std::string_view::npos) {
        out += ".0";
    }
    if (e == std::string_view::npos) {
        return;
    }
    // to_chars writes the exponent signed and with at least two digits.
    std::string_view exponent = text.substr(e + 1);
    out += 'e';
    out += exponent.front();
    exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') {
        exponent.remove_prefix(1);
    }
    out += exponent;
}

void appendNumber(std::string& out, const ordered_json& v)
{
    if (!v.is_number_float()) {
        out += v.dump();
        return;
    }
    const double d = v.get<double>();
    if (std::isnan(d)) {
        out += ".nan";
    } else if (std::isinf(d)) {
        out += d < 0 ? "-.inf" : ".inf";
    } else {
        appendReal(out, d);
    }
}

class Writer {
public:
    std::string out;

    void scalar(const ordered_json& v, std::size_t blockIndent)
    {
        switch (v.type()) {
        case ordered_json::value_t::null:
        case ordered_json::value_t::discarded:
            out += "null";
            break;
        case ordered_json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            break;
        case ordered_json::value_t::number_integer:
        case ordered_json::value_t::number_unsigned:
        case ordered_json::value_t::number_float:
            appendNumber(out, v);
            break;
        case ordered_json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            if (fitsLiteralBlock(s)) {
                appendLiteral(out, s, blockIndent);
                return;  // the block ends its own line
            }
            appendQuoted(out, s);
            break;
        }
        case ordered_json::value_t::binary:
            appendQuoted(out, v.dump());
            break;
        case ordered_json::value_t::object:
            out += "{}";
            break;
        case ordered_json::value_t::array:
            out += "[]";
            break;
        }
        out += '\n';
    }

    static bool isBlock(const ordered_json& v) { return (v.is_object() || v.is_array()) && !v.empty(); }

    // A value after "key:" or "- ": nested collections go on the next lines,
    // anything else on the same line.
    void value(const ordered_json& v, std::size_t indent, bool afterDash)
    {
        if (!isBlock(v)) {
            out += ' ';
            scalar(v, indent);
            return;
        }
        if (afterDash) {
            // "- " then the collection's first entry on the same line.
            out += ' ';
            collection(v, indent, true);
            return;
        }
        out += '\n';
        collection(v, indent, false);
    }

    // Writes a non-empty collection whose lines start at `indent`; when
    // `inline_` the first line's indentation has already been written.
    void collection(const ordered_json& v, std::size_t indent, bool inline_)
    {
        bool first = true;
        if (v.is_object()) {
            for (const auto& [key, item] : v.items()) {
                if (!(first && inline_)) {
                    appendIndent(out, indent);
                }
                first = false;
                const bool quoted = keyNeedsQuotes(key);
                std::string written;
                if (quoted) {
                    appendQuoted(written, key);
                } else {
                    written = key;
                }
                if (written.size() > kMaxImplicitKey) {
                    // Readers only look this far for the colon of a plain
                    // "key:" line; longer keys need the explicit "? key" form.
                    out += "? ";
                    if (!quoted) {
                        written.clear();
                        appendQuoted(written, key);
                    }
                    out += written;
                    out += '\n';
                    appendIndent(out, indent);
                } else {
                    out += written;
                }
                out += ':';
                value(item, indent + kIndent, false);
            }
            return;
        }
        for (const auto& item : v) {
            if (!(first && inline_)) {
                appendIndent(out, indent);
            }
            first = false;
            out += '-';
            value(item, indent + kIndent, true);
        }
    }
};

}  // namespace

std::string Yaml::encode(const nlohmann::ordered_json& value)
{
    Writer writer;
    if (Writer::isBlock(value)) {
        writer.collection(value, 0, false);
    } else {
        writer.scalar(value, kIndent);
    }
    return std::move(writer.out);
}

}  // namespace quorvel::yaml
