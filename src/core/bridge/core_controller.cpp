#include "core/bridge/core_controller.h"

#include "common/ids/transient_id.h"
#include "core/bridge/bridge_log.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvel::core {

namespace {
constexpr qsizetype kBackgroundDecodeSize = 51'200;

[[noreturn]] void wrongType(ActionMethod method, const char *expected)
{
    throw CoreCallError("The core answered " + methodName(method) + " with a value that is not " + expected);
}

json parseText(ActionMethod method, const QString &text)
{
    try {
        return json::parse(text.toStdString());
    } catch (const std::exception &) {
        wrongType(method, "valid JSON text");
    }
}

template<typename T, typename Reader>
T readAs(ActionMethod method, const json &value, Reader reader)
{
    try {
        return reader(value);
    } catch (const std::exception &error) {
        throw CoreCallError("The core's answer to " + methodName(method) + " cannot be read: " + error.what());
    }
}
} // namespace

CoreController::CoreController(CoreService &service, CoreControllerPaths paths, QObject *parent)
    : QObject(parent), m_service(&service), m_paths(std::move(paths))
{
}

const QStringList &CoreController::geoDataFiles()
{
    // One spelling everywhere: the upper-case names the geo-data update uses.
    static const QStringList files{QStringLiteral("GEOIP.metadb"), QStringLiteral("GEOIP.dat"),
                                   QStringLiteral("GEOSITE.dat"), QStringLiteral("ASN.mmdb")};
    return files;
}

void CoreController::initGeo(const QString &homeDir, const QString &assetsDir)
{
    try {
        if (!QDir().mkpath(homeDir))
            throw std::runtime_error("cannot create the home folder " + homeDir.toStdString());
        for (const QString &name : geoDataFiles()) {
            const QString target = QDir(homeDir).filePath(name);
            if (QFileInfo::exists(target))
                continue;
            QFile asset(QDir(assetsDir).filePath(name));
            if (!asset.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read the asset " + name.toStdString() + ": " + asset.errorString().toStdString());
            const QByteArray bytes = asset.readAll();
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size() || !out.flush())
                throw std::runtime_error("cannot write " + target.toStdString() + ": " + out.errorString().toStdString());
        }
    } catch (const std::exception &error) {
        bridgeLog(BridgeLogLevel::error, QStringLiteral("Failed to initialize geo data: %1").arg(QString::fromUtf8(error.what())));
        throw;
    }
}

QString CoreController::profilePath(qint64 profileId) const
{
    return QDir(QDir(m_paths.homeDir).filePath(QStringLiteral("profiles"))).filePath(QString::number(profileId) + QStringLiteral(".yaml"));
}

QCoro::Task<std::optional<json>> CoreController::call(ActionMethod method, std::optional<json> data, std::optional<Millis> timeout)
{
    const auto reply = co_await m_service->callInvoke(method, std::move(data), timeout);
    if (!reply)
        co_return std::nullopt;
    co_return reply->data;
}

QCoro::Task<QString> CoreController::callText(ActionMethod method, std::optional<json> data)
{
    const auto value = co_await call(method, std::move(data));
    if (!value)
        co_return QString();
    if (!value->is_string())
        wrongType(method, "a text");
    co_return QString::fromStdString(value->get<std::string>());
}

QCoro::Task<bool> CoreController::callBool(ActionMethod method, std::optional<json> data)
{
    const auto value = co_await call(method, std::move(data));
    if (!value)
        co_return false;
    if (!value->is_boolean())
        wrongType(method, "a boolean");
    co_return value->get<bool>();
}

void CoreController::post(ActionMethod method)
{
    m_service->post(method);
}

QCoro::Task<bool> CoreController::init(qint64 version)
{
    initGeo(m_paths.homeDir, m_paths.assetsDir);
    co_return co_await callBool(ActionMethod::initClash, models::requestData(models::InitParams{m_paths.homeDir, version}));
}

QCoro::Task<bool> CoreController::isInit()
{
    co_return co_await callBool(ActionMethod::getIsInit);
}

QCoro::Task<std::vector<Group>> CoreController::getProxiesGroups(QString defaultTestUrl, DelayMap delayMap,
                                                                 SelectedMap selectedMap, models::ProxiesSortType sortType)
{
    const auto value = co_await call(ActionMethod::getProxies);
    ComputeGroupsState state;
    if (value)
        state.proxiesData = readAs<ProxiesData>(ActionMethod::getProxies, *value, readProxiesData);
    state.defaultTestUrl = std::move(defaultTestUrl);
    state.delayMap = std::move(delayMap);
    state.selectedMap = std::move(selectedMap);
    state.sortType = sortType;
    co_return co_await toGroupsTask(std::move(state));
}

QCoro::Task<json> CoreController::getConfig(qint64 profileId)
{
    const auto reply = co_await m_service->callInvoke(ActionMethod::getConfig, json(profilePath(profileId).toStdString()));
    // No reply is no configuration: taking it for an empty one would wipe the profile.
    if (!reply)
        throw CoreCallError("The core did not answer the request for the profile's configuration");
    const auto result = models::ActionResultExt::toResult(*reply);
    if (result.isError())
        throw CoreCallError(result.message.toStdString());
    json config = result.data.value_or(json());
    if (!config.is_object())
        wrongType(ActionMethod::getConfig, "an object");
    json rules;
    if (const auto it = config.find("rule"); it != config.end()) {
        rules = std::move(*it);
        config.erase("rule");
    }
    config["rules"] = std::move(rules);
    co_return config;
}

QCoro::Task<QString> CoreController::updateConfig(models::UpdateParams params)
{
    co_return co_await callText(ActionMethod::updateConfig, models::requestData(params));
}

QCoro::Task<QString> CoreController::validateConfig(QString path)
{
    const auto value = co_await call(ActionMethod::validateConfig, json(path.toStdString()));
    // Without an answer the file is unchecked, which must not pass as valid.
    if (!value)
        co_return QStringLiteral("The core did not answer the validation of the configuration");
    if (!value->is_string())
        wrongType(ActionMethod::validateConfig, "a text");
    co_return QString::fromStdString(value->get<std::string>());
}

QCoro::Task<QString> CoreController::validateConfigWithData(QString text)
{
    const QString path = QDir(m_paths.tempDir).filePath(QStringLiteral("temp") + common::Utils::id());
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush()) {
            const QString error = file.errorString();
            file.remove();
            throw std::runtime_error("cannot write the temporary configuration: " + error.toStdString());
        }
    }
    QString result;
    try {
        result = co_await validateConfig(path);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    QFile::remove(path);
    co_return result;
}

QCoro::Task<QString> CoreController::setupConfig(models::SetupParams params, std::function<void()> preloadInvoke)
{
    auto pending = callText(ActionMethod::setupConfig, models::requestData(params));
    if (preloadInvoke)
        preloadInvoke();
    co_return co_await pending;
}

QCoro::Task<QString> CoreController::changeProxy(models::ChangeProxyParams params)
{
    co_return co_await callText(ActionMethod::changeProxy, models::requestData(params));
}

QCoro::Task<Traffic> CoreController::trafficCall(ActionMethod method, bool onlyStatisticsProxy)
{
    const QString text = co_await callText(method, json(onlyStatisticsProxy));
    if (text.isEmpty())
        co_return Traffic{};
    co_return readAs<Traffic>(method, parseText(method, text), readTraffic);
}

QCoro::Task<Traffic> CoreController::getTraffic(bool onlyStatisticsProxy)
{
    co_return co_await trafficCall(ActionMethod::getTraffic, onlyStatisticsProxy);
}

QCoro::Task<Traffic> CoreController::getTotalTraffic(bool onlyStatisticsProxy)
{
    co_return co_await trafficCall(ActionMethod::getTotalTraffic, onlyStatisticsProxy);
}

void CoreController::resetTraffic()
{
    post(ActionMethod::resetTraffic);
}

QCoro::Task<Delay> CoreController::getDelay(QString testUrl, QString proxyName)
{
    json request = json::object();
    request["proxy-name"] = proxyName.toStdString();
    request["timeout"] = 5000;
    request["test-url"] = testUrl.toStdString();
    const auto value = co_await call(ActionMethod::asyncTestDelay, json(request.dump()), Millis(6000));
    if (!value)
        co_return Delay{proxyName, testUrl, -1};
    if (!value->is_string())
        wrongType(ActionMethod::asyncTestDelay, "a text");
    co_return readAs<Delay>(ActionMethod::asyncTestDelay, parseText(ActionMethod::asyncTestDelay, QString::fromStdString(value->get<std::string>())),
                            readDelay);
}

QCoro::Task<std::optional<std::vector<TrackerInfo>>> CoreController::getConnections()
{
    const auto value = co_await call(ActionMethod::getConnections);
    if (!value)
        co_return std::nullopt;
    if (!value->is_string())
        wrongType(ActionMethod::getConnections, "a text");
    const json object = parseText(ActionMethod::getConnections, QString::fromStdString(value->get<std::string>()));
    std::vector<TrackerInfo> out;
    if (!object.is_object())
        wrongType(ActionMethod::getConnections, "an object");
    const auto list = object.find("connections");
    if (list == object.end() || list->is_null())
        co_return out;
    if (!list->is_array())
        wrongType(ActionMethod::getConnections, "a list of connections");
    for (const auto &item : *list)
        out.push_back(readAs<TrackerInfo>(ActionMethod::getConnections, item, readTrackerInfo));
    co_return out;
}

QCoro::Task<void> CoreController::closeConnections()
{
    co_await call(ActionMethod::closeConnections);
}

QCoro::Task<void> CoreController::resetConnections()
{
    co_await call(ActionMethod::resetConnections);
}

QCoro::Task<void> CoreController::closeConnection(QString id)
{
    co_await call(ActionMethod::closeConnection, json(id.toStdString()));
}

QCoro::Task<std::vector<ExternalProvider>> CoreController::getExternalProviders()
{
    const QString text = co_await callText(ActionMethod::getExternalProviders);
    if (text.isEmpty())
        co_return std::vector<ExternalProvider>{};
    auto decode = [](const QString &source) {
        const json list = parseText(ActionMethod::getExternalProviders, source);
        if (!list.is_array())
            wrongType(ActionMethod::getExternalProviders, "a list");
        std::vector<ExternalProvider> out;
        for (const auto &item : list)
            out.push_back(readAs<ExternalProvider>(ActionMethod::getExternalProviders, item, readExternalProvider));
        return out;
    };
    if (text.size() < kBackgroundDecodeSize)
        co_return decode(text);
    using Outcome = std::pair<std::vector<ExternalProvider>, std::string>;
    const Outcome outcome = co_await QtConcurrent::run([decode, text]() -> Outcome {
        try {
            return {decode(text), {}};
        } catch (const std::exception &error) {
            return {{}, error.what()};
        }
    });
    if (!outcome.second.empty())
        throw CoreCallError(outcome.second);
    co_return outcome.first;
}

QCoro::Task<std::optional<ExternalProvider>> CoreController::getExternalProvider(QString providerName)
{
    const QString text = co_await callText(ActionMethod::getExternalProvider, json(providerName.toStdString()));
    if (text.isEmpty())
        co_return std::nullopt;
    co_return readAs<ExternalProvider>(ActionMethod::getExternalProvider, parseText(ActionMethod::getExternalProvider, text),
                                       readExternalProvider);
}

QCoro::Task<QString> CoreController::updateExternalProvider(QString providerName)
{
    co_return co_await callText(ActionMethod::updateExternalProvider, json(providerName.toStdString()));
}

QCoro::Task<QString> CoreController::sideLoadExternalProvider(QString providerName, QString data)
{
    json request = json::object();
    request["providerName"] = providerName.toStdString();
    request["data"] = data.toStdString();
    co_return co_await callText(ActionMethod::sideLoadExternalProvider, json(request.dump()));
}

QCoro::Task<QString> CoreController::updateGeoData(models::UpdateGeoDataParams params)
{
    co_return co_await callText(ActionMethod::updateGeoData, models::requestData(params));
}

void CoreController::startLog()
{
    post(ActionMethod::startLog);
}

void CoreController::stopLog()
{
    post(ActionMethod::stopLog);
}

QCoro::Task<bool> CoreController::startListener()
{
    co_return co_await callBool(ActionMethod::startListener);
}

QCoro::Task<bool> CoreController::stopListener()
{
    co_return co_await callBool(ActionMethod::stopListener);
}

QCoro::Task<qint64> CoreController::getMemory()
{
    const QString text = co_await callText(ActionMethod::getMemory);
    if (text.isEmpty())
        co_return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        wrongType(ActionMethod::getMemory, "a decimal integer");
    co_return value;
}

QCoro::Task<void> CoreController::requestGc()
{
    co_await call(ActionMethod::forceGc);
}

QCoro::Task<QString> CoreController::deleteFile(QString path)
{
    co_return co_await callText(ActionMethod::deleteFile, json(path.toStdString()));
}

QCoro::Task<void> CoreController::crash()
{
    co_await call(ActionMethod::crash);
}

QCoro::Task<QString> CoreController::preload()
{
    co_return co_await m_service->preload();
}

QCoro::Task<bool> CoreController::shutdown(bool waitForExit)
{
    co_return co_await m_service->shutdown(waitForExit);
}

QCoro::Task<bool> CoreController::destroy()
{
    co_return co_await m_service->destroy();
}

bool CoreController::isCompleted() const
{
    return m_service->isConnected();
}

} // namespace quorvel::core
