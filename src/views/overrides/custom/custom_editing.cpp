#include "views/overrides/custom/custom_editing.h"

#include "common/ids/snowflake.h"
#include "common/common_print.h"

#include <qcoro/qcorofuture.h>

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

QCoro::Task<bool> quickFill(st::Container &container, qint64 profileId)
{
    models::ClashConfig config;
    try {
        config = co_await container.future(providers::clashConfigProvider(profileId));
    } catch (...) {
        // The configuration's own error is the override screen's to show.
        co_return false;
    }
    auto store = container.read(providers::dataStoreProvider);
    try {
        co_await store->setProfileCustomData(profileId, config.proxyGroups, config.rules);
    } catch (const std::exception &e) {
        common::CommonPrint::instance().log(QStringLiteral("quick fill failed: %1").arg(QString::fromUtf8(e.what())),
                                            models::LogLevel::warning);
        co_return false;
    } catch (...) {
        common::CommonPrint::instance().log(QStringLiteral("quick fill failed"), models::LogLevel::warning);
        co_return false;
    }
    co_return true;
}

} // namespace quorvel::overrides
