// The writer's round trip: any configuration value, written, reads back the
// same with our reader and with libyaml under YAML 1.1 typing.
#include "core/yaml/yaml_reader.h"
#include "core/yaml/yaml_writer.h"
#include "fuzz_support.h"
#include "yaml11_reference.h"

#include <limits>

using namespace quorvel;
using json = nlohmann::ordered_json;

namespace {

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + n >= s.size())
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool allValid(const json &v)
{
    if (v.is_string())
        return validUtf8(v.get_ref<const std::string &>());
    if (v.is_object()) {
        for (const auto &[key, item] : v.items()) {
            if (!validUtf8(key) || !allValid(item))
                return false;
        }
    }
    if (v.is_array()) {
        for (const auto &item : v) {
            if (!allValid(item))
                return false;
        }
    }
    return true;
}

// Texts from a small alphabet of troublesome pieces, or raw bytes.
std::string makeText(fuzz::Input &in)
{
    static constexpr std::string_view kPieces[] = {
        "a", " ", "\t", "\n", "\r", "\"", "'", "\\", ":", ": ", "#", " #", "-", "?", "&", "*", "!", "|", ">", "%",
        "@", "`", "{", "}", "[", "]", ",", "~", "null", "true", "yes", "on", "0", "1", "0x1F", "0o7", "1.5", "1e3",
        ".inf", ".nan", "<<", "=", "\x01", "\x1f", "\x7f", "\xc2\x85", "\xc2\xa0", "\xe2\x80\xa8", "\xef\xbb\xbf",
        "\xf0\x9f\x87\xad", "\xe8\x8a\x82", std::string_view("\0", 1), "12:30", "+", ".", "_"};
    const std::uint8_t mode = in.byte();
    if (mode % 4 == 0)
        return in.text(64);
    std::string out;
    const std::size_t pieces = mode % 4 == 1 ? in.byte() : in.byte() % 16;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::uint8_t p = in.byte();
        const std::string_view piece = kPieces[p % std::size(kPieces)];
        for (std::size_t times = p & 0x80 ? 8 : 1; times > 0; --times)
            out += piece;
    }
    return out;
}

json makeValue(fuzz::Input &in, int depth)
{
    const std::uint8_t kind = in.byte();
    switch (depth >= 6 ? kind % 7 : kind % 9) {
    case 0:
        return nullptr;
    case 1:
        return (kind & 0x10) != 0;
    case 2:
        return in.raw<std::int64_t>() >> (in.byte() % 64);
    case 3:
        return in.raw<std::uint64_t>();
    case 4:
        return in.raw<double>();
    case 5: {
        static constexpr double kReals[] = {0.1, 1e16, 1e-7, -2.5e-300, 1.7976931348623157e308, 5e-324, -0.0, 100.0,
                                            std::numeric_limits<double>::infinity(), 1e21, 123456.789};
        return kReals[in.byte() % std::size(kReals)];
    }
    case 6:
        return makeText(in);
    case 7: {
        json object = json::object();
        for (std::size_t n = in.byte() % 6; n > 0 && !in.empty(); --n)
            object[makeText(in)] = makeValue(in, depth + 1);
        return object;
    }
    default: {
        json array = json::array();
        for (std::size_t n = in.byte() % 6; n > 0 && !in.empty(); --n)
            array.push_back(makeValue(in, depth + 1));
        return array;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const json value = makeValue(in, 0);
    std::string text;
    try {
        text = yaml::Yaml::encode(value);
    } catch (const std::invalid_argument &error) {
        fuzz::check(!allValid(value), "the writer refused valid text", error.what());
        return 0;
    }
    fuzz::check(allValid(value), "the writer wrote malformed UTF-8", text);
    try {
        fuzz::check(fuzz::sameValue(yaml::load(text), value), "our reader reads back another value", text);
    } catch (const yaml::ParseError &error) {
        fuzz::fail("our reader cannot read the text back", std::string(error.what()) + "\n" + text);
    }
    const auto other = yaml::testing::loadYaml11(text);
    fuzz::check(other.has_value(), "libyaml cannot read the text back", text);
    fuzz::check(fuzz::sameValue(*other, value), "libyaml (YAML 1.1) reads back another value", text);
    return 0;
}
