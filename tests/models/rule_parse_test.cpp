// Reading and writing rule lines, including logical rules and sub-rules whose
// bracketed payload holds commas of its own.
#include "models/rule.h"

#include <gtest/gtest.h>

using namespace quorvel::models;

namespace {

struct LineCase {
    const char *line;
    RuleAction action;
    std::optional<QString> content;
    std::optional<QString> target;
    std::optional<QString> provider;
    std::optional<QString> subRule;
    bool src;
    bool noResolve;
    const char *written; // rawValue of the rule read
};

std::optional<QString> t(const char *s)
{
    return QString::fromUtf8(s);
}

class RuleLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(RuleLineTest, ReadsFieldsAndWritesLine)
{
    const LineCase &c = GetParam();
    const Rule rule = Rule::parse(QString::fromUtf8(c.line), 42);
    EXPECT_EQ(rule.id, 42);
    EXPECT_EQ(rule.ruleAction, c.action);
    EXPECT_EQ(rule.content, c.content);
    EXPECT_EQ(rule.ruleTarget, c.target);
    EXPECT_EQ(rule.ruleProvider, c.provider);
    EXPECT_EQ(rule.subRule, c.subRule);
    EXPECT_EQ(rule.src, c.src);
    EXPECT_EQ(rule.noResolve, c.noResolve);
    EXPECT_EQ(rule.order, std::nullopt);
    EXPECT_EQ(RuleExt::rawValue(rule), QString::fromUtf8(c.written));
}

const LineCase kLines[] = {
    {"IP-CIDR,10.0.0.0/8,DIRECT,no-resolve", RuleAction::IP_CIDR, t("10.0.0.0/8"), t("DIRECT"), {}, {}, false, true,
     "IP-CIDR,10.0.0.0/8,DIRECT,no-resolve"},
    {"RULE-SET,ads,REJECT,src,no-resolve", RuleAction::RULE_SET, {}, t("REJECT"), t("ads"), {}, true, true,
     "RULE-SET,ads,REJECT,src,no-resolve"},
    {"RULE-SET,ads,REJECT,no-resolve,src", RuleAction::RULE_SET, {}, t("REJECT"), t("ads"), {}, true, true,
     "RULE-SET,ads,REJECT,src,no-resolve"},
    {"DOMAIN-KEYWORD,srcset,DIRECT", RuleAction::DOMAIN_KEYWORD, t("srcset"), t("DIRECT"), {}, {}, false, false,
     "DOMAIN-KEYWORD,srcset,DIRECT"},
    {"DOMAIN,ads,DIRECT,no-resolve", RuleAction::DOMAIN, t("ads"), t("DIRECT"), {}, {}, false, true,
     "DOMAIN,ads,DIRECT"},
    {"SUB-RULE,x,sub1", RuleAction::SUB_RULE, t("x"), {}, {}, t("sub1"), false, false, "SUB-RULE,x,sub1"},
    {"MATCH,DIRECT", RuleAction::MATCH, t("DIRECT"), t("DIRECT"), {}, {}, false, false, "MATCH,DIRECT,DIRECT"},
    {"DOMAIN-SUFFIX, ads, DIRECT", RuleAction::DOMAIN_SUFFIX, t("ads"), t("DIRECT"), {}, {}, false, false,
     "DOMAIN-SUFFIX,ads,DIRECT"},
    // a flag with a leading blank is dropped from the values but sets nothing
    {"GEOIP,CN,DIRECT, no-resolve", RuleAction::GEOIP, t("CN"), t("DIRECT"), {}, {}, false, false,
     "GEOIP,CN,DIRECT"},
    {"domain-suffix,ads,DIRECT", RuleAction::DOMAIN, t("ads"), t("DIRECT"), {}, {}, false, false, "DOMAIN,ads,DIRECT"},
    // extra values in the middle of a plain rule are not kept
    {"DOMAIN,a,b,PROXY", RuleAction::DOMAIN, t("a"), t("PROXY"), {}, {}, false, false, "DOMAIN,a,PROXY"},
    // logical rules and sub-rules keep their bracketed payload whole
    {"AND,((DOMAIN,baidu.com),(NETWORK,UDP)),DIRECT", RuleAction::AND, t("((DOMAIN,baidu.com),(NETWORK,UDP))"),
     t("DIRECT"), {}, {}, false, false, "AND,((DOMAIN,baidu.com),(NETWORK,UDP)),DIRECT"},
    {"OR,((DST-PORT,443),(SRC-IP-CIDR,192.168.1.0/24,src)),REJECT", RuleAction::OR,
     t("((DST-PORT,443),(SRC-IP-CIDR,192.168.1.0/24,src))"), t("REJECT"), {}, {}, false, false,
     "OR,((DST-PORT,443),(SRC-IP-CIDR,192.168.1.0/24,src)),REJECT"},
    {"NOT,((DOMAIN-SUFFIX,cn)),Proxy", RuleAction::NOT, t("((DOMAIN-SUFFIX,cn))"), t("Proxy"), {}, {}, false, false,
     "NOT,((DOMAIN-SUFFIX,cn)),Proxy"},
    {"SUB-RULE,(AND,((NETWORK,TCP),(DST-PORT,80))),web", RuleAction::SUB_RULE,
     t("(AND,((NETWORK,TCP),(DST-PORT,80)))"), {}, {}, t("web"), false, false,
     "SUB-RULE,(AND,((NETWORK,TCP),(DST-PORT,80))),web"},
    {"AND, ((DOMAIN,a),(NETWORK,UDP)) , DIRECT", RuleAction::AND, t("((DOMAIN,a),(NETWORK,UDP))"), t("DIRECT"), {},
     {}, false, false, "AND,((DOMAIN,a),(NETWORK,UDP)),DIRECT"},
    // unbalanced brackets: read like any other line
    {"AND,((DOMAIN,a),DIRECT", RuleAction::AND, t("((DOMAIN"), t("DIRECT"), {}, {}, false, false,
     "AND,((DOMAIN,DIRECT"},
};

INSTANTIATE_TEST_SUITE_P(Lines, RuleLineTest, ::testing::ValuesIn(kLines));

TEST(RuleParse, EmptyLineGivesBlankRule)
{
    const Rule rule = Rule::parse(QString(), 7);
    Rule blank;
    blank.id = 7;
    blank.ruleTarget = QStringLiteral("DIRECT");
    EXPECT_EQ(rule, blank);
    const Rule fresh = Rule::parse(QString());
    EXPECT_GT(fresh.id, 0);
    EXPECT_EQ(fresh.ruleTarget, QStringLiteral("DIRECT"));
}

TEST(RuleParse, LinesWithFewerThanTwoValuesFail)
{
    for (const char *line : {",,,", "DOMAIN", "src,no-resolve", "MATCH,src", "AND"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW((void)Rule::parse(QString::fromUtf8(line), 1), ReadError);
    }
}

TEST(RuleParse, WithoutIdTakesNewIncreasingIds)
{
    const Rule a = Rule::parse(QStringLiteral("DOMAIN,a,DIRECT"));
    const Rule b = Rule::parse(QStringLiteral("DOMAIN,a,DIRECT"));
    EXPECT_GT(a.id, 0);
    EXPECT_GT(b.id, a.id);
}

TEST(RuleInit, IsTheEditorsBlankRule)
{
    const Rule rule = Rule::init();
    EXPECT_EQ(rule.id, -1);
    EXPECT_EQ(rule.ruleAction, RuleAction::DOMAIN);
    EXPECT_EQ(rule.ruleTarget, QStringLiteral("DIRECT"));
    EXPECT_FALSE(rule.src);
    EXPECT_FALSE(rule.noResolve);
    EXPECT_FALSE(rule.content.has_value());
    EXPECT_FALSE(rule.order.has_value());
}

TEST(RuleAutoOrder, PlacesNewRulesFirst)
{
    Rule rule = Rule::init();
    EXPECT_EQ(RuleExt::autoOrder(rule, std::nullopt).order, QStringLiteral("a0"));
    EXPECT_EQ(RuleExt::autoOrder(rule, QStringLiteral("a0")).order, QStringLiteral("Zz"));
    rule.order = QString();
    EXPECT_EQ(RuleExt::autoOrder(rule, QStringLiteral("a0")).order, QStringLiteral("Zz"));
    rule.order = QStringLiteral("a5");
    EXPECT_EQ(RuleExt::autoOrder(rule, QStringLiteral("a0")), rule);
}

TEST(RuleJson, WritesNineKeysInOrderWithNulls)
{
    const Rule rule = Rule::parse(QStringLiteral("RULE-SET,ads,REJECT,src"), 9007199254740993);
    const Json j = rule;
    EXPECT_EQ(j.dump(), R"({"id":9007199254740993,"ruleAction":"RULE_SET","content":null,"ruleTarget":"REJECT",)"
                        R"("ruleProvider":"ads","subRule":null,"noResolve":false,"src":true,"order":null})");
    EXPECT_TRUE(j["id"].is_number_integer());
}

TEST(RuleText, ListsFieldsInOrder)
{
    const Rule rule = Rule::parse(QStringLiteral("DOMAIN,a,DIRECT"), 3);
    EXPECT_EQ(rule.toString(), QStringLiteral("Rule(id: 3, ruleAction: RuleAction.DOMAIN, content: a, ruleTarget: "
                                              "DIRECT, ruleProvider: null, subRule: null, noResolve: false, src: "
                                              "false, order: null)"));
}

} // namespace
