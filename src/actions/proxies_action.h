// Keeps the proxy groups in step with the core and carries out the choices of
// the proxies screen: re-reading the groups, switching a group's proxy,
// delays, the current and unfolded groups, refreshing an external provider.
#pragma once

#include "actions/action_base.h"

#include "models/runtime.h"

namespace quorvel::actions {

class ProxiesAction : public ActionBase
{
    Q_OBJECT
public:
    QCoro::Task<> updateGroups();
    Q_INVOKABLE void updateGroupsDebounce();
    QCoro::Task<> changeProxy(QString groupName, QString proxyName);
    Q_INVOKABLE void changeProxyDebounce(const QString &groupName, const QString &proxyName);
    void setDelay(const models::Delay &delay);
    Q_INVOKABLE void updateCurrentGroupName(const QString &name);
    void updateCurrentUnfoldSet(const models::StringSet &set);
    /// Empty on success, else the core's error text.
    QCoro::Task<QString> updateProvider(models::ExternalProvider provider);
};

extern const st::NotifierProvider<ProxiesAction> proxiesActionProvider;

} // namespace quorvel::actions
