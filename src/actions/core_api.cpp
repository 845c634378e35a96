#include "actions/core_api.h"

// Each call is held in a named task before it is awaited: GCC 12 destroys the
// temporaries of a co_await expression twice.
namespace quorvel::actions {

QCoro::Task<QString> ControllerCoreApi::preload()
{
    auto call = m_c.preload();
    co_return co_await call;
}
bool ControllerCoreApi::isConnected() const { return m_c.service().isConnected(); }
QCoro::Task<bool> ControllerCoreApi::shutdown(bool waitForExit)
{
    auto call = m_c.shutdown(waitForExit);
    co_return co_await call;
}
QCoro::Task<bool> ControllerCoreApi::destroy()
{
    auto call = m_c.destroy();
    co_return co_await call;
}
QCoro::Task<bool> ControllerCoreApi::isInit()
{
    auto call = m_c.isInit();
    co_return co_await call;
}
QCoro::Task<bool> ControllerCoreApi::init(qint64 version)
{
    auto call = m_c.init(version);
    co_return co_await call;
}
QCoro::Task<Json> ControllerCoreApi::getConfig(qint64 profileId)
{
    auto call = m_c.getConfig(profileId);
    co_return co_await call;
}
QCoro::Task<QString> ControllerCoreApi::setupConfig(models::SetupParams params, std::function<void()> preloadInvoke)
{
    auto call = m_c.setupConfig(std::move(params), std::move(preloadInvoke));
    co_return co_await call;
}
QCoro::Task<QString> ControllerCoreApi::updateConfig(models::UpdateParams params, QString secret)
{
    auto call = m_c.updateConfig(std::move(params), std::move(secret));
    co_return co_await call;
}
QCoro::Task<QString> ControllerCoreApi::validateConfig(QString path)
{
    auto call = m_c.validateConfig(path);
    co_return co_await call;
}
QCoro::Task<QString> ControllerCoreApi::validateConfigWithData(QString text)
{
    auto call = m_c.validateConfigWithData(text);
    co_return co_await call;
}
QCoro::Task<QString> ControllerCoreApi::deleteFile(QString path)
{
    auto call = m_c.deleteFile(path);
    co_return co_await call;
}
QCoro::Task<bool> ControllerCoreApi::startListener()
{
    auto call = m_c.startListener();
    co_return co_await call;
}
QCoro::Task<bool> ControllerCoreApi::stopListener()
{
    auto call = m_c.stopListener();
    co_return co_await call;
}
void ControllerCoreApi::resetTraffic() { m_c.resetTraffic(); }
QCoro::Task<models::Traffic> ControllerCoreApi::getTraffic(bool onlyStatisticsProxy)
{
    auto call = m_c.getTraffic(onlyStatisticsProxy);
    co_return co_await call;
}
QCoro::Task<models::Traffic> ControllerCoreApi::getTotalTraffic(bool onlyStatisticsProxy)
{
    auto call = m_c.getTotalTraffic(onlyStatisticsProxy);
    co_return co_await call;
}
void ControllerCoreApi::startLog() { m_c.startLog(); }
void ControllerCoreApi::stopLog() { m_c.stopLog(); }
QCoro::Task<QList<models::Group>> ControllerCoreApi::getProxiesGroups(QString defaultTestUrl,
                                                                      models::DelayMap delayMap,
                                                                      models::StringMap selectedMap,
                                                                      models::ProxiesSortType sortType)
{
    auto call = m_c.getProxiesGroups(std::move(defaultTestUrl), std::move(delayMap), std::move(selectedMap), sortType);
    co_return co_await call;
}
QCoro::Task<QString> ControllerCoreApi::changeProxy(models::ChangeProxyParams params)
{
    auto call = m_c.changeProxy(std::move(params));
    co_return co_await call;
}
QCoro::Task<> ControllerCoreApi::closeConnections()
{
    auto call = m_c.closeConnections();
    co_await call;
}
QCoro::Task<> ControllerCoreApi::resetConnections()
{
    auto call = m_c.resetConnections();
    co_await call;
}
QCoro::Task<QList<models::ExternalProvider>> ControllerCoreApi::getExternalProviders()
{
    auto call = m_c.getExternalProviders();
    co_return co_await call;
}
QCoro::Task<std::optional<models::ExternalProvider>> ControllerCoreApi::getExternalProvider(QString name)
{
    auto call = m_c.getExternalProvider(std::move(name));
    co_return co_await call;
}
QCoro::Task<QString> ControllerCoreApi::updateExternalProvider(QString name)
{
    auto call = m_c.updateExternalProvider(std::move(name));
    co_return co_await call;
}

QCoro::Task<models::Delay> ControllerCoreApi::getDelay(QString testUrl, QString proxyName)
{
    auto call = m_c.getDelay(std::move(testUrl), std::move(proxyName));
    co_return co_await call;
}

QCoro::Task<QString> ControllerCoreApi::sideLoadExternalProvider(QString providerName, QString data)
{
    auto call = m_c.sideLoadExternalProvider(std::move(providerName), std::move(data));
    co_return co_await call;
}
QCoro::Task<qint64> ControllerCoreApi::getMemory()
{
    auto call = m_c.getMemory();
    co_return co_await call;
}
QCoro::Task<> ControllerCoreApi::requestGc()
{
    auto call = m_c.requestGc();
    co_await call;
}

QCoro::Task<qint64> CoreApi::getMemory()
{
    co_return 0;
}
QCoro::Task<> CoreApi::requestGc()
{
    co_return;
}

const st::Computed<std::shared_ptr<CoreApi>> coreControllerProvider{
    "coreControllerProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<CoreApi>>("coreControllerProvider")};

} // namespace quorvel::actions
