#include "core/yaml/yaml_reader.h"
#include "core/yaml/yaml_writer.h"
#include "yaml11_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using quorvel::yaml::load;
using quorvel::yaml::ordered_json;
using quorvel::yaml::Yaml;
using quorvel::yaml::testing::loadYaml11;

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
    ValueCase{1e+20, " 1.0e+20\n"},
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
    KeyCase{"0xAB_CD", true},
    KeyCase{"-0xff", true},
    KeyCase{"0xg", false},
    KeyCase{"... end", true},
    KeyCase{"...", true},
    KeyCase{"..x", false},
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

// Reals must read back as the very same double, and as numbers to YAML 1.1
// readers as well, which want a point and a signed exponent.
class WriterReals : public ::testing::TestWithParam<double> {};

TEST_P(WriterReals, ReadBackAsTheSameNumberByBothReaders)
{
    const double d = GetParam();
    ordered_json doc = ordered_json::object();
    doc["v"] = d;
    doc["list"] = ordered_json::array({d, -d});
    const std::string text = Yaml::encode(doc);
    const ordered_json ours = load(text);
    ASSERT_TRUE(ours.at("v").is_number_float()) << text;
    EXPECT_EQ(ours.at("v").get<double>(), d) << text;
    EXPECT_EQ(ours.at("list").at(1).get<double>(), -d) << text;
    const auto other = loadYaml11(text);
    ASSERT_TRUE(other.has_value()) << text;
    ASSERT_TRUE(other->at("v").is_number_float()) << text;
    EXPECT_EQ(other->at("v").get<double>(), d) << text;
    EXPECT_EQ(other->at("list").at(0).get<double>(), d) << text;
    EXPECT_EQ(other->at("list").at(1).get<double>(), -d) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, WriterReals, ::testing::Values(
    1e16, 1e-7, 0.1, -2.5e-300, 1.7976931348623157e308, 5e-324, 2.2250738585072014e-308, 1e21, 123456789012345680.0,
    0.30000000000000004, 3.0, -0.0, 1e100, 9007199254740993.0, 4.9406564584124654e-324, 1.5e-5, 12345.678));

TEST(YamlWriter, RealsAreShortAndYaml11Numbers)
{
    const std::pair<double, const char*> cases[] = {
        {1e16, "1.0e+16"}, {1e-7, "1.0e-7"}, {0.1, "0.1"}, {-2.5e-300, "-2.5e-300"},
        {1.7976931348623157e308, "1.7976931348623157e+308"}, {2.0, "2.0"}, {-0.0, "-0.0"}, {100.0, "100.0"}};
    for (const auto& [d, expected] : cases) {
        ordered_json doc = ordered_json::object();
        doc["v"] = d;
        EXPECT_EQ(Yaml::encode(doc), std::string("v: ") + expected + "\n");
    }
}

// Keys are written plain, quoted or in the explicit "? key" form depending on
// their written length; both readers must get the same keys back.
struct LongKeyCase {
    const char* name;
    std::string key;
};

class WriterLongKeys : public ::testing::TestWithParam<LongKeyCase> {};

TEST_P(WriterLongKeys, ReadBackByBothReaders)
{
    const std::string& key = GetParam().key;
    ordered_json doc = ordered_json::object();
    doc[key] = "v";
    doc["nested"] = ordered_json::object({{key, ordered_json::array({1, ordered_json::object({{key, nullptr}})})}});
    doc["list"] = ordered_json::array({ordered_json::object({{key, 2}, {"after", 3}})});
    const std::string text = Yaml::encode(doc);
    EXPECT_NO_THROW({ EXPECT_EQ(load(text), doc) << text.substr(0, 200); }) << text.substr(0, 200);
    const auto other = loadYaml11(text);
    ASSERT_TRUE(other.has_value()) << text.substr(0, 200);
    EXPECT_EQ(*other, doc) << text.substr(0, 200);
}

std::string repeated(std::string_view unit, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += unit;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, WriterLongKeys, ::testing::Values(
    LongKeyCase{"control_256", std::string(256, '\x01')},
    LongKeyCase{"control_129", std::string(129, '\x1f')},
    LongKeyCase{"control_127", std::string(127, '\x1f')},
    LongKeyCase{"all_controls", [] { std::string k; for (int c = 1; c < 32; ++c) { if (c != '\n' && c != '\t') k += static_cast<char>(c); } return repeated(k, 9); }()},
    LongKeyCase{"quotes_300", std::string(300, '"')},
    LongKeyCase{"backslashes_300", std::string(300, '\\')},
    LongKeyCase{"line_feeds_300", std::string(300, '\n')},
    LongKeyCase{"nel_200", repeated("\xc2\x85", 200)},
    LongKeyCase{"bom_200", repeated("\xef\xbb\xbf", 200)},
    LongKeyCase{"astral_controls", repeated("\xf3\xa0\x80\x81", 120)},
    LongKeyCase{"quoted_510", "true" + std::string(506, '\x01')},
    LongKeyCase{"plain_512", std::string(512, 'k')},
    LongKeyCase{"plain_513", std::string(513, 'k')},
    LongKeyCase{"colon_space_600", repeated("a: ", 200)},
    LongKeyCase{"cjk_400", repeated("\xe8\x8a\x82", 400)}),
    [](const auto& info) { return std::string(info.param.name); });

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
    // Forms a lax decoder would take: overlong, surrogate halves, past U+10FFFF.
    for (const char* bad : {"\xc0\x80", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf7\xbf\xbf\xbf"}) {
        doc = ordered_json::object();
        doc[std::string("k") + bad] = 1;
        EXPECT_THROW((void)Yaml::encode(doc), std::invalid_argument) << bad;
    }
}

}  // namespace
