#include "yaml11_reference.h"

#include <yaml.h>

#include <charconv>
#include <limits>
#include <memory>
#include <regex>
#include <vector>

namespace quorvel::yaml::testing {

namespace {

using ordered_json = nlohmann::ordered_json;

std::string withoutUnderscores(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        if (c != '_') {
            out += c;
        }
    }
    return out;
}

ordered_json resolve11(const std::string& s)
{
    static const std::regex kNull("~|null|Null|NULL|");
    static const std::regex kTrue("y|Y|yes|Yes|YES|true|True|TRUE|on|On|ON");
    static const std::regex kFalse("n|N|no|No|NO|false|False|FALSE|off|Off|OFF");
    static const std::regex kDecimal("[-+]?(0|[1-9][0-9_]*)");
    static const std::regex kOtherInt(
        "[-+]?0b[0-1_]+|[-+]?0[0-7_]+|[-+]?0x[0-9a-fA-F_]+|[-+]?[1-9][0-9_]*(:[0-5]?[0-9])+");
    // The YAML 1.1 pattern as its readers apply it: at least one digit (the
    // schema's own pattern would take "." and "..." as numbers, which no
    // reader does).
    static const std::regex kFloat("[-+]?([0-9][0-9_]*\\.[0-9_]*|\\.[0-9][0-9_]*)([eE][-+][0-9]+)?");
    static const std::regex kOtherFloat("[-+]?[0-9][0-9_]*(:[0-5]?[0-9])+\\.[0-9_]*");
    static const std::regex kInfinity("[-+]?\\.(inf|Inf|INF)");
    static const std::regex kNan("\\.(nan|NaN|NAN)");
    if (std::regex_match(s, kNull)) {
        return nullptr;
    }
    if (std::regex_match(s, kTrue)) {
        return true;
    }
    if (std::regex_match(s, kFalse)) {
        return false;
    }
    if (std::regex_match(s, kDecimal)) {
        const std::string digits = withoutUnderscores(s);
        const bool negative = digits.front() == '-';
        const std::string_view body = std::string_view(digits).substr(digits.front() == '-' || digits.front() == '+' ? 1 : 0);
        std::uint64_t magnitude = 0;
        const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), magnitude);
        if (ec == std::errc() && end == body.data() + body.size() && !negative) {
            return magnitude <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                ? ordered_json(static_cast<std::int64_t>(magnitude))
                : ordered_json(magnitude);
        }
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (ec == std::errc() && end == body.data() + body.size() && negative && magnitude <= kMax + 1) {
            return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
        }
        return "<big int> " + s;
    }
    if (std::regex_match(s, kInfinity)) {
        return s.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (std::regex_match(s, kNan)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (std::regex_match(s, kOtherInt) || std::regex_match(s, kOtherFloat)) {
        // Numbers, but in forms the writer never uses: flag them.
        return "<other number> " + s;
    }
    if (std::regex_match(s, kFloat)) {
        std::string digits = withoutUnderscores(s);
        if (digits.front() == '+') {
            digits.erase(0, 1);
        }
        double value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            return "<bad float> " + s;
        }
        return value;
    }
    return s;
}

struct Frame {
    ordered_json value;
    std::optional<std::string> key;
};

}  // namespace

std::optional<ordered_json> loadYaml11(std::string_view text)
{
    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser)) {
        return std::nullopt;
    }
    std::unique_ptr<yaml_parser_t, void (*)(yaml_parser_t*)> parserGuard(&parser, yaml_parser_delete);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::vector<Frame> stack;
    ordered_json result;
    const auto add = [&](ordered_json value) -> bool {
        if (stack.empty()) {
            result = std::move(value);
            return true;
        }
        Frame& top = stack.back();
        if (top.value.is_array()) {
            top.value.push_back(std::move(value));
            return true;
        }
        if (!top.key) {
            if (!value.is_string()) {
                return false;
            }
            top.key = value.get<std::string>();
            return true;
        }
        if (top.value.contains(*top.key)) {
            return false;
        }
        top.value[*top.key] = std::move(value);
        top.key.reset();
        return true;
    };
    for (;;) {
        yaml_event_t event;
        if (!yaml_parser_parse(&parser, &event)) {
            return std::nullopt;
        }
        std::unique_ptr<yaml_event_t, void (*)(yaml_event_t*)> guard(&event, yaml_event_delete);
        bool ok = true;
        switch (event.type) {
        case YAML_STREAM_END_EVENT:
        case YAML_DOCUMENT_END_EVENT:
            return result;
        case YAML_SCALAR_EVENT: {
            const auto& s = event.data.scalar;
            const std::string value(reinterpret_cast<const char*>(s.value), s.length);
            const bool isKey = !stack.empty() && stack.back().value.is_object() && !stack.back().key;
            if (s.style != YAML_PLAIN_SCALAR_STYLE) {
                ok = add(value);
            } else if (isKey) {
                const ordered_json resolved = resolve11(value);
                ok = add(resolved.is_string() && resolved.get<std::string>() == value ? value : "<not text> " + value);
            } else {
                ok = add(resolve11(value));
            }
            break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT:
            if (!stack.empty() && stack.back().value.is_object() && !stack.back().key) {
                return std::nullopt;  // a collection as a key
            }
            stack.push_back({event.type == YAML_SEQUENCE_START_EVENT ? ordered_json::array() : ordered_json::object(), {}});
            break;
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: {
            ordered_json done = std::move(stack.back().value);
            stack.pop_back();
            ok = add(std::move(done));
            break;
        }
        case YAML_ALIAS_EVENT:
            return std::nullopt;  // the writer never writes aliases
        default:
            break;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
}

}  // namespace quorvel::yaml::testing
