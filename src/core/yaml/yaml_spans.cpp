#include "core/yaml/yaml_spans.h"

#include "core/yaml/yaml_reader.h"

#include <yaml.h>

#include <memory>

namespace quorvel::yaml {

namespace {

struct SpanFrame {
    bool mapping = false;
    bool expectingKey = true; // mappings only
    bool isKey = false;       // a complex key: nothing below it is listed
    std::size_t index = 0;    // sequences only
    std::string key;
    std::vector<std::string> path;
};

// libyaml counts positions in characters (a CR LF pair counts two); the spans are
// in bytes of the UTF-8 text.
class Offsets {
public:
    explicit Offsets(std::string_view text)
    {
        std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        starts_.reserve(text.size() + 1);
        while (i < text.size()) {
            starts_.push_back(i);
            const auto lead = static_cast<unsigned char>(text[i]);
            i += lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        }
        starts_.push_back(text.size());
    }
    [[nodiscard]] std::size_t byteOf(std::size_t character) const
    {
        return character < starts_.size() ? starts_[character] : starts_.back();
    }

private:
    std::vector<std::size_t> starts_;
};

ScalarStyle styleOf(yaml_scalar_style_t style)
{
    switch (style) {
    case YAML_SINGLE_QUOTED_SCALAR_STYLE:
        return ScalarStyle::singleQuoted;
    case YAML_DOUBLE_QUOTED_SCALAR_STYLE:
        return ScalarStyle::doubleQuoted;
    case YAML_LITERAL_SCALAR_STYLE:
        return ScalarStyle::literal;
    case YAML_FOLDED_SCALAR_STYLE:
        return ScalarStyle::folded;
    default:
        return ScalarStyle::plain;
    }
}

}  // namespace

std::vector<ScalarSpan> scalarSpans(std::string_view text)
{
    yaml_parser_t parser{};
    if (!yaml_parser_initialize(&parser)) {
        throw ParseError("cannot initialise the YAML parser", 0, 0);
    }
    std::unique_ptr<yaml_parser_t, void (*)(yaml_parser_t*)> parserGuard(&parser, yaml_parser_delete);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());

    const Offsets offsets(text);
    std::vector<ScalarSpan> out;
    std::vector<SpanFrame> stack;
    bool inDocument = false;

    // Where the next node goes: the path below the innermost collection, or
    // nothing when that node is a mapping key.
    const auto childPath = [&stack](std::vector<std::string>& path) {
        if (stack.empty()) {
            return true;
        }
        const SpanFrame& parent = stack.back();
        if (parent.isKey || (parent.mapping && parent.expectingKey)) {
            return false;
        }
        path = parent.path;
        path.push_back(parent.mapping ? parent.key : std::to_string(parent.index));
        return true;
    };
    // A node below the innermost collection is complete.
    const auto advance = [&stack](std::string key = {}) {
        if (stack.empty()) {
            return;
        }
        SpanFrame& parent = stack.back();
        if (!parent.mapping) {
            ++parent.index;
        } else if (parent.expectingKey) {
            parent.key = std::move(key);
            parent.expectingKey = false;
        } else {
            parent.expectingKey = true;
        }
    };

    for (;;) {
        yaml_event_t event;
        if (!yaml_parser_parse(&parser, &event)) {
            throw ParseError(parser.problem ? parser.problem : "malformed YAML", parser.problem_mark.line + 1,
                             parser.problem_mark.column + 1);
        }
        std::unique_ptr<yaml_event_t, void (*)(yaml_event_t*)> guard(&event, yaml_event_delete);
        switch (event.type) {
        case YAML_STREAM_END_EVENT:
            return out;
        case YAML_DOCUMENT_START_EVENT:
            if (inDocument) {
                return out;
            }
            inDocument = true;
            break;
        case YAML_DOCUMENT_END_EVENT:
            return out;
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
            SpanFrame frame;
            frame.mapping = event.type == YAML_MAPPING_START_EVENT;
            frame.isKey = !childPath(frame.path);
            stack.push_back(std::move(frame));
            break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            stack.pop_back();
            advance();
            break;
        case YAML_SCALAR_EVENT: {
            const auto& s = event.data.scalar;
            std::string value(reinterpret_cast<const char*>(s.value), s.length);
            ScalarSpan span;
            if (childPath(span.path)) {
                span.begin = offsets.byteOf(event.start_mark.index);
                span.end = offsets.byteOf(event.end_mark.index);
                span.style = styleOf(s.style);
                span.hasProperties = s.anchor != nullptr || s.tag != nullptr;
                span.value = value;
                out.push_back(std::move(span));
            }
            advance(std::move(value));
            break;
        }
        case YAML_ALIAS_EVENT:
            advance("*");
            break;
        default:
            break;
        }
    }
}

}  // namespace quorvel::yaml
