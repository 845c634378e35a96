// The override screens' rules as tables: how a rule row looks, what the rule
// dialog accepts and hands back, the lists' selection and drops, and the
// steps of a script save.
#include "views/overrides/override_rules.h"

#include "l10n/locale_names.h"

#include <gtest/gtest.h>

namespace quorvel::overrides {
namespace {

using models::Rule;
using models::RuleAction;

const l10n::AppLocalizations &english()
{
    static const l10n::AppLocalizations messages = l10n::AppLocalizations::load(l10n::LocaleId{QStringLiteral("en"), std::nullopt, std::nullopt});
    return messages;
}

Rule ruleOf(RuleAction action, std::optional<QString> target, std::optional<QString> subRule = std::nullopt)
{
    Rule r;
    r.id = 7;
    r.ruleAction = action;
    r.content = QStringLiteral("example.com");
    r.ruleTarget = std::move(target);
    r.subRule = std::move(subRule);
    return r;
}

TEST(OverrideRowLook, TargetDecidesValidityAndTone)
{
    struct Case {
        const char *name;
        Rule rule;
        bool isAddedRule;
        std::optional<bool> check;
        RowLook expected;
    };
    const Case cases[] = {
        {"DIRECT", ruleOf(RuleAction::DOMAIN, "DIRECT"), true, std::nullopt, {false, TargetTone::Direct}},
        {"direct in lower case", ruleOf(RuleAction::DOMAIN, "direct"), true, std::nullopt, {false, TargetTone::Direct}},
        {"REJECT", ruleOf(RuleAction::IP_CIDR, "Reject"), false, std::nullopt, {false, TargetTone::Reject}},
        {"MATCH in an added rule", ruleOf(RuleAction::DOMAIN, "match"), true, std::nullopt, {false, TargetTone::Tertiary}},
        {"MATCH in a custom rule, check says valid", ruleOf(RuleAction::DOMAIN, "MATCH"), false, false,
         {false, TargetTone::Tertiary}},
        {"MATCH in a custom rule without a check", ruleOf(RuleAction::DOMAIN, "MATCH"), false, std::nullopt,
         {true, TargetTone::Error}},
        {"a group in an added rule", ruleOf(RuleAction::DOMAIN, "Proxy"), true, std::nullopt, {true, TargetTone::Error}},
        {"a group the custom check knows", ruleOf(RuleAction::DOMAIN, "Proxy"), false, false,
         {false, TargetTone::Tertiary}},
        {"a group the custom check refuses", ruleOf(RuleAction::DOMAIN, "Proxy"), false, true, {true, TargetTone::Error}},
        {"no target", ruleOf(RuleAction::DOMAIN, std::nullopt), true, std::nullopt, {true, TargetTone::Error}},
        {"SUB_RULE named DIRECT is judged by the check", ruleOf(RuleAction::SUB_RULE, "DIRECT", "sub"), false, false,
         {false, TargetTone::Tertiary}},
        {"SUB_RULE without a check", ruleOf(RuleAction::SUB_RULE, std::nullopt, "DIRECT"), true, std::nullopt,
         {true, TargetTone::Error}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkInvalid(c.rule, c.isAddedRule, c.check), c.expected) << c.name;
}

TEST(OverrideRowLook, TextsOfTheRow)
{
    Rule set = ruleOf(RuleAction::RULE_SET, "DIRECT");
    set.ruleProvider = QStringLiteral("ads");
    const Rule sub = ruleOf(RuleAction::SUB_RULE, std::nullopt, QStringLiteral("inner"));
    const Rule bare = ruleOf(RuleAction::DOMAIN_SUFFIX, std::nullopt);
    struct Case {
        Rule rule;
        QString typeName, keyword, payload, target;
    };
    const Case cases[] = {
        {set, "RULE_SET", "RULE-SET", "ads", "DIRECT"},
        {sub, "SUB_RULE", "SUB-RULE", "example.com", "inner"},
        {bare, "DOMAIN_SUFFIX", "DOMAIN-SUFFIX", "example.com", ""},
        {ruleOf(RuleAction::IP_CIDR, "REJECT"), "IP_CIDR", "IP-CIDR", "example.com", "REJECT"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ruleTypeName(c.rule.ruleAction), c.typeName);
        EXPECT_EQ(ruleKeyword(c.rule.ruleAction), c.keyword);
        EXPECT_EQ(rowPayload(c.rule), c.payload) << c.typeName.toStdString();
        EXPECT_EQ(rowTarget(c.rule), c.target) << c.typeName.toStdString();
    }
}

TEST(OverrideRowLook, InfoMessageNamesTheTargetOrSubRule)
{
    EXPECT_EQ(invalidMessage(ruleOf(RuleAction::DOMAIN, "Proxy"), english()), "Proxy is an invalid policy");
    EXPECT_EQ(invalidMessage(ruleOf(RuleAction::SUB_RULE, std::nullopt, "inner"), english()),
              "inner is an invalid SUB_RULE");
    EXPECT_EQ(invalidMessage(ruleOf(RuleAction::DOMAIN, std::nullopt), english()), " is an invalid policy");
}

TEST(OverrideRowLook, TargetColoursLeanTowardsThePrimary)
{
    // Turned at most 15 degrees towards the primary, so green stays green and orange orange.
    for (const QColor primary : {QColor(0x67, 0x50, 0xA4), QColor(0x00, 0x6A, 0x60), QColor(0xB0, 0x2E, 0x26)}) {
        const QColor green = directColor(primary);
        const QColor orange = rejectColor(primary);
        EXPECT_GT(green.green(), green.red()) << primary.name().toStdString();
        EXPECT_GT(green.green(), green.blue()) << primary.name().toStdString();
        EXPECT_GT(orange.red(), orange.blue()) << primary.name().toStdString();
        EXPECT_GT(orange.red(), orange.green()) << primary.name().toStdString();
        EXPECT_NE(green, QColor(0x4C, 0xAF, 0x50)) << primary.name().toStdString();
    }
    // The same hue stays where it is.
    const QColor green(0x4C, 0xAF, 0x50);
    const QColor same = harmonized(green, green);
    EXPECT_LE(std::abs(same.red() - green.red()) + std::abs(same.green() - green.green())
                  + std::abs(same.blue() - green.blue()),
              3);
}

TEST(OverrideRuleDialog, StartsFromTheRuleOrTheBlankRule)
{
    EXPECT_EQ(targetEntries(), (QStringList{"DIRECT", "REJECT", "MATCH"}));

    const RuleDraft fresh = draftFor(std::nullopt);
    EXPECT_EQ(fresh, (RuleDraft{RuleAction::DOMAIN, {}, "DIRECT", false, false}));

    // Rebuilt without a rule: type and target start over, content and flags stay.
    const RuleDraft typed{RuleAction::IP_CIDR, "10.0.0.0/8", "REJECT", true, true};
    EXPECT_EQ(draftFor(std::nullopt, typed), (RuleDraft{RuleAction::DOMAIN, "10.0.0.0/8", "DIRECT", true, true}));

    Rule rule = ruleOf(RuleAction::GEOIP, "Proxy");
    rule.content = QStringLiteral("CN");
    rule.noResolve = true;
    EXPECT_EQ(draftFor(rule, typed), (RuleDraft{RuleAction::GEOIP, "CN", "Proxy", true, false}));
    rule.content.reset();
    rule.ruleTarget.reset();
    EXPECT_EQ(draftFor(rule), (RuleDraft{RuleAction::GEOIP, {}, {}, true, false}));
}

TEST(OverrideRuleDialog, FieldsThatWouldChangeTheRuleLineAreRefused)
{
    struct Case {
        QString content;
        RuleAction action;
        FieldFault expected;
    };
    const Case cases[] = {
        {"", RuleAction::DOMAIN, FieldFault::Empty},
        {" ", RuleAction::DOMAIN, FieldFault::None}, // not trimmed: a space passes
        {"example.com", RuleAction::DOMAIN, FieldFault::None},
        {"a.com,b.com", RuleAction::DOMAIN, FieldFault::Separator},
        {"example.com\nDIRECT", RuleAction::DOMAIN_SUFFIX, FieldFault::Separator},
        {"example.com\r", RuleAction::DOMAIN, FieldFault::Separator},
        {QStringLiteral("a\u2028b"), RuleAction::DOMAIN, FieldFault::Separator},
        {"10.0.0.0/8", RuleAction::IP_CIDR, FieldFault::None},
        {"((DOMAIN,a.com),(NETWORK,UDP))", RuleAction::AND, FieldFault::None},
        {"((DOMAIN,a.com))", RuleAction::NOT, FieldFault::None},
        {"(DOMAIN,a.com),(NETWORK,UDP)", RuleAction::OR, FieldFault::Separator},
        {"((DOMAIN,a.com)", RuleAction::AND, FieldFault::Separator},
        {"(DOMAIN,a.com))", RuleAction::AND, FieldFault::Separator},
        {"((DOMAIN,a.com),\n(NETWORK,UDP))", RuleAction::AND, FieldFault::Separator},
        {"(a,b)", RuleAction::DOMAIN, FieldFault::Separator}, // brackets protect only logical rules
    };
    for (const Case &c : cases)
        EXPECT_EQ(contentFault(c.content, c.action), c.expected) << c.content.toStdString();

    struct TargetCase {
        QString target;
        FieldFault expected;
    };
    const TargetCase targets[] = {
        {"", FieldFault::Empty},          {"DIRECT", FieldFault::None},        {" ", FieldFault::None},
        {"Proxy,no-resolve", FieldFault::Separator}, {"A\nB", FieldFault::Separator}, {"🇭🇰 Hong Kong", FieldFault::None},
    };
    for (const TargetCase &c : targets)
        EXPECT_EQ(targetFault(c.target), c.expected) << c.target.toStdString();
}

TEST(OverrideRuleDialog, MessagesUnderTheFields)
{
    struct Case {
        RuleDraft draft;
        QString contentError, targetError;
    };
    const Case cases[] = {
        {{RuleAction::DOMAIN, "a.com", "DIRECT"}, "", ""},
        {{RuleAction::DOMAIN, "", "DIRECT"}, "Content cannot be empty", ""},
        {{RuleAction::DOMAIN, "a.com", ""}, "", "Rule target cannot be empty"},
        {{RuleAction::DOMAIN, "", ""}, "Content cannot be empty", "Rule target cannot be empty"},
        {{RuleAction::DOMAIN, "a.com,b.com", "DIRECT"}, "Content cannot contain a comma or a line break", ""},
        {{RuleAction::DOMAIN, "a.com", "DIRECT,x"}, "", "Rule target cannot contain a comma or a line break"},
    };
    for (const Case &c : cases) {
        const DraftCheck check = checkDraft(c.draft, english());
        EXPECT_EQ(check.contentError, c.contentError) << c.draft.content.toStdString();
        EXPECT_EQ(check.targetError, c.targetError) << c.draft.target.toStdString();
        EXPECT_EQ(check.ok(), c.contentError.isEmpty() && c.targetError.isEmpty());
    }
}

TEST(OverrideRuleDialog, SubmittedRuleKeepsIdAndPlaceOfAnEditedRule)
{
    qint64 next = 100;
    const auto newId = [&next] { return next++; };
    const RuleDraft draft{RuleAction::IP_CIDR, "10.0.0.0/8", "REJECT", true, true};

    const Rule first = submittedRule(draft, std::nullopt, newId);
    const Rule second = submittedRule(draft, std::nullopt, newId);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.order, std::nullopt);
    EXPECT_EQ(first.ruleAction, RuleAction::IP_CIDR);
    EXPECT_EQ(first.content, "10.0.0.0/8");
    EXPECT_EQ(first.ruleTarget, "REJECT");
    EXPECT_TRUE(first.noResolve && first.src);
    EXPECT_EQ(first.ruleProvider, std::nullopt);
    EXPECT_EQ(first.subRule, std::nullopt);

    Rule edited = ruleOf(RuleAction::DOMAIN, "DIRECT");
    edited.order = QStringLiteral("a3");
    edited.ruleProvider = QStringLiteral("gone");
    // A type without flags still hands both flags back as set.
    const Rule out = submittedRule({RuleAction::DOMAIN, "b.com", "MATCH", true, true}, edited, newId);
    EXPECT_EQ(out.id, edited.id);
    EXPECT_EQ(out.order, "a3");
    EXPECT_TRUE(out.noResolve && out.src);
    EXPECT_EQ(out.ruleProvider, std::nullopt);
    EXPECT_EQ(models::RuleExt::rawValue(out), "DOMAIN,b.com,MATCH");
    EXPECT_EQ(next, 102);
}

TEST(OverrideRuleLists, SelectionTogglesAndSelectAll)
{
    struct Case {
        const char *name;
        QSet<qint64> selection;
        QList<qint64> loaded;
        QSet<qint64> expected;
    };
    const Case cases[] = {
        {"none selected", {}, {1, 2, 3}, {1, 2, 3}},
        {"some selected", {2}, {1, 2, 3}, {1, 2, 3}},
        {"all selected clears", {1, 2, 3}, {1, 2, 3}, {}},
        {"more than loaded clears", {1, 2, 3, 9}, {1, 2, 3}, {}},
        {"nothing loaded", {}, {}, {}},
        {"a stale id and a missing one", {9}, {1}, {1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selectAll(c.selection, c.loaded), c.expected) << c.name;

    QSet<qint64> s;
    s = toggled(s, 5);
    EXPECT_EQ(s, QSet<qint64>({5}));
    s = toggled(s, 6);
    EXPECT_EQ(s, QSet<qint64>({5, 6}));
    s = toggled(s, 5);
    EXPECT_EQ(s, QSet<qint64>({6}));
}

TEST(OverrideRuleLists, PositionsAndDrops)
{
    using P = models::ItemPosition;
    struct PosCase {
        qsizetype index, count;
        P expected;
    };
    const PosCase positions[] = {
        {0, 1, P::startAndEnd}, {0, 2, P::start}, {1, 2, P::end}, {0, 3, P::start}, {1, 3, P::middle}, {2, 3, P::end},
    };
    for (const PosCase &c : positions)
        EXPECT_EQ(itemPosition(c.index, c.count), c.expected) << c.index << "/" << c.count;

    struct DropCase {
        int from, to, count;
        std::optional<std::pair<int, int>> expected;
    };
    const DropCase drops[] = {
        {0, 2, 3, std::pair{0, 3}}, // first to last: inserted after the third
        {2, 0, 3, std::pair{2, 0}},
        {1, 2, 3, std::pair{1, 3}},
        {1, 1, 3, std::nullopt},
        {-1, 0, 3, std::nullopt},
        {0, 3, 3, std::nullopt},
    };
    for (const DropCase &c : drops)
        EXPECT_EQ(dropMove(c.from, c.to, c.count), c.expected) << c.from << "->" << c.to;
}

TEST(OverrideScripts, SaveChecksTheLabelBeforeAnythingIsWritten)
{
    struct Case {
        const char *name;
        QString label;
        std::optional<QString> opened;
        bool exists;
        ScriptSaveStep expected;
    };
    const Case cases[] = {
        {"new script without a name", "", std::nullopt, false, ScriptSaveStep::AskName},
        {"edited script whose name was cleared", "", QString("a"), false, ScriptSaveStep::AskName},
        {"new script under a used name", "a", std::nullopt, true, ScriptSaveStep::Exists},
        {"renamed onto another script", "b", QString("a"), true, ScriptSaveStep::Exists},
        {"saved under its own name", "a", QString("a"), true, ScriptSaveStep::Store},
        {"new script, free name", "c", std::nullopt, false, ScriptSaveStep::Store},
        {"renamed to a free name", "c", QString("a"), false, ScriptSaveStep::Store},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scriptSaveStep(c.label, c.opened, c.exists), c.expected) << c.name;
}

TEST(OverrideScripts, NameDialogAndRecords)
{
    EXPECT_EQ(scriptNameError("", std::nullopt, false, english()), "Name cannot be empty");
    EXPECT_EQ(scriptNameError("a", std::nullopt, true, english()), "Current Name already exists");
    EXPECT_EQ(scriptNameError("a", QString("a"), true, english()), "");
    EXPECT_EQ(scriptNameError("b", QString("a"), false, english()), "");

    models::Script old;
    old.id = 42;
    old.label = QStringLiteral("old");
    old.lastUpdateTime = QDateTime::fromSecsSinceEpoch(1000);
    const models::Script renamed = scriptRecord(old, QStringLiteral("new"));
    EXPECT_EQ(renamed.id, 42);
    EXPECT_EQ(renamed.label, "new");
    EXPECT_EQ(renamed.lastUpdateTime, old.lastUpdateTime);
    const models::Script fresh = scriptRecord(std::nullopt, QStringLiteral("x"));
    EXPECT_NE(fresh.id, 0);
    EXPECT_EQ(fresh.label, "x");

    EXPECT_EQ(toggledChoice(std::nullopt, 3), 3);
    EXPECT_EQ(toggledChoice(3, 3), std::nullopt);
    EXPECT_EQ(toggledChoice(3, 4), 4);
    EXPECT_EQ(defaultScriptText(), "const main = (config) => {\n  return config;\n}");
}

} // namespace
} // namespace quorvel::overrides
