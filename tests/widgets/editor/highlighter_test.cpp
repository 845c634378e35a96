// Highlighting rules per language as tables: each case names the text of a line and the
// runs that must come out coloured, by their text and kind.
#include "widgets/editor/highlighter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace quorvel::widgets::editor;

namespace {

using Runs = std::vector<std::pair<QString, TokenKind>>;

Runs runsOf(Language language, const QString &line)
{
    Runs runs;
    for (const Token &t : highlightLine(language, line))
        runs.emplace_back(line.mid(t.start, t.length), t.kind);
    return runs;
}

struct Case {
    const char *line;
    Runs expected;
};

void check(Language language, const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const QString line = QString::fromUtf8(c.line);
        const Runs got = runsOf(language, line);
        ASSERT_EQ(got.size(), c.expected.size()) << c.line;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.expected[i].first) << c.line << " run " << i;
            EXPECT_EQ(got[i].second, c.expected[i].second) << c.line << " run " << i;
        }
    }
}

const auto K = TokenKind::keyword;
const auto C = TokenKind::comment;
const auto L = TokenKind::literal;
const auto S = TokenKind::string;
const auto A = TokenKind::attribute;
const auto Y = TokenKind::symbol;

QString q(const char *s) { return QString::fromUtf8(s); }

} // namespace

TEST(Highlighter, Yaml)
{
    check(Language::yaml, {
        {"port: 7890", {{q("port"), A}, {q("7890"), A}}},
        {"mode: rule # the default", {{q("mode"), A}, {q("# the default"), C}}},
        {"# whole line", {{q("# whole line"), C}}},
        {"name: \"a # not a comment\"", {{q("name"), A}, {q("\"a # not a comment\""), S}}},
        {"  - name: hk-01", {{q("-"), Y}, {q("name"), A}}},
        {"  - DOMAIN-SUFFIX,example.com,DIRECT", {{q("-"), Y}}},
        {"allow-lan: true", {{q("allow-lan"), A}, {q("true"), L}}},
        {"ipv6: null", {{q("ipv6"), A}, {q("null"), L}}},
        {"truely: yes-no", {{q("truely"), A}}},
        {"---", {{q("---"), Y}}},
        {"base: &base", {{q("base"), A}, {q("&base"), A}}},
        {"<<: *base", {{q("<<"), A}, {q("*base"), A}}},
        {"script: |", {{q("script"), A}, {q("|"), Y}}},
        {"url: http://x.test/a#frag", {{q("url"), A}}},
        {"'quoted key': 'it''s'", {{q("'quoted key'"), A}, {q("'it''s'"), S}}},
        {"", {}},
    });
}

TEST(Highlighter, JavaScript)
{
    check(Language::javaScript, {
        {"const main = (config) => config;", {{q("const"), K}}},
        {"function main(config) {", {{q("function"), K}, {q("main"), Y}}},
        {"  return x ?? null; // keep", {{q("return"), K}, {q("null"), L}, {q("// keep"), C}}},
        {"let s = \"// not a comment\";", {{q("let"), K}, {q("\"// not a comment\""), S}}},
        {"if (a === 0x1F) { b = 2.5e3 }", {{q("if"), K}, {q("0x1F"), A}, {q("2.5e3"), A}}},
        {"/* note */ var t = `x${1}`", {{q("/* note */"), C}, {q("var"), K}, {q("`x${1}`"), S}}},
        {"returned = undefined", {{q("undefined"), L}}},
    });
}

TEST(Highlighter, Json)
{
    check(Language::json, {
        {"{\"port\": 7890, \"ok\": true}", {{q("\"port\""), A}, {q("7890"), A}, {q("\"ok\""), A}, {q("true"), L}}},
        {"  \"name\": \"a\\\"b\",", {{q("\"name\""), A}, {q("\"a\\\"b\""), S}}},
        {"[-1.5e2, null, \"x\"]", {{q("-1.5e2"), A}, {q("null"), L}, {q("\"x\""), S}}},
    });
}

TEST(Highlighter, PaletteAndKeys)
{
    EXPECT_EQ(tokenStyle(TokenKind::plain).color, QColor(0x383A42));
    EXPECT_EQ(editorBackground(), QColor(0xFAFAFA));
    EXPECT_EQ(tokenStyle(TokenKind::comment).color, QColor(0xA0A1A7));
    EXPECT_TRUE(tokenStyle(TokenKind::comment).italic);
    EXPECT_EQ(tokenStyle(TokenKind::keyword).color, QColor(0xA626A4));
    EXPECT_EQ(tokenStyle(TokenKind::name).color, QColor(0xE45649));
    EXPECT_EQ(tokenStyle(TokenKind::literal).color, QColor(0x0184BB));
    EXPECT_EQ(tokenStyle(TokenKind::string).color, QColor(0x50A14F));
    EXPECT_EQ(tokenStyle(TokenKind::attribute).color, QColor(0x986801));
    EXPECT_EQ(tokenStyle(TokenKind::symbol).color, QColor(0x4078F2));
    EXPECT_EQ(languageFromKey(q("yaml")), Language::yaml);
    EXPECT_EQ(languageFromKey(q("javascript")), Language::javaScript);
    EXPECT_EQ(languageFromKey(q("json")), Language::json);
    EXPECT_EQ(languageFromKey(q("toml")), Language::none);
    EXPECT_TRUE(highlightLine(Language::none, q("a: 1")).isEmpty());
}
