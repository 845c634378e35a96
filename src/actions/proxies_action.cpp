#include "actions/proxies_action.h"

namespace quorvel::actions {

QCoro::Task<> ProxiesAction::updateGroups() { co_return; }
void ProxiesAction::updateGroupsDebounce() {}
QCoro::Task<> ProxiesAction::changeProxy(QString, QString) { co_return; }
void ProxiesAction::changeProxyDebounce(const QString &, const QString &) {}
void ProxiesAction::setDelay(const models::Delay &) {}
void ProxiesAction::updateCurrentGroupName(const QString &) {}
void ProxiesAction::updateCurrentUnfoldSet(const models::StringSet &) {}
QCoro::Task<QString> ProxiesAction::updateProvider(models::ExternalProvider) { co_return QString(); }

} // namespace quorvel::actions
