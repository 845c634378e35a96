// The final configuration built from the custom groups and rules that the
// custom-mode editors leave behind, against golden files: custom groups take
// the place of the profile's groups, custom rules of its rules, each only when
// there is at least one, and every rule is written as its rule line.
#include "core/config/real_profile.h"
#include "core/yaml/yaml_reader.h"
#include "core/yaml/yaml_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace quorvel;
using json = nlohmann::ordered_json;
using models::RuleAction;

const std::string kFixtures = std::string(QUORVEL_CUSTOM_CONFIG_FIXTURES) + "/";

std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// With QUORVEL_UPDATE_GOLDEN set the file is rewritten and the check fails:
// a run that rewrote its expectations has tested nothing.
void expectGoldenText(const std::string &actual, const std::string &path)
{
    if (std::getenv("QUORVEL_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        ADD_FAILURE() << "rewrote " << path << "; review it and run again without QUORVEL_UPDATE_GOLDEN";
        return;
    }
    EXPECT_EQ(actual, readText(path));
}

// A group as the form stores it: a snowflake-like id, the profile, an order key.
models::ProxyGroup savedGroup(qint64 id, const QString &name, models::GroupType type, const char *order)
{
    models::ProxyGroup g;
    g.id = id;
    g.profileId = 7;
    g.name = name;
    g.type = type;
    g.order = QString::fromUtf8(order);
    return g;
}

models::Rule savedRule(qint64 id, RuleAction action, std::optional<QString> content, std::optional<QString> target)
{
    models::Rule r = models::Rule::init();
    r.id = id;
    r.ruleAction = action;
    r.content = std::move(content);
    r.ruleTarget = std::move(target);
    return r;
}

QList<models::ProxyGroup> editorGroups()
{
    auto pick = savedGroup(7001, "Pick", models::GroupType::Selector, "a0");
    pick.proxies = QStringList{"Auto", "HK", "DIRECT"};
    pick.hidden = true;
    pick.filter = QString(); // a text field typed into and emptied again
    pick.icon = QString();   // an icon cleared in the icon editor
    auto autoGroup = savedGroup(7002, "Auto", models::GroupType::URLTest, "a1");
    autoGroup.includeAllProxies = true;
    autoGroup.use = QStringList{"pp"};
    autoGroup.url = QStringLiteral("https://cp.example/generate_204");
    autoGroup.interval = 300;
    autoGroup.maxFailedTimes = 3;
    autoGroup.lazy = false;
    auto quoted = savedGroup(7003, QStringLiteral(R"(say "hi" \o/)"), models::GroupType::Fallback, "a2");
    quoted.proxies = QStringList{"JP"};
    return {pick, autoGroup, quoted};
}

QList<models::Rule> editorRules()
{
    auto ruleSet = savedRule(8002, RuleAction::RULE_SET, QStringLiteral("left from DOMAIN"), QStringLiteral("REJECT"));
    ruleSet.ruleProvider = QStringLiteral("ads");
    ruleSet.noResolve = true;
    ruleSet.src = true;
    auto subRule = savedRule(8003, RuleAction::SUB_RULE, QStringLiteral("(NETWORK,TCP)"), std::nullopt);
    subRule.subRule = QStringLiteral("web");
    auto cidr = savedRule(8004, RuleAction::IP_CIDR, QStringLiteral("10.0.0.0/8"), QStringLiteral("DIRECT"));
    cidr.noResolve = true;
    auto domainFlags = savedRule(8005, RuleAction::DOMAIN, QStringLiteral("a.example"), QStringLiteral("Pick"));
    domainFlags.noResolve = true; // a type without flags never writes them
    return {
        savedRule(8001, RuleAction::DOMAIN_SUFFIX, QStringLiteral("example.com"), QStringLiteral("Auto")),
        ruleSet,
        subRule,
        cidr,
        domainFlags,
        // saved from the form without a content: its content row is hidden
        savedRule(8006, RuleAction::MATCH, std::nullopt, QStringLiteral("Pick")),
    };
}

struct Case {
    const char *golden;
    bool groups;
    bool rules;
};

class CustomConfigGolden : public ::testing::TestWithParam<Case> {};

TEST_P(CustomConfigGolden, GroupsAndRulesSections)
{
    const Case c = GetParam();
    core::MakeRealProfileState state;
    state.profilesPath = QStringLiteral("/home/user/.quorvel/profiles");
    state.profileId = 7;
    state.rawConfig = yaml::load(readText(kFixtures + "profile.yaml"));
    if (c.groups)
        state.proxyGroups = editorGroups();
    if (c.rules)
        state.rules = editorRules();
    const json built = yaml::load(core::makeRealProfile(state).yaml);
    // Only what custom mode decides is compared; the rest is the builder's own.
    json sections = json::object();
    sections["proxy-groups"] = built.at("proxy-groups");
    sections["rules"] = built.at("rules");
    expectGoldenText(yaml::Yaml::encode(sections), kFixtures + c.golden);
}

INSTANTIATE_TEST_SUITE_P(Editors, CustomConfigGolden,
                         ::testing::Values(Case{"groups_and_rules.yaml", true, true},
                                           Case{"groups_only.yaml", true, false},
                                           Case{"rules_only.yaml", false, true},
                                           Case{"nothing_custom.yaml", false, false}),
                         [](const auto &info) {
                             std::string name = info.param.golden;
                             return name.substr(0, name.find('.'));
                         });

TEST(CustomRuleLines, MatchIsWrittenWithItsTargetOnly)
{
    struct LineCase {
        models::Rule rule;
        const char *line;
    };
    auto withContent = savedRule(1, RuleAction::MATCH, QStringLiteral("x.com"), QStringLiteral("DIRECT"));
    const LineCase cases[] = {
        {savedRule(1, RuleAction::MATCH, std::nullopt, QStringLiteral("Pick")), "MATCH,Pick"},
        {savedRule(1, RuleAction::MATCH, QString(), QStringLiteral("REJECT")), "MATCH,REJECT"},
        // a content left from another type is written as before; the core ignores it
        {withContent, "MATCH,x.com,DIRECT"},
        {savedRule(1, RuleAction::DOMAIN, QString(), QStringLiteral("DIRECT")), "DOMAIN,,DIRECT"},
    };
    for (const auto &lc : cases) {
        EXPECT_EQ(models::RuleExt::rawValue(lc.rule), QString::fromUtf8(lc.line));
        // and reads back as the same type and target
        const auto back = models::Rule::parse(models::RuleExt::rawValue(lc.rule), 2);
        EXPECT_EQ(back.ruleAction, lc.rule.ruleAction) << lc.line;
        if (lc.rule.ruleAction == RuleAction::MATCH) {
            EXPECT_EQ(back.ruleTarget, lc.rule.ruleTarget) << lc.line;
        }
    }
}

} // namespace
