#include "core/yaml/yaml_reader.h"
#include "core/yaml/yaml_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using quorvel::yaml::load;
using quorvel::yaml::ordered_json;
using quorvel::yaml::Yaml;

struct ValueCase {
    ordered_json value;
    const char* expected;  // the text written after "v:"
};

class WriterValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(WriterValues, QuotesAndPrintsAndReadsBack)
{
    const auto& c = GetParam();
    ordered_json doc = ordered_json::object();
    doc["v"] = c.value;
    const std::string text = Yaml::encode(doc);
    EXPECT_EQ(text, std::string("v:") + c.expected) << c.value.dump();
    const ordered_json back = load(text);
    if (c.value.is_number_float() && std::isnan(c.value.get<double>())) {
        EXPECT_TRUE(std::isnan(back.at("v").get<double>()));
    } else {
        EXPECT_EQ(back, doc) << text;
        EXPECT_EQ(back.at("v").type(), c.value.type()) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WriterValues, ::testing::Values(
    ValueCase{"plain", " \"plain\"\n"},
    ValueCase{"", " \"\"\n"},
    ValueCase{"true", " \"true\"\n"},
    ValueCase{"null", " \"null\"\n"},
    ValueCase{"7890", " \"7890\"\n"},
    ValueCase{"say \"hi\"", " \"say \\\"hi\\\"\"\n"},
    ValueCase{"C:\\dir\\file", " \"C:\\\\dir\\\\file\"\n"},
    ValueCase{"a: b # c", " \"a: b # c\"\n"},
    ValueCase{"  padded  ", " \"  padded  \"\n"},
    ValueCase{"tab\there", " \"tab\there\"\n"},
    ValueCase{"\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x87\xad\xf0\x9f\x87\xb0", " \"\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x87\xad\xf0\x9f\x87\xb0\"\n"},
    ValueCase{"line1\nline2", " |-\n  line1\n  line2\n"},
    ValueCase{"line1\nline2\n", " |\n  line1\n  line2\n"},
    ValueCase{"a\n\nb\n", " |\n  a\n\n  b\n"},
    ValueCase{"kept\n\n", " |+\n  kept\n\n"},
    ValueCase{"  lead\nnext", " |2-\n    lead\n  next\n"},
    ValueCase{"\n  lead", " |2-\n\n    lead\n"},
    ValueCase{"\n", " \"\\n\"\n"},
    ValueCase{"crlf\r\nline", " \"crlf\\r\\nline\"\n"},
    ValueCase{std::string("nul\0x", 5), " \"nul\\0x\"\n"},
    ValueCase{"bell\x07", " \"bell\\x07\"\n"},
    ValueCase{"del\x7f", " \"del\\x7F\"\n"},
    ValueCase{"nel\xc2\x85", " \"nel\\x85\"\n"},
    ValueCase{"ls\xe2\x80\xa8", " \"ls\\u2028\"\n"},
    ValueCase{"bom\xef\xbb\xbf", " \"bom\\uFEFF\"\n"},
    ValueCase{443, " 443\n"},
    ValueCase{-1, " -1\n"},
    ValueCase{std::numeric_limits<std::uint64_t>::max(), " 18446744073709551615\n"},
    ValueCase{1.5, " 1.5\n"},
    ValueCase{2.0, " 2.0\n"},
    ValueCase{1e+20, " 1e+20\n"},
    ValueCase{std::numeric_limits<double>::infinity(), " .inf\n"},
    ValueCase{-std::numeric_limits<double>::infinity(), " -.inf\n"},
    ValueCase{std::numeric_limits<double>::quiet_NaN(), " .nan\n"},
    ValueCase{true, " true\n"},
    ValueCase{false, " false\n"},
    ValueCase{nullptr, " null\n"},
    ValueCase{ordered_json::object(), " {}\n"},
    ValueCase{ordered_json::array(), " []\n"}));

struct KeyCase {
    const char* key;
    bool quoted;
};

class WriterKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WriterKeys, QuoteOnlyWhatWouldNotReadBack)
{
    const auto& c = GetParam();
    ordered_json doc = ordered_json::object();
    doc[c.key] = 1;
    const std::string text = Yaml::encode(doc);
    EXPECT_EQ(text.front() == '"', c.quoted) << text;
    EXPECT_EQ(load(text), doc) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, WriterKeys, ::testing::Values(
    KeyCase{"mixed-port", false},
    KeyCase{"geosite:cn", false},
    KeyCase{"+.example.com", false},
    KeyCase{"DOMAIN-SUFFIX,a.com", false},
    KeyCase{"\xe8\x8a\x82\xe7\x82\xb9", false},
    KeyCase{"", true},
    KeyCase{"true", true},
    KeyCase{"False", true},
    KeyCase{"null", true},
    KeyCase{"~", true},
    KeyCase{"yes", true},
    KeyCase{"off", true},
    KeyCase{"<<", true},
    KeyCase{"443", true},
    KeyCase{"0x1F", true},
    KeyCase{"1.5", true},
    KeyCase{".inf", true},
    KeyCase{"1.1.1.1", true},
    KeyCase{"12:30", true},
    KeyCase{" lead", true},
    KeyCase{"trail ", true},
    KeyCase{"-dash", true},
    KeyCase{"*star", true},
    KeyCase{"&amp", true},
    KeyCase{"!bang", true},
    KeyCase{"#hash", true},
    KeyCase{"[x]", true},
    KeyCase{"{x}", true},
    KeyCase{"'single", true},
    KeyCase{"\"double", true},
    KeyCase{"%pct", true},
    KeyCase{"@at", true},
    KeyCase{"|pipe", true},
    KeyCase{">gt", true},
    KeyCase{"?q", true},
    KeyCase{"a: b", true},
    KeyCase{"end:", true},
    KeyCase{"a #b", true},
    KeyCase{"two\nlines", true}));

TEST(YamlWriter, WritesBlocksInMapOrder)
{
    const ordered_json doc = ordered_json::parse(R"({
        "mixed-port": 7890,
        "tun": {"enable": false, "dns-hijack": ["any:53"], "empty": {}},
        "proxies": [
            {"name": "a", "port": 443, "alpn": ["h2", "http/1.1"], "opts": {"mode": "ws"}},
            {},
            [],
            ["x", ["y"]],
            "line1\nline2"
        ],
        "rules": []
    })");
    const std::string expected =
        "mixed-port: 7890\n"
        "tun:\n"
        "  enable: false\n"
        "  dns-hijack:\n"
        "    - \"any:53\"\n"
        "  empty: {}\n"
        "proxies:\n"
        "  - name: \"a\"\n"
        "    port: 443\n"
        "    alpn:\n"
        "      - \"h2\"\n"
        "      - \"http/1.1\"\n"
        "    opts:\n"
        "      mode: \"ws\"\n"
        "  - {}\n"
        "  - []\n"
        "  - - \"x\"\n"
        "    - - \"y\"\n"
        "  - |-\n"
        "    line1\n"
        "    line2\n"
        "rules: []\n";
    EXPECT_EQ(Yaml::encode(doc), expected);
    EXPECT_EQ(load(expected), doc);
}

TEST(YamlWriter, LiteralBlocksReadBackAtEveryDepth)
{
    const std::string texts[] = {"a\nb", "a\nb\n", "a\n\n\n", "  x\ny\n", "\n\n  x", "x\n  y\n\n", "\ty\nz", "x\n\ty"};
    for (const auto& t : texts) {
        const ordered_json doc = ordered_json::parse(R"({"top": "", "map": {"inner": {"k": ""}}, "list": ["", [""], {"k": ""}]})");
        ordered_json d = doc;
        d["top"] = t;
        d["map"]["inner"]["k"] = t;
        d["list"][0] = t;
        d["list"][1][0] = t;
        d["list"][2]["k"] = t;
        const std::string text = Yaml::encode(d);
        EXPECT_EQ(load(text), d) << text;
    }
}

TEST(YamlWriter, VeryLongKeysUseTheExplicitForm)
{
    const std::string key(3000, 'k');
    ordered_json doc = ordered_json::object();
    doc[key] = "v";
    doc["short"] = ordered_json::object({{key, {1, 2}}});
    const std::string text = Yaml::encode(doc);
    EXPECT_EQ(text.rfind("? \"" + key + "\"\n: \"v\"\n", 0), 0u) << text.substr(0, 40);
    EXPECT_EQ(load(text), doc);
}

TEST(YamlWriter, RootValuesAndEnding)
{
    EXPECT_EQ(Yaml::encode(ordered_json::object()), "{}\n");
    EXPECT_EQ(Yaml::encode(ordered_json::parse(R"([1, "a"])")), "- 1\n- \"a\"\n");
    EXPECT_EQ(Yaml::encode("text"), "\"text\"\n");
}

TEST(YamlWriter, RejectsMalformedUtf8)
{
    ordered_json doc = ordered_json::object();
    doc["v"] = std::string("bad\xff");
    EXPECT_THROW((void)Yaml::encode(doc), std::invalid_argument);
    doc = ordered_json::object();
    doc["v"] = std::string("cut\xe4\xb8");
    EXPECT_THROW((void)Yaml::encode(doc), std::invalid_argument);
}

}  // namespace
