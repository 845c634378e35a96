#include "common/json_decode.h"
#include "common/utils.h"

#include <gtest/gtest.h>

using namespace quorvel::common;

struct DispositionCase
{
    std::optional<QString> header;
    std::optional<QString> expected;
};

TEST(Utils, FileNameForDisposition)
{
    const std::vector<DispositionCase> cases{
        {std::nullopt, std::nullopt},
        {"attachment", std::nullopt},
        {"attachment; filename*=UTF-8''%E5%B7%A5%E4%BD%9C.yaml; filename=\"plain.yaml\"", QString::fromUtf8("工作.yaml")},
        {"attachment; filename*=no-separator; filename=\"plain.yaml\"", "plain.yaml"},
        {"attachment; FILENAME=\"a;b \\\"c\\\".yaml\"", "a;b \"c\".yaml"},
        {"inline;filename=simple.yaml", "simple.yaml"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::getFileNameForDisposition(c.header), c.expected) << c.header.value_or("<none>").toStdString();
}

TEST(Utils, CompareVersions)
{
    const std::vector<std::tuple<const char *, const char *, int>> cases{
        {"1.2.10", "1.2.9", 1}, {"1.2", "1.2.0", 0}, {"1.2.3+5", "1.2.3+12", -1},
        {"1.2.3", "1.2.3+0", 0}, {"2", "1.9.9", 1}, {"0.9.1", "1.0.0", -1},
    };
    for (const auto &[a, b, expected] : cases)
        EXPECT_EQ(Utils::compareVersions(a, b), expected) << a << " vs " << b;
    EXPECT_THROW((void)Utils::compareVersions("v1.2.3", "1.2.3"), std::invalid_argument);
}

TEST(Utils, TimeTexts)
{
    const std::vector<std::pair<std::optional<qint64>, const char *>> cases{
        {std::nullopt, "00:00:00"}, {3661000, "01:01:01"}, {360000000, "99:59:59"},
        {359999000, "99:59:59"}, {59999, "00:00:59"},
    };
    for (const auto &[ms, expected] : cases)
        EXPECT_EQ(Utils::getTimeText(ms), expected);
    EXPECT_EQ(Utils::getDateStringLast2(5), "05");
    EXPECT_EQ(Utils::getDateStringLast2(12), "12");
}

TEST(Utils, ReleaseBody)
{
    EXPECT_TRUE(Utils::parseReleaseBody(std::nullopt).isEmpty());
    // White space after "- " runs across line ends, as the pattern says.
    EXPECT_EQ(Utils::parseReleaseBody("## Notes\n- first\n-  \n- second item\ntext - inline"),
              (QStringList{"first", "- second item", "inline"}));
}

// JSON from outside is refused past the depth cap, before anything is built;
// brackets inside strings are text, not nesting.
TEST(OutsideJson, DepthIsCappedOutsideStrings)
{
    const auto nested = [](int depth, char open = '[', char close = ']') {
        return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
    };
    struct Case
    {
        const char *name;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"at the cap", nested(kOutsideJsonMaxDepth), true},
        {"one past the cap", nested(kOutsideJsonMaxDepth + 1), false},
        {"objects past the cap", [] {
             std::string text;
             for (int i = 0; i <= kOutsideJsonMaxDepth; ++i)
                 text += "{\"a\":";
             return text + "1" + std::string(static_cast<std::size_t>(kOutsideJsonMaxDepth + 1), '}');
         }(),
         false},
        {"100,000 levels", nested(100'000), false},
        {"brackets inside a string", "{\"a\":\"" + std::string(100'000, '[') + "\"}", true},
        {"escaped quote inside a string", "[\"\\\"[[[[\"]", true},
        {"malformed stays malformed", "[1,", false},
    };
    for (const auto &c : cases) {
        bool parsed = true;
        try {
            (void)parseOutsideJson(c.text);
        } catch (const nlohmann::json::parse_error &) {
            parsed = false;
        }
        EXPECT_EQ(parsed, c.parses) << c.name;
    }
}
