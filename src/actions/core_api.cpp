#include "actions/core_api.h"

namespace quorvel::actions {

QCoro::Task<QString> ControllerCoreApi::preload() { co_return co_await m_c.preload(); }
bool ControllerCoreApi::isConnected() const { return m_c.service().isConnected(); }
QCoro::Task<bool> ControllerCoreApi::shutdown(bool waitForExit) { co_return co_await m_c.shutdown(waitForExit); }
QCoro::Task<bool> ControllerCoreApi::destroy() { co_return co_await m_c.destroy(); }
QCoro::Task<bool> ControllerCoreApi::isInit() { co_return co_await m_c.isInit(); }
QCoro::Task<bool> ControllerCoreApi::init(qint64 version) { co_return co_await m_c.init(version); }
QCoro::Task<Json> ControllerCoreApi::getConfig(qint64 profileId) { co_return co_await m_c.getConfig(profileId); }
QCoro::Task<QString> ControllerCoreApi::setupConfig(models::SetupParams params, std::function<void()> preloadInvoke)
{
    co_return co_await m_c.setupConfig(std::move(params), std::move(preloadInvoke));
}
QCoro::Task<QString> ControllerCoreApi::updateConfig(models::UpdateParams params, QString secret)
{
    co_return co_await m_c.updateConfig(std::move(params), std::move(secret));
}
QCoro::Task<QString> ControllerCoreApi::validateConfig(QString path) { co_return co_await m_c.validateConfig(path); }
QCoro::Task<QString> ControllerCoreApi::validateConfigWithData(QString text)
{
    co_return co_await m_c.validateConfigWithData(text);
}
QCoro::Task<QString> ControllerCoreApi::deleteFile(QString path) { co_return co_await m_c.deleteFile(path); }
QCoro::Task<bool> ControllerCoreApi::startListener() { co_return co_await m_c.startListener(); }
QCoro::Task<bool> ControllerCoreApi::stopListener() { co_return co_await m_c.stopListener(); }
void ControllerCoreApi::resetTraffic() { m_c.resetTraffic(); }
QCoro::Task<models::Traffic> ControllerCoreApi::getTraffic(bool onlyStatisticsProxy)
{
    co_return co_await m_c.getTraffic(onlyStatisticsProxy);
}
QCoro::Task<models::Traffic> ControllerCoreApi::getTotalTraffic(bool onlyStatisticsProxy)
{
    co_return co_await m_c.getTotalTraffic(onlyStatisticsProxy);
}
void ControllerCoreApi::startLog() { m_c.startLog(); }
void ControllerCoreApi::stopLog() { m_c.stopLog(); }
QCoro::Task<QList<models::Group>> ControllerCoreApi::getProxiesGroups(QString defaultTestUrl,
                                                                      models::DelayMap delayMap,
                                                                      models::StringMap selectedMap,
                                                                      models::ProxiesSortType sortType)
{
    co_return co_await m_c.getProxiesGroups(std::move(defaultTestUrl), std::move(delayMap), std::move(selectedMap),
                                            sortType);
}
QCoro::Task<QString> ControllerCoreApi::changeProxy(models::ChangeProxyParams params)
{
    co_return co_await m_c.changeProxy(std::move(params));
}
QCoro::Task<> ControllerCoreApi::closeConnections() { co_await m_c.closeConnections(); }
QCoro::Task<> ControllerCoreApi::resetConnections() { co_await m_c.resetConnections(); }
QCoro::Task<QList<models::ExternalProvider>> ControllerCoreApi::getExternalProviders()
{
    co_return co_await m_c.getExternalProviders();
}
QCoro::Task<std::optional<models::ExternalProvider>> ControllerCoreApi::getExternalProvider(QString name)
{
    co_return co_await m_c.getExternalProvider(std::move(name));
}
QCoro::Task<QString> ControllerCoreApi::updateExternalProvider(QString name)
{
    co_return co_await m_c.updateExternalProvider(std::move(name));
}

} // namespace quorvel::actions
