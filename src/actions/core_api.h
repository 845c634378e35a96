// The core calls the actions make, as an interface: the application hands in
// the real controller, tests a scripted fake. Each call means what the
// controller's call of the same name means.
#pragma once

#include "core/bridge/core_controller.h"
#include "models/core_protocol.h"
#include "providers/services.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace quorvel::actions {

namespace st = quorvel::state;
using Json = nlohmann::ordered_json;

class CoreApi
{
public:
    virtual ~CoreApi() = default;

    // The process and the pipe.
    /// Starts the core (through the helper when it runs) and waits for the
    /// pipe: an empty text on success, else the error text.
    virtual QCoro::Task<QString> preload() = 0;
    /// Whether the pipe's connection is established.
    [[nodiscard]] virtual bool isConnected() const = 0;
    virtual QCoro::Task<bool> shutdown(bool waitForExit) = 0;
    virtual QCoro::Task<bool> destroy() = 0;
    virtual QCoro::Task<bool> isInit() = 0;
    virtual QCoro::Task<bool> init(qint64 version) = 0;

    // Configuration.
    /// Throws with the core's message when the core cannot read the profile.
    virtual QCoro::Task<Json> getConfig(qint64 profileId) = 0;
    virtual QCoro::Task<QString> setupConfig(models::SetupParams params, std::function<void()> preloadInvoke) = 0;
    /// `secret` travels with the update when it opens the external controller.
    virtual QCoro::Task<QString> updateConfig(models::UpdateParams params, QString secret) = 0;
    virtual QCoro::Task<QString> validateConfig(QString path) = 0;
    virtual QCoro::Task<QString> validateConfigWithData(QString text) = 0;
    virtual QCoro::Task<QString> deleteFile(QString path) = 0;

    // Listeners, traffic and logs.
    virtual QCoro::Task<bool> startListener() = 0;
    virtual QCoro::Task<bool> stopListener() = 0;
    virtual void resetTraffic() = 0;
    virtual QCoro::Task<models::Traffic> getTraffic(bool onlyStatisticsProxy) = 0;
    virtual QCoro::Task<models::Traffic> getTotalTraffic(bool onlyStatisticsProxy) = 0;
    virtual void startLog() = 0;
    virtual void stopLog() = 0;

    // Proxies, connections and providers.
    virtual QCoro::Task<QList<models::Group>> getProxiesGroups(QString defaultTestUrl, models::DelayMap delayMap,
                                                               models::StringMap selectedMap,
                                                               models::ProxiesSortType sortType) = 0;
    virtual QCoro::Task<QString> changeProxy(models::ChangeProxyParams params) = 0;
    virtual QCoro::Task<> closeConnections() = 0;
    virtual QCoro::Task<> resetConnections() = 0;
    virtual QCoro::Task<QList<models::ExternalProvider>> getExternalProviders() = 0;
    virtual QCoro::Task<std::optional<models::ExternalProvider>> getExternalProvider(QString name) = 0;
    virtual QCoro::Task<QString> updateExternalProvider(QString name) = 0;
    /// The core's delay test of one proxy; value -1 when no answer comes in time.
    virtual QCoro::Task<models::Delay> getDelay(QString testUrl, QString proxyName) = 0;
    /// Hands a provider new content: an empty text when the core took it, else its error.
    virtual QCoro::Task<QString> sideLoadExternalProvider(QString providerName, QString data) = 0;

    // Memory. Not pure: a fake that has no use for them answers like a core that keeps
    // its figure to itself.
    /// The core process's own memory in use, in bytes; 0 when it does not tell.
    virtual QCoro::Task<qint64> getMemory();
    /// Asks the core to collect its garbage now.
    virtual QCoro::Task<> requestGc();
};

/// The real controller behind the interface.
class ControllerCoreApi final : public CoreApi
{
public:
    explicit ControllerCoreApi(core::CoreController &controller) : m_c(controller) {}

    QCoro::Task<QString> preload() override;
    [[nodiscard]] bool isConnected() const override;
    QCoro::Task<bool> shutdown(bool waitForExit) override;
    QCoro::Task<bool> destroy() override;
    QCoro::Task<bool> isInit() override;
    QCoro::Task<bool> init(qint64 version) override;
    QCoro::Task<Json> getConfig(qint64 profileId) override;
    QCoro::Task<QString> setupConfig(models::SetupParams params, std::function<void()> preloadInvoke) override;
    QCoro::Task<QString> updateConfig(models::UpdateParams params, QString secret) override;
    QCoro::Task<QString> validateConfig(QString path) override;
    QCoro::Task<QString> validateConfigWithData(QString text) override;
    QCoro::Task<QString> deleteFile(QString path) override;
    QCoro::Task<bool> startListener() override;
    QCoro::Task<bool> stopListener() override;
    void resetTraffic() override;
    QCoro::Task<models::Traffic> getTraffic(bool onlyStatisticsProxy) override;
    QCoro::Task<models::Traffic> getTotalTraffic(bool onlyStatisticsProxy) override;
    void startLog() override;
    void stopLog() override;
    QCoro::Task<QList<models::Group>> getProxiesGroups(QString defaultTestUrl, models::DelayMap delayMap,
                                                       models::StringMap selectedMap,
                                                       models::ProxiesSortType sortType) override;
    QCoro::Task<QString> changeProxy(models::ChangeProxyParams params) override;
    QCoro::Task<> closeConnections() override;
    QCoro::Task<> resetConnections() override;
    QCoro::Task<QList<models::ExternalProvider>> getExternalProviders() override;
    QCoro::Task<std::optional<models::ExternalProvider>> getExternalProvider(QString name) override;
    QCoro::Task<QString> updateExternalProvider(QString name) override;
    QCoro::Task<models::Delay> getDelay(QString testUrl, QString proxyName) override;
    QCoro::Task<QString> sideLoadExternalProvider(QString providerName, QString data) override;
    QCoro::Task<qint64> getMemory() override;
    QCoro::Task<> requestGc() override;

private:
    core::CoreController &m_c;
};

extern const st::Computed<std::shared_ptr<CoreApi>> coreControllerProvider;

} // namespace quorvel::actions
