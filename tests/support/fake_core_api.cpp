#include "fake_core_api.h"

#include <stdexcept>

namespace quorvel::actions::testing {

QCoro::Task<QString> FakeCoreApi::preload()
{
    calls.append(QStringLiteral("preload"));
    if (preloadError.isEmpty())
        connected = true;
    {
        auto copy = preloadError; // the coroutine library moves from what it returns
        co_return copy;
    }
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
    {
        auto copy = *it; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<QString> FakeCoreApi::setupConfig(models::SetupParams params, std::function<void()> preloadInvoke)
{
    calls.append(QStringLiteral("setupConfig"));
    setupConfigs.append(params);
    if (preloadInvoke)
        preloadInvoke();
    {
        auto copy = setupConfigReply; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<QString> FakeCoreApi::updateConfig(models::UpdateParams params, QString secret)
{
    calls.append(QStringLiteral("updateConfig"));
    updateConfigs.append({params, secret});
    {
        auto copy = updateConfigReply; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<QString> FakeCoreApi::validateConfig(QString)
{
    calls.append(QStringLiteral("validateConfig"));
    {
        auto copy = validateReply; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<QString> FakeCoreApi::validateConfigWithData(QString)
{
    calls.append(QStringLiteral("validateConfigWithData"));
    {
        auto copy = validateReply; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<QString> FakeCoreApi::deleteFile(QString path)
{
    calls.append(QStringLiteral("deleteFile"));
    deletedFiles.append(path);
    {
        auto copy = deleteFileReply; // the coroutine library moves from what it returns
        co_return copy;
    }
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
    {
        auto copy = traffic; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<models::Traffic> FakeCoreApi::getTotalTraffic(bool)
{
    calls.append(QStringLiteral("getTotalTraffic"));
    {
        auto copy = totalTraffic; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<QList<models::Group>> FakeCoreApi::getProxiesGroups(QString, models::DelayMap, models::StringMap,
                                                                models::ProxiesSortType)
{
    calls.append(QStringLiteral("getProxies"));
    if (onGetProxiesGroups)
        co_return co_await onGetProxiesGroups();
    {
        auto copy = groups; // the coroutine library moves from what it returns
        co_return copy;
    }
}

QCoro::Task<QString> FakeCoreApi::changeProxy(models::ChangeProxyParams params)
{
    calls.append(QStringLiteral("changeProxy"));
    changedProxies.append(params);
    {
        auto copy = changeProxyReply; // the coroutine library moves from what it returns
        co_return copy;
    }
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
    {
        auto copy = providers; // the coroutine library moves from what it returns
        co_return copy;
    }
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
    if (!updateProviderError.isEmpty())
        throw std::runtime_error(updateProviderError.toStdString());
    {
        auto copy = updateProviderReply; // the coroutine library moves from what it returns
        co_return copy;
    }
}

} // namespace quorvel::actions::testing

namespace quorvel::actions::testing {

QCoro::Task<models::Delay> FakeCoreApi::getDelay(QString testUrl, QString proxyName)
{
    calls.append(QStringLiteral("getDelay"));
    delayRequests.append(models::Delay{proxyName, testUrl, std::nullopt});
    if (onGetDelay) {
        auto reply = onGetDelay(testUrl, proxyName);
        co_return co_await reply;
    }
    co_return models::Delay{proxyName, testUrl, delays.value(proxyName, -1)};
}

QCoro::Task<QString> FakeCoreApi::sideLoadExternalProvider(QString providerName, QString data)
{
    calls.append(QStringLiteral("sideLoadExternalProvider"));
    sideLoads.append({providerName, data});
    auto copy = sideLoadReply;
    co_return copy;
}

} // namespace quorvel::actions::testing
