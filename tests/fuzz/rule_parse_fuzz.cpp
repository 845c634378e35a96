// Rule lines from profiles and the rule editor: a line either fails with
// ReadError or gives a rule whose own line (what the core gets) reads back and
// gives the same line again. The rule itself may keep a flag its type does not
// take ("src" on SRC-IP-CIDR), which the line leaves out.
#include "fuzz_support.h"
#include "models/rule.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    models::Rule rule;
    try {
        rule = models::Rule::parse(line, 1);
    } catch (const models::ReadError &) {
        return 0;
    }
    // Rules with an empty payload or target are never written (the editors
    // refuse them); the line form has no place for an empty part.
    const auto empty = [](const std::optional<QString> &part) { return !part || part->trimmed().isEmpty(); };
    if (empty(rule.ruleAction == models::RuleAction::RULE_SET ? rule.ruleProvider : rule.content)
        || empty(rule.ruleAction == models::RuleAction::SUB_RULE ? rule.subRule : rule.ruleTarget))
        return 0;
    // A payload with unbalanced brackets (a broken logical rule) has no line
    // form that keeps its parts apart; the core refuses such lines anyway.
    const auto balanced = [](const std::optional<QString> &part) {
        int depth = 0;
        for (const QChar c : part.value_or(QString())) {
            depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
            if (depth < 0)
                return false;
        }
        return depth == 0;
    };
    if (!balanced(rule.content) || !balanced(rule.ruleTarget) || !balanced(rule.subRule))
        return 0;
    const QString raw = models::RuleExt::rawValue(rule);
    // A blank part (" ") is kept as an empty value while the written line
    // has no blank part, so the first read-back may differ; after it the line
    // must be settled.
    try {
        const QString second = models::RuleExt::rawValue(models::Rule::parse(raw, 1));
        const QString third = models::RuleExt::rawValue(models::Rule::parse(second, 1));
        fuzz::check(third == second, "a rule's own line does not settle",
                    line.toStdString() + "\n" + raw.toStdString() + "\n" + second.toStdString() + "\n" + third.toStdString());
    } catch (const models::ReadError &error) {
        fuzz::fail("a rule's own line does not read back", line.toStdString() + "\n" + raw.toStdString() + "\n" + error.what());
    }
    return 0;
}
