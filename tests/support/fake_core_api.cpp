#include "fake_core_api.h"

#include <stdexcept>

namespace quorvel::actions::testing {

QCoro::Task<QString> FakeCoreApi::preload()
{
    calls.append(QStringLiteral("preload"));
    if (preloadError.isEmpty())
        connected = true;
    co_return preloadError;
}

QCoro::Task<bool> FakeCoreApi::shutdown(bool waitForExit)
{
    calls.append(QStringLiteral("shutdown"));
    shutdowns.append(waitForExit);
    connected = false;
    initialised = false;
    listening = false;
    co_return true;
}

QCoro::Task<bool> FakeCoreApi::destroy()
{
    calls.append(QStringLiteral("destroy"));
    connected = false;
    co_return true;
}

QCoro::Task<bool> FakeCoreApi::isInit()
{
    calls.append(QStringLiteral("isInit"));
    co_return initialised;
}

QCoro::Task<bool> FakeCoreApi::init(qint64 version)
{
    calls.append(QStringLiteral("init"));
    initVersions.append(version);
    initialised = initResult;
    co_return initResult;
}

QCoro::Task<Json> FakeCoreApi::getConfig(qint64 profileId)
{
    calls.append(QStringLiteral("getConfig"));
    auto it = configs.find(profileId);
    if (it == configs.end())
        throw core::CoreCallError(getConfigError.toStdString());
    co_return *it;
}

QCoro::Task<QString> FakeCoreApi::setupConfig(models::SetupParams params, std::function<void()> preloadInvoke)
{
    calls.append(QStringLiteral("setupConfig"));
    setupConfigs.append(params);
    if (preloadInvoke)
        preloadInvoke();
    co_return setupConfigReply;
}

QCoro::Task<QString> FakeCoreApi::updateConfig(models::UpdateParams params, QString secret)
{
    calls.append(QStringLiteral("updateConfig"));
    updateConfigs.append({params, secret});
    co_return updateConfigReply;
}

QCoro::Task<QString> FakeCoreApi::validateConfig(QString)
{
    calls.append(QStringLiteral("validateConfig"));
    co_return validateReply;
}

QCoro::Task<QString> FakeCoreApi::validateConfigWithData(QString)
{
    calls.append(QStringLiteral("validateConfigWithData"));
    co_return validateReply;
}

QCoro::Task<QString> FakeCoreApi::deleteFile(QString path)
{
    calls.append(QStringLiteral("deleteFile"));
    deletedFiles.append(path);
    co_return deleteFileReply;
}

QCoro::Task<bool> FakeCoreApi::startListener()
{
    calls.append(QStringLiteral("startListener"));
    listening = true;
    co_return true;
}

QCoro::Task<bool> FakeCoreApi::stopListener()
{
    calls.append(QStringLiteral("stopListener"));
    listening = false;
    co_return true;
}

QCoro::Task<models::Traffic> FakeCoreApi::getTraffic(bool)
{
    calls.append(QStringLiteral("getTraffic"));
    co_return traffic;
}

QCoro::Task<models::Traffic> FakeCoreApi::getTotalTraffic(bool)
{
    calls.append(QStringLiteral("getTotalTraffic"));
    co_return totalTraffic;
}

QCoro::Task<QList<models::Group>> FakeCoreApi::getProxiesGroups(QString, models::DelayMap, models::StringMap,
                                                                models::ProxiesSortType)
{
    calls.append(QStringLiteral("getProxies"));
    if (onGetProxiesGroups)
        co_return co_await onGetProxiesGroups();
    co_return groups;
}

QCoro::Task<QString> FakeCoreApi::changeProxy(models::ChangeProxyParams params)
{
    calls.append(QStringLiteral("changeProxy"));
    changedProxies.append(params);
    co_return changeProxyReply;
}

QCoro::Task<> FakeCoreApi::closeConnections()
{
    calls.append(QStringLiteral("closeConnections"));
    co_return;
}

QCoro::Task<> FakeCoreApi::resetConnections()
{
    calls.append(QStringLiteral("resetConnections"));
    co_return;
}

QCoro::Task<QList<models::ExternalProvider>> FakeCoreApi::getExternalProviders()
{
    calls.append(QStringLiteral("getExternalProviders"));
    co_return providers;
}

QCoro::Task<std::optional<models::ExternalProvider>> FakeCoreApi::getExternalProvider(QString name)
{
    calls.append(QStringLiteral("getExternalProvider"));
    for (const auto &p : providers)
        if (p.name == name)
            co_return p;
    co_return std::nullopt;
}

QCoro::Task<QString> FakeCoreApi::updateExternalProvider(QString name)
{
    calls.append(QStringLiteral("updateExternalProvider"));
    updatedProviders.append(name);
    co_return updateProviderReply;
}

} // namespace quorvel::actions::testing
