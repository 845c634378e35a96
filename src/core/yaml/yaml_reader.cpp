#include "core/yaml/yaml_reader.h"

#include "core/yaml/plain_scalar.h"

#include <yaml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorvel::yaml {

namespace {

using detail::isNull;
using detail::parseBool;
using detail::parseFloat;
using detail::parseInt;
using detail::resolvePlain;

// Nesting beyond this is never a real configuration, and every later recursive
// walk (dump, copy, compare) of such a value could run out of stack.
constexpr std::size_t kMaxDepth = 512;
// Alias expansion is allowed to multiply the document, but not without bound
// (a handful of nested aliases can otherwise describe billions of nodes).
constexpr std::size_t kMinAliasBudget = 1'000'000;
constexpr std::size_t kAliasFactor = 10;

constexpr std::string_view kTagPrefix = "tag:yaml.org,2002:";

std::string formatWhat(const std::string& message, std::size_t line, std::size_t column)
{
    if (line == 0) {
        return message;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

struct Mark {
    std::size_t line = 0;
    std::size_t column = 0;
};

Mark toMark(const yaml_mark_t& mark)
{
    return {mark.line + 1, mark.column + 1};
}

[[noreturn]] void fail(const std::string& message, Mark mark)
{
    throw ParseError(message, mark.line, mark.column);
}

ordered_json resolveTagged(std::string_view tag, std::string_view value, bool plain, Mark mark)
{
    if (tag == "!") {
        return std::string(value);
    }
    if (tag.substr(0, kTagPrefix.size()) != kTagPrefix) {
        // Application tags carry no meaning here: the scalar reads as if untagged.
        return plain ? resolvePlain(value) : ordered_json(std::string(value));
    }
    const std::string_view kind = tag.substr(kTagPrefix.size());
    if (kind == "str" || kind == "binary" || kind == "timestamp") {
        return std::string(value);
    }
    if (kind == "null") {
        if (isNull(value)) {
            return nullptr;
        }
    } else if (kind == "bool") {
        if (auto b = parseBool(value)) {
            return *b;
        }
    } else if (kind == "int") {
        if (auto i = parseInt(value); i && !i->is_string()) {
            return std::move(*i);
        }
    } else if (kind == "float") {
        if (auto f = parseFloat(value)) {
            return *f;
        }
    } else {
        return plain ? resolvePlain(value) : ordered_json(std::string(value));
    }
    fail("value \"" + std::string(value) + "\" is not a valid !!" + std::string(kind), mark);
}

struct Anchor {
    ordered_json value;
    std::size_t nodes = 0;
};

struct Frame {
    ordered_json value;
    std::size_t nodes = 1;
    std::string anchor;
    Mark start;
    // Mapping state: a key waiting for its value.
    bool hasKey = false;
    bool keyIsMerge = false;
    std::string key;
    Mark keyMark;
    std::unordered_set<std::string> explicitKeys;
    bool merged = false;
};

class Builder {
public:
    explicit Builder(std::string_view text)
    {
        if (!yaml_parser_initialize(&parser_)) {
            throw ParseError("cannot initialise the YAML parser", 0, 0);
        }
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    ~Builder() { yaml_parser_delete(&parser_); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    ordered_json run()
    {
        bool inDocument = false;
        for (;;) {
            yaml_event_t event;
            if (!yaml_parser_parse(&parser_, &event)) {
                parserError();
            }
            std::unique_ptr<yaml_event_t, void (*)(yaml_event_t*)> guard(&event, yaml_event_delete);
            switch (event.type) {
            case YAML_STREAM_END_EVENT:
                return std::move(result_);
            case YAML_DOCUMENT_START_EVENT:
                inDocument = true;
                break;
            case YAML_DOCUMENT_END_EVENT:
                // Only the first document is read, as the core itself does.
                if (inDocument) {
                    return std::move(result_);
                }
                break;
            case YAML_SCALAR_EVENT:
                onScalar(event);
                break;
            case YAML_ALIAS_EVENT:
                onAlias(event);
                break;
            case YAML_SEQUENCE_START_EVENT:
                push(ordered_json::array(), event.data.sequence_start.anchor, toMark(event.start_mark));
                break;
            case YAML_MAPPING_START_EVENT:
                push(ordered_json::object(), event.data.mapping_start.anchor, toMark(event.start_mark));
                break;
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT:
                pop();
                break;
            default:
                break;
            }
        }
    }

private:
    [[noreturn]] void parserError()
    {
        std::string message = parser_.problem ? parser_.problem : "malformed YAML";
        if (parser_.context) {
            message = std::string(parser_.context) + ": " + message;
        }
        fail(message, toMark(parser_.problem_mark));
    }

    void push(ordered_json value, const yaml_char_t* anchor, Mark mark)
    {
        if (!stack_.empty() && stack_.back().value.is_object() && !stack_.back().hasKey) {
            fail("a mapping or sequence cannot be a mapping key", mark);
        }
        if (stack_.size() >= kMaxDepth) {
            fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels", mark);
        }
        ++documentNodes_;
        Frame frame;
        frame.value = std::move(value);
        frame.start = mark;
        if (anchor) {
            frame.anchor = reinterpret_cast<const char*>(anchor);
        }
        stack_.push_back(std::move(frame));
    }

    void pop()
    {
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        if (!frame.anchor.empty()) {
            anchors_[frame.anchor] = Anchor{frame.value, frame.nodes};
        }
        add(std::move(frame.value), frame.nodes, frame.start);
    }

    void onScalar(const yaml_event_t& event)
    {
        const auto& s = event.data.scalar;
        const std::string_view text(reinterpret_cast<const char*>(s.value), s.length);
        const Mark mark = toMark(event.start_mark);
        const bool plain = s.style == YAML_PLAIN_SCALAR_STYLE;
        ++documentNodes_;

        if (!stack_.empty() && stack_.back().value.is_object() && !stack_.back().hasKey) {
            if (s.anchor) {
                anchors_[reinterpret_cast<const char*>(s.anchor)] = Anchor{std::string(text), 1};
            }
            setKey(std::string(text), plain && text == "<<" && !s.tag, mark);
            return;
        }

        ordered_json value;
        if (s.tag && !(plain ? s.plain_implicit : s.quoted_implicit)) {
            value = resolveTagged(reinterpret_cast<const char*>(s.tag), text, plain, mark);
        } else if (s.tag && std::string_view(reinterpret_cast<const char*>(s.tag)) == "!") {
            value = std::string(text);
        } else {
            value = plain ? resolvePlain(text) : ordered_json(std::string(text));
        }
        if (s.anchor) {
            anchors_[reinterpret_cast<const char*>(s.anchor)] = Anchor{value, 1};
        }
        add(std::move(value), 1, mark);
    }

    void onAlias(const yaml_event_t& event)
    {
        const Mark mark = toMark(event.start_mark);
        const std::string name = reinterpret_cast<const char*>(event.data.alias.anchor);
        const auto it = anchors_.find(name);
        if (it == anchors_.end()) {
            fail("unknown alias \"" + name + "\"", mark);
        }
        aliasNodes_ += it->second.nodes;
        if (aliasNodes_ > std::max(kMinAliasBudget, kAliasFactor * documentNodes_)) {
            fail("aliases expand to too many nodes", mark);
        }
        if (!stack_.empty() && stack_.back().value.is_object() && !stack_.back().hasKey) {
            const ordered_json& key = it->second.value;
            if (key.is_structured()) {
                fail("a mapping or sequence cannot be a mapping key", mark);
            }
            setKey(key.is_string() ? key.get<std::string>() : key.dump(), false, mark);
            return;
        }
        add(ordered_json(it->second.value), it->second.nodes, mark);
    }

    void setKey(std::string key, bool merge, Mark mark)
    {
        Frame& frame = stack_.back();
        frame.hasKey = true;
        frame.keyIsMerge = merge;
        frame.key = std::move(key);
        frame.keyMark = mark;
    }

    void add(ordered_json value, std::size_t nodes, Mark mark)
    {
        if (stack_.empty()) {
            result_ = std::move(value);
            return;
        }
        Frame& frame = stack_.back();
        frame.nodes += nodes;
        if (frame.value.is_array()) {
            frame.value.push_back(std::move(value));
            return;
        }
        frame.hasKey = false;
        if (frame.keyIsMerge) {
            merge(frame, value, mark);
            return;
        }
        if (!frame.explicitKeys.insert(frame.key).second) {
            fail("duplicate key \"" + frame.key + "\"", frame.keyMark);
        }
        auto& object = frame.value.get_ref<ordered_json::object_t&>();
        if (frame.merged) {
            // The mapping's own key wins over a merged one, in the merged key's place.
            frame.value[frame.key] = std::move(value);
        } else {
            // Keys are known to be new here, so skip the ordered map's linear lookup.
            static_cast<std::vector<ordered_json::object_t::value_type>&>(object).emplace_back(
                std::move(frame.key), std::move(value));
        }
    }

    static void mergeOne(Frame& frame, const ordered_json& source, Mark mark)
    {
        if (!source.is_object()) {
            fail("a merge key needs a mapping or a sequence of mappings", mark);
        }
        for (const auto& [key, value] : source.items()) {
            if (!frame.value.contains(key)) {
                frame.value[key] = value;
            }
        }
    }

    static void merge(Frame& frame, const ordered_json& value, Mark mark)
    {
        frame.merged = true;
        if (value.is_array()) {
            // Earlier mappings in the list take precedence over later ones.
            for (const auto& source : value) {
                mergeOne(frame, source, mark);
            }
        } else {
            mergeOne(frame, value, mark);
        }
    }

    yaml_parser_t parser_{};
    std::vector<Frame> stack_;
    std::unordered_map<std::string, Anchor> anchors_;
    ordered_json result_;
    std::size_t documentNodes_ = 0;
    std::size_t aliasNodes_ = 0;
};

}  // namespace

ParseError::ParseError(const std::string& message, std::size_t line, std::size_t column)
    : std::runtime_error(formatWhat(message, line, column))
    , message_(message)
    , line_(line)
    , column_(column)
{
}

ordered_json load(std::string_view text)
{
    Builder builder(text);
    return builder.run();
}

}  // namespace quorvel::yaml
