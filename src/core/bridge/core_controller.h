#pragma once
// The one facade through which the rest of the client talks to the core: each call
// maps to one core method, shapes the request and turns the reply into what callers
// want, with a fixed default when no reply comes.
#include "core/bridge/background_tasks.h"
#include "core/bridge/core_service.h"
#include "models/core_protocol.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace quorvel::core {

// A call whose reply cannot be used: the core's error for getConfig, no reply where a
// missing reply would be taken for success, or a reply of the wrong type.
class CoreCallError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct CoreControllerPaths
{
    QString homeDir;   // the client's home folder
    QString assetsDir; // folder holding the bundled geo-data files
    QString tempDir;   // folder for temporary files
};

class CoreController : public QObject
{
    Q_OBJECT
public:
    CoreController(CoreService &service, CoreControllerPaths paths, QObject *parent = nullptr);

    // The geo-data files the core needs in its home folder, copied from the assets
    // when missing.
    static const QStringList &geoDataFiles();
    // Each copy is atomic (a temporary file, flushed, then renamed). Throws
    // std::runtime_error (after logging) when a file cannot be copied.
    static void initGeo(const QString &homeDir, const QString &assetsDir);

    QCoro::Task<bool> init(qint64 version);
    QCoro::Task<bool> isInit();
    QCoro::Task<QList<Group>> getProxiesGroups(QString defaultTestUrl, DelayMap delayMap, SelectedMap selectedMap,
                                                     models::ProxiesSortType sortType);
    // The profile's parsed configuration with its rules under "rules". Throws
    // CoreCallError with the core's message, or when no reply comes.
    QCoro::Task<json> getConfig(qint64 profileId);
    // `secret` is sent with an update that opens the external controller, so the
    // core never listens without it; an open controller without a secret is refused.
    QCoro::Task<QString> updateConfig(models::UpdateParams params, QString secret = {});
    // The error text; empty only when the core confirmed the file as valid.
    QCoro::Task<QString> validateConfig(QString path);
    QCoro::Task<QString> validateConfigWithData(QString text);
    QCoro::Task<QString> setupConfig(models::SetupParams params, std::function<void()> preloadInvoke = {});
    QCoro::Task<QString> changeProxy(models::ChangeProxyParams params);
    QCoro::Task<Traffic> getTraffic(bool onlyStatisticsProxy);
    QCoro::Task<Traffic> getTotalTraffic(bool onlyStatisticsProxy);
    void resetTraffic();
    QCoro::Task<Delay> getDelay(QString testUrl, QString proxyName);
    // None when no reply came: the caller keeps what it has.
    QCoro::Task<std::optional<QList<TrackerInfo>>> getConnections();
    QCoro::Task<void> closeConnections();
    QCoro::Task<void> resetConnections();
    QCoro::Task<void> closeConnection(QString id);
    QCoro::Task<QList<ExternalProvider>> getExternalProviders();
    QCoro::Task<std::optional<ExternalProvider>> getExternalProvider(QString providerName);
    QCoro::Task<QString> updateExternalProvider(QString providerName);
    QCoro::Task<QString> sideLoadExternalProvider(QString providerName, QString data);
    QCoro::Task<QString> updateGeoData(models::UpdateGeoDataParams params);
    void startLog();
    void stopLog();
    QCoro::Task<bool> startListener();
    QCoro::Task<bool> stopListener();
    QCoro::Task<qint64> getMemory();
    QCoro::Task<void> requestGc();
    QCoro::Task<QString> deleteFile(QString path);
    QCoro::Task<void> crash();

    QCoro::Task<QString> preload();
    QCoro::Task<bool> shutdown(bool waitForExit);
    QCoro::Task<bool> destroy();
    [[nodiscard]] bool isCompleted() const;

    [[nodiscard]] QString profilePath(qint64 profileId) const;
    [[nodiscard]] CoreService &service() const { return *m_service; }

private:
    QCoro::Task<std::optional<json>> call(ActionMethod method, std::optional<json> data = std::nullopt,
                                          std::optional<Millis> timeout = std::nullopt);
    QCoro::Task<QString> callText(ActionMethod method, std::optional<json> data = std::nullopt);
    QCoro::Task<bool> callBool(ActionMethod method, std::optional<json> data = std::nullopt);
    QCoro::Task<Traffic> trafficCall(ActionMethod method, bool onlyStatisticsProxy);
    void post(ActionMethod method);

    CoreService *m_service;
    CoreControllerPaths m_paths;
};

} // namespace quorvel::core
