// A scripted CoreApi for tests: every call is written to `calls` by name, and
// replies come from the public fields (or the hooks, when set).
#pragma once

#include "actions/core_api.h"

#include <QMap>
#include <QStringList>

namespace quorvel::actions::testing {

class FakeCoreApi : public CoreApi
{
public:
    QCoro::Task<QString> preload() override;
    [[nodiscard]] bool isConnected() const override { return connected; }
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
    void resetTraffic() override { calls.append(QStringLiteral("resetTraffic")); }
    QCoro::Task<models::Traffic> getTraffic(bool onlyStatisticsProxy) override;
    QCoro::Task<models::Traffic> getTotalTraffic(bool onlyStatisticsProxy) override;
    void startLog() override { calls.append(QStringLiteral("startLog")); }
    void stopLog() override { calls.append(QStringLiteral("stopLog")); }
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

    /// How many calls of `method` were made.
    [[nodiscard]] int count(const QString &method) const { return int(calls.count(method)); }

    QStringList calls;

    // Process and pipe.
    QString preloadError;          ///< preload's reply; empty: connected
    bool connected = false;        ///< isConnected; preload sets it on success
    bool initialised = false;      ///< isInit's reply; init sets it
    bool initResult = true;
    QList<qint64> initVersions;
    QList<bool> shutdowns;         ///< waitForExit of each shutdown

    // Configuration.
    QMap<qint64, Json> configs;    ///< getConfig per profile; a missing id fails
    QString getConfigError = QStringLiteral("profile not found");
    QString setupConfigReply;
    QList<models::SetupParams> setupConfigs;
    QList<QPair<models::UpdateParams, QString>> updateConfigs;
    QString updateConfigReply;
    QString validateReply;
    QStringList deletedFiles;
    QString deleteFileReply;

    // Listeners and traffic.
    bool listening = false;
    models::Traffic traffic;
    models::Traffic totalTraffic;

    // Proxies and providers.
    QList<models::Group> groups;
    std::function<QCoro::Task<QList<models::Group>>()> onGetProxiesGroups;
    QList<models::ChangeProxyParams> changedProxies;
    QString changeProxyReply;
    QList<models::ExternalProvider> providers;
    QString updateProviderReply;
    QString updateProviderError;   ///< when set, updateExternalProvider throws it (a lost pipe)
    QStringList updatedProviders;
    /// Replaces the delay reply (by default: `delays` of the name, else -1, at once).
    std::function<QCoro::Task<models::Delay>(QString testUrl, QString proxyName)> onGetDelay;
    QMap<QString, qint64> delays;
    QList<models::Delay> delayRequests; ///< (name, url) of each request, in order
    QString sideLoadReply;              ///< the core's answer to a side-load (empty: accepted)
    QList<QPair<QString, QString>> sideLoads; ///< (provider name, data) of each side-load
};

} // namespace quorvel::actions::testing
