#include "core/yaml/yaml_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using quorvel::yaml::load;
using quorvel::yaml::ordered_json;
using quorvel::yaml::ParseError;

struct ScalarCase {
    const char* yaml;
    ordered_json expected;
};

class ScalarResolution : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(ScalarResolution, ResolvesWithTheCoreSchema)
{
    const auto& c = GetParam();
    const ordered_json doc = load(std::string("v: ") + c.yaml);
    const ordered_json& v = doc.at("v");
    EXPECT_EQ(v.type(), c.expected.type()) << c.yaml << " gave " << v.dump();
    EXPECT_EQ(v, c.expected) << c.yaml;
}

INSTANTIATE_TEST_SUITE_P(Table, ScalarResolution, ::testing::Values(
    ScalarCase{"", nullptr},
    ScalarCase{"~", nullptr},
    ScalarCase{"null", nullptr},
    ScalarCase{"NULL", nullptr},
    ScalarCase{"nULL", "nULL"},
    ScalarCase{"true", true},
    ScalarCase{"False", false},
    ScalarCase{"TRUE", true},
    ScalarCase{"yes", "yes"},
    ScalarCase{"on", "on"},
    ScalarCase{"7890", 7890},
    ScalarCase{"+12", 12},
    ScalarCase{"-12", -12},
    ScalarCase{"0123", 123},
    ScalarCase{"0x1F", 31},
    ScalarCase{"0o17", 15},
    ScalarCase{"0b101", "0b101"},
    ScalarCase{"1_000", "1_000"},
    ScalarCase{"9223372036854775807", INT64_MAX},
    ScalarCase{"-9223372036854775808", INT64_MIN},
    ScalarCase{"18446744073709551615", UINT64_MAX},
    ScalarCase{"1.5", 1.5},
    ScalarCase{"-.5", -0.5},
    ScalarCase{"1.", 1.0},
    ScalarCase{"1e3", 1000.0},
    ScalarCase{"2.5E-1", 0.25},
    ScalarCase{"1e", "1e"},
    ScalarCase{".", "."},
    ScalarCase{"+", "+"},
    ScalarCase{"-x", "-x"},
    ScalarCase{"1.2.3", "1.2.3"},
    ScalarCase{"1e999", HUGE_VAL},
    ScalarCase{"1e-999", 0.0},
    ScalarCase{".inf", HUGE_VAL},
    ScalarCase{"-.Inf", -HUGE_VAL},
    ScalarCase{"'123'", "123"},
    ScalarCase{"\"true\"", "true"},
    ScalarCase{"\"\"", ""},
    ScalarCase{"!!str 123", "123"},
    ScalarCase{"!!int \"42\"", 42},
    ScalarCase{"!!float 3", 3.0},
    ScalarCase{"! 12", "12"},
    ScalarCase{"127.0.0.1", "127.0.0.1"},
    ScalarCase{"DOMAIN-SUFFIX,example.com,DIRECT", "DOMAIN-SUFFIX,example.com,DIRECT"},
    ScalarCase{"\"a\\tb\\u00e9\"", "a\tb\xc3\xa9"}));

TEST(YamlReader, NanIsAFloat)
{
    for (const char* text : {"v: .nan", "v: .NaN", "v: .NAN"}) {
        const ordered_json v = load(text).at("v");
        ASSERT_TRUE(v.is_number_float()) << text;
        EXPECT_TRUE(std::isnan(v.get<double>())) << text;
    }
}

TEST(YamlReader, KeepsKeyOrderAndStructure)
{
    const ordered_json doc = load(
        "zeta: 1\n"
        "alpha:\n"
        "  - name: b\n"
        "    port: 443\n"
        "  - {name: a, udp: true}\n"
        "mid: [1, two, 3.0]\n"
        "7890: port key\n");
    EXPECT_EQ(doc.dump(),
        R"({"zeta":1,"alpha":[{"name":"b","port":443},{"name":"a","udp":true}],"mid":[1,"two",3.0],"7890":"port key"})");
}

TEST(YamlReader, EmptyAndScalarDocuments)
{
    EXPECT_TRUE(load("").is_null());
    EXPECT_TRUE(load("# only a comment\n").is_null());
    EXPECT_EQ(load("42"), 42);
    EXPECT_EQ(load("--- just text\n"), "just text");
    // Only the first document counts.
    EXPECT_EQ(load("a: 1\n---\nb: 2\n"), ordered_json::parse(R"({"a":1})"));
}

TEST(YamlReader, ExpandsAnchorsAndAliases)
{
    const ordered_json doc = load(
        "base: &b {type: ss, port: 1}\n"
        "copy: *b\n"
        "list: &l [x, y]\n"
        "lists: [*l, *l]\n"
        "s: &s hello\n"
        "t: *s\n"
        "*s : key from alias\n");
    EXPECT_EQ(doc["copy"], doc["base"]);
    EXPECT_EQ(doc["lists"].dump(), R"([["x","y"],["x","y"]])");
    EXPECT_EQ(doc["t"], "hello");
    EXPECT_EQ(doc["hello"], "key from alias");
}

struct MergeCase {
    const char* name;
    const char* yaml;
    const char* expected;  // JSON of the key "m"
};

class MergeKeys : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeKeys, ApplyWithOwnKeysWinning)
{
    const auto& c = GetParam();
    EXPECT_EQ(load(c.yaml).at("m").dump(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, MergeKeys, ::testing::Values(
    MergeCase{"single",
        "a: &a {x: 1, y: 2}\nm:\n  <<: *a\n  z: 3\n", R"({"x":1,"y":2,"z":3})"},
    MergeCase{"own key after merge overrides in place",
        "a: &a {x: 1, y: 2}\nm:\n  <<: *a\n  x: 9\n", R"({"x":9,"y":2})"},
    MergeCase{"own key before merge wins",
        "a: &a {x: 1, y: 2}\nm:\n  x: 9\n  <<: *a\n", R"({"x":9,"y":2})"},
    MergeCase{"list: earlier mapping wins",
        "a: &a {x: 1}\nb: &b {x: 2, y: 2}\nm:\n  <<: [*a, *b]\n", R"({"x":1,"y":2})"},
    MergeCase{"inline mapping",
        "m:\n  <<: {x: 1}\n  y: 2\n", R"({"x":1,"y":2})"},
    MergeCase{"quoted << is an ordinary key",
        "m:\n  '<<': 1\n", R"({"<<":1})"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

struct ErrorCase {
    const char* yaml;
    const char* fragment;
    std::size_t line;
    std::size_t column;
};

class ReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderErrors, ReportMessageAndPosition)
{
    const auto& c = GetParam();
    try {
        (void)load(c.yaml);
        FAIL() << "no error for: " << c.yaml;
    } catch (const ParseError& e) {
        EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_EQ(e.column(), c.column) << e.what();
        EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReaderErrors, ::testing::Values(
    ErrorCase{"a: 1\nb: [1, 2\n", "flow sequence", 3, 1},
    ErrorCase{"a: 1\n  b: 2\n", "mapping values are not allowed", 2, 4},
    ErrorCase{"a: 1\nb: *nope\n", "unknown alias \"nope\"", 2, 4},
    ErrorCase{"a: 1\nb: 2\na: 3\n", "duplicate key \"a\"", 3, 1},
    ErrorCase{"? [1, 2]\n: x\n", "cannot be a mapping key", 1, 3},
    ErrorCase{"m:\n  <<: [1]\n", "merge key needs a mapping", 2, 7},
    ErrorCase{"v: !!int abc\n", "not a valid !!int", 1, 4},
    ErrorCase{"a: \"unterminated\n", "quoted scalar", 2, 1},
    ErrorCase{"a: \t- x\n", "block sequence entries", 1, 5}));

TEST(YamlReader, RejectsInvalidUtf8)
{
    EXPECT_THROW((void)load("a: \xff\xfe\n"), ParseError);
}

TEST(YamlReader, StopsRunawayAliasExpansion)
{
    std::string bomb = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
    for (int i = 1; i < 9; ++i) {
        const std::string prev = "*a" + std::to_string(i - 1);
        bomb += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
        for (int j = 0; j < 10; ++j) {
            bomb += (j ? ", " : "") + prev;
        }
        bomb += "]\n";
    }
    try {
        (void)load(bomb);
        FAIL() << "alias expansion was not limited";
    } catch (const ParseError& e) {
        EXPECT_NE(std::string(e.what()).find("too many nodes"), std::string::npos) << e.what();
    }
    // Moderate reuse of anchors is ordinary and allowed.
    std::string group = "all: &all [";
    for (int i = 0; i < 200; ++i) {
        group += (i ? ", p" : "p") + std::to_string(i);
    }
    group += "]\ngroups:\n";
    for (int i = 0; i < 100; ++i) {
        group += "  - *all\n";
    }
    EXPECT_EQ(load(group).at("groups").size(), 100u);
}

TEST(YamlReader, LimitsNesting)
{
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    EXPECT_THROW((void)load(deep), ParseError);
    const std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_NO_THROW((void)load(fine));
}

}  // namespace
