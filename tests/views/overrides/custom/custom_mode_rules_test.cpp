// The custom mode's rules as tables: the quick-fill offer, row corners, the
// group form's checks and fields, the member editors' edits and candidates,
// and the rule form's rows, save checks and validity.
#include "views/overrides/custom/custom_mode_rules.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::overrides;
using models::ItemPosition;
using models::RuleAction;

namespace {

models::ProxyGroup customGroupNamed(qint64 id, const QString &name, models::GroupType type = models::GroupType::Selector)
{
    models::ProxyGroup g;
    g.id = id;
    g.name = name;
    g.type = type;
    return g;
}

models::Rule customRuleOf(RuleAction action, std::optional<QString> content, std::optional<QString> target,
                    std::optional<QString> ruleSet = std::nullopt, std::optional<QString> subRule = std::nullopt)
{
    models::Rule r = models::Rule::init();
    r.ruleAction = action;
    r.content = std::move(content);
    r.ruleTarget = std::move(target);
    r.ruleProvider = std::move(ruleSet);
    r.subRule = std::move(subRule);
    return r;
}

} // namespace

TEST(CustomModeRules, QuickFillOffer)
{
    struct Case {
        qint64 groups, rules;
        bool configGroups, configRules, shown;
    };
    const Case cases[] = {
        {0, 0, true, true, true},     // nothing custom, the configuration has both
        {3, 0, true, true, true},     // groups but no rules: the rules side shows it
        {0, 0, false, false, false},  // the configuration has neither
        {2, 0, true, false, false},   // groups side filled, no configuration rules
        {-1, -1, true, true, false},  // counts still loading
        {-1, 0, true, true, true},    // one count known and empty is enough
        {0, -1, false, true, false},
        {4, 5, true, true, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(quickFillShown(c.groups, c.rules, c.configGroups, c.configRules), c.shown)
            << c.groups << "/" << c.rules << " config " << c.configGroups << c.configRules;
    }
}

TEST(CustomModeRules, RowCorners)
{
    struct Case {
        qsizetype index, count;
        ItemPosition expected;
    };
    const Case cases[] = {
        {0, 1, ItemPosition::startAndEnd}, {0, 3, ItemPosition::start}, {1, 3, ItemPosition::middle},
        {2, 3, ItemPosition::end},         {0, 2, ItemPosition::start}, {1, 2, ItemPosition::end},
    };
    for (const auto &c : cases)
        EXPECT_EQ(itemPosition(c.index, c.count), c.expected) << c.index << " of " << c.count;
    EXPECT_EQ(positionName(ItemPosition::startAndEnd), "single") << "the kit's name for a lone row";
    EXPECT_EQ(positionName(ItemPosition::middle), "middle");
}

TEST(CustomModeRules, GroupSaveChecks)
{
    const QList<models::ProxyGroup> stored{customGroupNamed(1, "A"), customGroupNamed(2, "B")};
    struct Case {
        const char *what;
        models::ProxyGroup group;
        MessageKey expected;
    };
    const Case cases[] = {
        {"empty name", customGroupNamed(-1, ""), QStringLiteral("proxyGroupNameEmpty")},
        {"spaces are a name", customGroupNamed(-1, "  "), std::nullopt},
        {"new group, taken name", customGroupNamed(-1, "A"), QStringLiteral("proxyGroupNameDuplicate")},
        {"stored group renamed onto another", customGroupNamed(2, "A"), QStringLiteral("proxyGroupNameDuplicate")},
        {"stored group, own name", customGroupNamed(1, "A"), std::nullopt},
        {"names are case-sensitive", customGroupNamed(-1, "a"), std::nullopt},
        {"empty wins over duplicate", customGroupNamed(3, ""), QStringLiteral("proxyGroupNameEmpty")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkGroupSave(c.group, stored), c.expected) << c.what;
}

TEST(CustomModeRules, NumberFields)
{
    struct Case {
        const char *text;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"300", 300}, {"", std::nullopt}, {"0", 0}, {"007", 7}, {"-1", std::nullopt}, {"1e3", std::nullopt},
        {" 5", std::nullopt}, {"99999999999999999999", std::nullopt}, {"١٢", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberFieldValue(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(CustomModeRules, MemberBadges)
{
    struct Case {
        bool valid;
        std::optional<bool> includeAll;
        MemberBadge expected;
    };
    const Case cases[] = {
        {false, true, MemberBadge::abnormal}, {false, std::nullopt, MemberBadge::abnormal},
        {true, true, MemberBadge::check},     {true, false, MemberBadge::count},
        {true, std::nullopt, MemberBadge::count},
    };
    for (const auto &c : cases)
        EXPECT_EQ(memberBadge(c.valid, c.includeAll), c.expected);
}

TEST(CustomModeRules, GroupTypeTexts)
{
    EXPECT_EQ(groupTypeNames(), (QStringList{"Selector", "URLTest", "Fallback", "LoadBalance", "Relay"}));
    struct Case {
        models::GroupType type;
        const char *core;
    };
    const Case cases[] = {{models::GroupType::Selector, "select"},
                          {models::GroupType::URLTest, "url-test"},
                          {models::GroupType::Fallback, "fallback"},
                          {models::GroupType::LoadBalance, "load-balance"},
                          {models::GroupType::Relay, "relay"}};
    for (const auto &c : cases)
        EXPECT_EQ(groupTypeCoreName(c.type), QString::fromUtf8(c.core));
}

TEST(CustomModeMembers, RemovePickAndReorder)
{
    const QStringList four{"a", "b", "c", "d"};
    EXPECT_EQ(withoutNames(four, {"b", "d", "zz"}), (QStringList{"a", "c"}));
    EXPECT_EQ(withoutNames(four, {}), four);
    EXPECT_EQ(withPicks({"a"}, {"c", "b"}), (QStringList{"a", "c", "b"})) << "picks keep the order picked";

    struct Case {
        qsizetype from, to;
        QStringList expected;
    };
    const Case cases[] = {
        {0, 4, {"b", "c", "d", "a"}}, // to the end, counted before the removal
        {3, 0, {"d", "a", "b", "c"}},
        {1, 2, {"a", "b", "c", "d"}}, // just below itself: no move
        {1, 3, {"a", "c", "b", "d"}},
        {5, 0, four},                 // out of range: unchanged
        {0, 5, four},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reorderedNames(four, c.from, c.to), c.expected) << c.from << "->" << c.to;
}

TEST(CustomModeMembers, Subtitles)
{
    models::StringMap types{{"HK", "ss"}, {"Auto", "URLTest"}, {"DIRECT", "Direct"}};
    struct Case {
        const char *name;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"HK", QStringLiteral("ss")},     {"Auto", QStringLiteral("URLTest")},
        {"REJECT", QStringLiteral("reject")}, {"DIRECT", QStringLiteral("Direct")}, // the map wins
        {"Mine", std::nullopt},            {"direct", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(memberSubtitle(QString::fromUtf8(c.name), types), c.expected) << c.name;
}

TEST(CustomModeMembers, AddPageCandidates)
{
    models::CustomOverwriteDate date;
    date.proxyGroups = {customGroupNamed(1, "Auto", models::GroupType::URLTest), customGroupNamed(2, "Me")};
    date.proxies = {{"HK", "ss", std::nullopt}, {"JP", "vmess", std::nullopt}};

    struct Case {
        const char *what;
        QStringList members;
        QString ownName;
        QStringList targets, groups, proxies;
        bool noData;
    };
    const Case cases[] = {
        {"all offered but the group itself", {}, "Me", {"DIRECT", "REJECT"}, {"Auto"}, {"HK", "JP"}, false},
        {"members leave", {"DIRECT", "HK"}, "Me", {"REJECT"}, {"Auto"}, {"JP"}, false},
        {"the typed name excludes", {}, "Auto", {"DIRECT", "REJECT"}, {"Me"}, {"HK", "JP"}, false},
        {"only targets left is no data", {"Auto", "HK", "JP"}, "Me", {"DIRECT", "REJECT"}, {}, {}, true},
        {"nothing left", {"DIRECT", "REJECT", "Auto", "HK", "JP"}, "Me", {}, {}, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = proxyCandidates(date, c.members, c.ownName);
        QStringList t, g, p;
        for (const auto &x : got.targets)
            t << x.name;
        for (const auto &x : got.groups)
            g << x.name;
        for (const auto &x : got.proxies)
            p << x.name;
        EXPECT_EQ(t, c.targets);
        EXPECT_EQ(g, c.groups);
        EXPECT_EQ(p, c.proxies);
        EXPECT_EQ(got.noData(), c.noData);
    }
    const auto subtitles = proxyCandidates(date, {}, "");
    EXPECT_EQ(subtitles.targets.first().subtitle, "direct");
    EXPECT_EQ(subtitles.groups.first().subtitle, "url-test") << "groups in the core's spelling";
    EXPECT_EQ(subtitles.proxies.last().subtitle, "vmess");
}

TEST(CustomModeMembers, ProviderCandidates)
{
    EXPECT_EQ(providerCandidates({"p1", "p2", "p3"}, {"p2"}), (QStringList{"p1", "p3"}));
    EXPECT_TRUE(providerCandidates({"p1"}, {"p1", "gone"}).isEmpty()) << "every declared one in use: no data";
    EXPECT_TRUE(providerCandidates({}, {}).isEmpty());
}

TEST(CustomRuleForm, RowsPerType)
{
    struct Case {
        RuleAction action;
        PayloadRow payload;
        TargetRow target;
        bool flags;
    };
    const Case cases[] = {
        {RuleAction::DOMAIN, PayloadRow::content, TargetRow::target, false},
        {RuleAction::IP_CIDR, PayloadRow::content, TargetRow::target, true},
        {RuleAction::SRC_GEOIP, PayloadRow::content, TargetRow::target, false},
        {RuleAction::RULE_SET, PayloadRow::ruleSet, TargetRow::target, true},
        {RuleAction::SUB_RULE, PayloadRow::content, TargetRow::subRule, false},
        {RuleAction::MATCH, PayloadRow::none, TargetRow::target, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(models::enumName(c.action));
        EXPECT_EQ(payloadRow(c.action), c.payload);
        EXPECT_EQ(targetRow(c.action), c.target);
        EXPECT_EQ(showsFlags(c.action), c.flags);
    }
}

TEST(CustomRuleForm, SaveChecks)
{
    const auto none = std::optional<QString>{};
    struct Case {
        const char *what;
        models::Rule rule;
        MessageKey expected;
    };
    const Case cases[] = {
        {"domain with content", customRuleOf(RuleAction::DOMAIN, "a.com", "DIRECT"), std::nullopt},
        {"empty content", customRuleOf(RuleAction::DOMAIN, "", "DIRECT"), QStringLiteral("contentNotEmpty")},
        {"absent content", customRuleOf(RuleAction::DOMAIN, none, "DIRECT"), QStringLiteral("contentNotEmpty")},
        {"content first, then target", customRuleOf(RuleAction::DOMAIN, none, none), QStringLiteral("contentNotEmpty")},
        {"no target", customRuleOf(RuleAction::DOMAIN, "a", none), QStringLiteral("splitStrategyNotEmpty")},
        {"empty target", customRuleOf(RuleAction::DOMAIN, "a", ""), QStringLiteral("splitStrategyNotEmpty")},
        {"an invalid target still saves", customRuleOf(RuleAction::DOMAIN, "a", "Gone"), std::nullopt},
        {"spaces are content", customRuleOf(RuleAction::DOMAIN, " ", "DIRECT"), std::nullopt},
        // MATCH has no content row: nothing could fill one, so none is asked for.
        {"match without content", customRuleOf(RuleAction::MATCH, none, "DIRECT"), std::nullopt},
        {"match with empty content", customRuleOf(RuleAction::MATCH, "", "Proxy"), std::nullopt},
        {"match still needs a target", customRuleOf(RuleAction::MATCH, none, none), QStringLiteral("splitStrategyNotEmpty")},
        {"rule set without a set", customRuleOf(RuleAction::RULE_SET, "x", "DIRECT"),
         QStringLiteral("proxyProvidersNotEmpty")},
        {"rule set with a set", customRuleOf(RuleAction::RULE_SET, none, "DIRECT", QStringLiteral("ads")), std::nullopt},
        {"sub rule without its name", customRuleOf(RuleAction::SUB_RULE, "(DOMAIN,a)", "DIRECT"),
         QStringLiteral("subRuleNotEmpty")},
        {"sub rule ignores the target", customRuleOf(RuleAction::SUB_RULE, "(DOMAIN,a)", none, none, QStringLiteral("s1")),
         std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkRuleSave(c.rule), c.expected) << c.what;
}

TEST(CustomRuleList, ValidityAndSelection)
{
    models::StringSet targets{"DIRECT", "REJECT", "HK", "Auto"};
    models::StringSet subRules{"s1"};
    struct Case {
        const char *what;
        models::Rule rule;
        bool invalid;
    };
    const Case cases[] = {
        {"known target", customRuleOf(RuleAction::DOMAIN, "a", "Auto"), false},
        {"deleted group", customRuleOf(RuleAction::DOMAIN, "a", "Gone"), true},
        {"letter case counts", customRuleOf(RuleAction::DOMAIN, "a", "auto"), true},
        {"absent target", customRuleOf(RuleAction::DOMAIN, "a", std::nullopt), true},
        {"known sub-rule", customRuleOf(RuleAction::SUB_RULE, "(x)", "Gone", std::nullopt, QStringLiteral("s1")), false},
        {"unknown sub-rule", customRuleOf(RuleAction::SUB_RULE, "(x)", "DIRECT", std::nullopt, QStringLiteral("s2")), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ruleIsInvalid(c.rule, targets, subRules), c.invalid) << c.what;

    QList<models::Rule> rules;
    for (qint64 id : {1, 2, 3}) {
        auto r = customRuleOf(RuleAction::DOMAIN, "a", "DIRECT");
        r.id = id;
        rules << r;
    }
    EXPECT_EQ(toggled({1}, 2), (QSet<qint64>{1, 2}));
    EXPECT_EQ(toggled({1, 2}, 2), (QSet<qint64>{1}));
    EXPECT_EQ(selectAllToggled({1}, rules), (QSet<qint64>{1, 2, 3}));
    EXPECT_EQ(selectAllToggled({1, 2, 3}, rules), QSet<qint64>{});
    EXPECT_EQ(selectAllToggled({}, {}), QSet<qint64>{}) << "nothing loaded: nothing to select";
}

TEST(CustomModeMembers, CornersOfTheRowsThatStay)
{
    using P = models::ItemPosition;
    const QStringList four{"a", "b", "c", "d"};
    struct Case {
        QSet<QString> removing;
        QList<P> corners; // of a, b, c, d
    };
    const Case cases[] = {
        {{}, {P::start, P::middle, P::middle, P::end}},
        {{"a"}, {P::start, P::start, P::middle, P::end}},          // b now opens the list
        {{"d"}, {P::start, P::middle, P::end, P::end}},            // c now closes it
        {{"b", "c"}, {P::start, P::end, P::end, P::end}},          // a and d stay: a opens, d closes
        {{"a", "b", "c"}, {P::startAndEnd, P::startAndEnd, P::startAndEnd, P::startAndEnd}},
        {{"a", "b", "c", "d"}, {P::startAndEnd, P::startAndEnd, P::startAndEnd, P::startAndEnd}},
        {{"zz"}, {P::start, P::middle, P::middle, P::end}},        // a name no longer listed
    };
    for (const auto &c : cases) {
        QList<P> got;
        for (qsizetype i = 0; i < four.size(); ++i)
            got << visualPosition(four, i, c.removing);
        EXPECT_EQ(got, c.corners) << QStringList(c.removing.begin(), c.removing.end()).join(',').toStdString();
    }
}
