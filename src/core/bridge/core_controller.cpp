#include "core/bridge/core_controller.h"

#include "common/file_ext.h"
#include "common/ids/transient_id.h"
#include "common/common_print.h"
#include "common/worker_task.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>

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

QList<ExternalProvider> decodeProviders(const QString &source);

template<typename T, typename Reader, typename Value>
T readAs(ActionMethod method, Value &&value, Reader reader)
{
    try {
        return reader(std::forward<Value>(value));
    } catch (const std::exception &error) {
        throw CoreCallError("The core's answer to " + methodName(method) + " cannot be read: " + error.what());
    }
}
QList<ExternalProvider> decodeProviders(const QString &source)
{
    const json list = parseText(ActionMethod::getExternalProviders, source);
    if (!list.is_array())
        wrongType(ActionMethod::getExternalProviders, "a list");
    QList<ExternalProvider> out;
    for (const auto &item : list)
        out.push_back(readAs<ExternalProvider>(ActionMethod::getExternalProviders, item, readExternalProvider));
    return out;
}
QCoro::Task<QList<Group>> readProxiesAndBuildGroups(std::optional<json> answer, ComputeGroupsState state)
{
    struct Input
    {
        std::optional<json> answer;
        ComputeGroupsState state;
    };
    // Shared, so the worker can take the answer apart instead of copying it.
    auto input = std::make_shared<Input>(Input{std::move(answer), std::move(state)});
    auto built = common::runInWorker([input] {
        // Taken out, so the large input is also freed here and not on the UI thread.
        Input work = std::move(*input);
        if (work.answer)
            work.state.proxiesData = readAs<ProxiesData>(ActionMethod::getProxies, std::move(*work.answer), readProxiesData);
        return toGroups(work.state);
    });
    co_return co_await built;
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
            if (asset.error() != QFileDevice::NoError)
                throw std::runtime_error("cannot read the asset " + name.toStdString() + ": "
                                         + asset.errorString().toStdString());
            // A file that exists is never copied again, so it appears only
            // complete: a copy cut short leaves no file under this name.
            common::FileExt::writeAtomically(target, bytes);
        }
    } catch (const std::exception &error) {
        common::commonPrint().log(QStringLiteral("Failed to initialize geo data: %1").arg(QString::fromUtf8(error.what())), models::LogLevel::error);
        throw;
    }
}

QString CoreController::profilePath(qint64 profileId) const
{
    return QDir(QDir(m_paths.homeDir).filePath(QStringLiteral("profiles"))).filePath(QString::number(profileId) + QStringLiteral(".yaml"));
}

QCoro::Task<std::optional<json>> CoreController::call(ActionMethod method, std::optional<json> data, std::optional<Millis> timeout)
{
    std::optional<CoreReply> reply;
    if (m_service->isConnected()) {
        auto replyWait = m_service->request(method, data, timeout);
        reply = co_await std::move(replyWait);
    } else {
        auto replied = m_service->callInvoke(method, std::move(data), timeout);
        reply = co_await replied;
    }
    if (!reply)
        co_return std::nullopt;
    co_return std::move(reply->data);
}

QCoro::Task<QString> CoreController::callText(ActionMethod method, std::optional<json> data)
{
    // Straight to the service: a coroutine less on every request's way.
    std::optional<CoreReply> reply;
    if (m_service->isConnected()) {
        auto replyWait = m_service->request(method, data);
        reply = co_await std::move(replyWait);
    } else {
        auto replied = m_service->callInvoke(method, std::move(data));
        reply = co_await replied;
    }
    if (!reply)
        co_return QString();
    if (!reply->data.is_string())
        wrongType(method, "a text");
    co_return QString::fromStdString(reply->data.get<std::string>());
}

QCoro::Task<bool> CoreController::callBool(ActionMethod method, std::optional<json> data)
{
    // Awaited here once connected, not through callInvoke's task: each level of
    // the chain costs a frame, its list of waiters and a resumption per request.
    std::optional<CoreReply> reply;
    if (m_service->isConnected()) {
        auto replyWait = m_service->request(method, data);
        reply = co_await std::move(replyWait);
    } else {
        auto replied = m_service->callInvoke(method, std::move(data));
        reply = co_await replied;
    }
    if (!reply)
        co_return false;
    if (!reply->data.is_boolean())
        wrongType(method, "a boolean");
    co_return reply->data.get<bool>();
}

void CoreController::post(ActionMethod method)
{
    m_service->post(method);
}

QCoro::Task<bool> CoreController::init(qint64 version)
{
    // Tens of megabytes on a first start: copied in a worker, not on the UI thread.
    auto copy = common::runInWorker([home = m_paths.homeDir, assets = m_paths.assetsDir] { initGeo(home, assets); });
    co_await copy;
    auto initialized = callBool(ActionMethod::initClash, models::requestData(models::InitParams{m_paths.homeDir, version}));
    co_return co_await initialized;
}

QCoro::Task<bool> CoreController::isInit()
{
    // The task itself, not a coroutine awaiting it: each level of the chain costs
    // a frame and the resumption of its caller on every request.
    return callBool(ActionMethod::getIsInit);
}

QCoro::Task<QList<Group>> CoreController::getProxiesGroups(QString defaultTestUrl, DelayMap delayMap,
                                                                 SelectedMap selectedMap, models::ProxiesSortType sortType)
{
    auto proxiesAnswer = call(ActionMethod::getProxies);
    auto value = co_await proxiesAnswer;
    ComputeGroupsState state;
    state.defaultTestUrl = std::move(defaultTestUrl);
    state.delayMap = std::move(delayMap);
    state.selectedMap = std::move(selectedMap);
    state.sortType = sortType;
    // Reading the answer (tens of thousands of proxies) and building the groups both
    // run in the worker; the UI thread only receives the finished list.
    auto groupsBuilt = readProxiesAndBuildGroups(std::move(value), std::move(state));
    co_return co_await groupsBuilt;
}

QCoro::Task<json> CoreController::getConfig(qint64 profileId)
{
    auto configReply = m_service->callInvoke(ActionMethod::getConfig, json(profilePath(profileId).toStdString()));
    const auto reply = co_await configReply;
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

QCoro::Task<QString> CoreController::updateConfig(models::UpdateParams params, QString secret)
{
    json object;
    to_json(object, params);
    if (params.externalController == models::ExternalControllerStatus::open) {
        if (secret.trimmed().isEmpty())
            co_return QStringLiteral("The external controller is open but has no secret");
        object["secret"] = secret.toStdString();
    }
    auto updateResult = callText(ActionMethod::updateConfig, json(object.dump()));
    co_return co_await updateResult;
}

QCoro::Task<QString> CoreController::validateConfig(QString path)
{
    auto validation = call(ActionMethod::validateConfig, json(path.toStdString()));
    auto value = co_await validation;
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
        auto validation = validateConfig(path);
        result = co_await validation;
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
    auto changeResult = callText(ActionMethod::changeProxy, models::requestData(params));
    co_return co_await changeResult;
}

QCoro::Task<Traffic> CoreController::trafficCall(ActionMethod method, bool onlyStatisticsProxy)
{
    auto trafficText = callText(method, json(onlyStatisticsProxy));
    const QString text = co_await trafficText;
    if (text.isEmpty())
        co_return Traffic{};
    co_return readAs<Traffic>(method, parseText(method, text), readTraffic);
}

QCoro::Task<Traffic> CoreController::getTraffic(bool onlyStatisticsProxy)
{
    auto traffic = trafficCall(ActionMethod::getTraffic, onlyStatisticsProxy);
    co_return co_await traffic;
}

QCoro::Task<Traffic> CoreController::getTotalTraffic(bool onlyStatisticsProxy)
{
    auto totalTraffic = trafficCall(ActionMethod::getTotalTraffic, onlyStatisticsProxy);
    co_return co_await totalTraffic;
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
    auto delayAnswer = call(ActionMethod::asyncTestDelay, json(request.dump()), Millis(6000));
    auto value = co_await delayAnswer;
    if (!value)
        co_return Delay{proxyName, testUrl, -1};
    if (!value->is_string())
        wrongType(ActionMethod::asyncTestDelay, "a text");
    co_return readAs<Delay>(ActionMethod::asyncTestDelay, parseText(ActionMethod::asyncTestDelay, QString::fromStdString(value->get<std::string>())),
                            readDelay);
}

QCoro::Task<std::optional<QList<TrackerInfo>>> CoreController::getConnections()
{
    auto connectionsAnswer = call(ActionMethod::getConnections);
    auto value = co_await connectionsAnswer;
    if (!value)
        co_return std::nullopt;
    if (!value->is_string())
        wrongType(ActionMethod::getConnections, "a text");
    const json object = parseText(ActionMethod::getConnections, QString::fromStdString(value->get<std::string>()));
    QList<TrackerInfo> out;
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
    auto closed = call(ActionMethod::closeConnections);
    co_await closed;
}

QCoro::Task<void> CoreController::resetConnections()
{
    auto reset = call(ActionMethod::resetConnections);
    co_await reset;
}

QCoro::Task<void> CoreController::closeConnection(QString id)
{
    auto closed = call(ActionMethod::closeConnection, json(id.toStdString()));
    co_await closed;
}

QCoro::Task<QList<ExternalProvider>> CoreController::getExternalProviders()
{
    auto providersText = callText(ActionMethod::getExternalProviders);
    const QString text = co_await providersText;
    if (text.isEmpty())
        co_return QList<ExternalProvider>{};
    if (text.size() < kBackgroundDecodeSize)
        co_return decodeProviders(text);
    auto decoded = common::runInWorker([text] { return decodeProviders(text); });
    co_return co_await decoded;
}

QCoro::Task<std::optional<ExternalProvider>> CoreController::getExternalProvider(QString providerName)
{
    auto providerText = callText(ActionMethod::getExternalProvider, json(providerName.toStdString()));
    const QString text = co_await providerText;
    if (text.isEmpty())
        co_return std::nullopt;
    co_return readAs<ExternalProvider>(ActionMethod::getExternalProvider, parseText(ActionMethod::getExternalProvider, text),
                                       readExternalProvider);
}

QCoro::Task<QString> CoreController::updateExternalProvider(QString providerName)
{
    auto updateResult = callText(ActionMethod::updateExternalProvider, json(providerName.toStdString()));
    co_return co_await updateResult;
}

QCoro::Task<QString> CoreController::sideLoadExternalProvider(QString providerName, QString data)
{
    json request = json::object();
    request["providerName"] = providerName.toStdString();
    request["data"] = data.toStdString();
    auto sideLoadResult = callText(ActionMethod::sideLoadExternalProvider, json(request.dump()));
    co_return co_await sideLoadResult;
}

QCoro::Task<QString> CoreController::updateGeoData(models::UpdateGeoDataParams params)
{
    auto geoDataResult = callText(ActionMethod::updateGeoData, models::requestData(params));
    co_return co_await geoDataResult;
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
    auto listenerStarted = callBool(ActionMethod::startListener);
    co_return co_await listenerStarted;
}

QCoro::Task<bool> CoreController::stopListener()
{
    auto listenerStopped = callBool(ActionMethod::stopListener);
    co_return co_await listenerStopped;
}

QCoro::Task<qint64> CoreController::getMemory()
{
    auto memoryText = callText(ActionMethod::getMemory);
    const QString text = co_await memoryText;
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
    auto collected = call(ActionMethod::forceGc);
    co_await collected;
}

QCoro::Task<QString> CoreController::deleteFile(QString path)
{
    auto deleteResult = callText(ActionMethod::deleteFile, json(path.toStdString()));
    co_return co_await deleteResult;
}

QCoro::Task<void> CoreController::crash()
{
    auto crashed = call(ActionMethod::crash);
    co_await crashed;
}

QCoro::Task<QString> CoreController::preload()
{
    auto preloaded = m_service->preload();
    co_return co_await preloaded;
}

QCoro::Task<bool> CoreController::shutdown(bool waitForExit)
{
    auto stopped = m_service->shutdown(waitForExit);
    co_return co_await stopped;
}

QCoro::Task<bool> CoreController::destroy()
{
    auto destroyed = m_service->destroy();
    co_return co_await destroyed;
}

bool CoreController::isCompleted() const
{
    return m_service->isConnected();
}

} // namespace quorvel::core

#include "moc_core_controller.cpp"
