#include "views/overrides/custom/custom_editing.h"

#include "common/ids/snowflake.h"

namespace quorvel::overrides {

MessageKey GroupEditing::save()
{
    auto group = current();
    auto groups = scope().notifier(providers::proxyGroupsProvider(profileId()));
    if (auto refused = checkGroupSave(group, groups->value()))
        return refused;
    if (group.id == -1)
        group.id = common::snowflake().id();
    // The store checks the name again against its own list, which is the word that counts.
    if (!groups->put(group))
        return QStringLiteral("proxyGroupNameDuplicate");
    return std::nullopt;
}

void GroupEditing::deleteStored()
{
    scope().notifier(providers::proxyGroupsProvider(profileId()))->del(origin().name);
}

MessageKey RuleEditing::save()
{
    auto rule = current();
    if (auto refused = checkRuleSave(rule))
        return refused;
    if (rule.id == -1)
        rule.id = common::snowflake().id();
    scope().notifier(providers::profileCustomRulesProvider(profileId()))->put(rule);
    return std::nullopt;
}

} // namespace quorvel::overrides
