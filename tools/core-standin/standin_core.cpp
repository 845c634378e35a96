#include "standin_core.h"

#include "destination_log.h"

#include "core/bridge/plain_message.h"
#include "core/yaml/yaml_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace quorvel::standin {

namespace {
json makeObject(std::initializer_list<std::pair<const char *, json>> items)
{
    json out = json::object();
    for (const auto &[key, value] : items)
        out[key] = value;
    return out;
}

// Method names and most texts are short ASCII: made straight into the string
// (within its own storage when short), without the byte array that
// QString::toStdString() makes first. The bytes are the same UTF-8.
std::string str(const QString &text)
{
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toStdString();
    std::string out(static_cast<std::size_t>(text.size()), '\0');
    std::transform(text.begin(), text.end(), out.begin(), [](QChar c) { return static_cast<char>(c.unicode()); });
    return out;
}
QString qstr(const json &value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

// A reply as the protocol spells it (keys in this order), written straight into one
// text: building an ordered object first cost an allocation per key and a copy of
// the data for every reply.
// A JSON text: printable ASCII without quotes or backslashes (methods, the
// client's ids) as it is, anything else through the serializer's escaping.
void appendReplyString(std::string &out, std::string_view text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
    });
    if (!plain) {
        out += json(std::string(text)).dump();
        return;
    }
    out += '"';
    out.append(text.data(), text.size());
    out += '"';
}

// Appends to `text`, so that the reply of every request can reuse one buffer.
void appendReplyText(std::string &text, const QString &method, const json &data, const std::string &id, int code)
{
    text.reserve(text.size() + 64 + static_cast<std::size_t>(method.size()) + id.size());
    text += R"({"method":)";
    appendReplyString(text, str(method));
    text += R"(,"data":)";
    // The literals most replies carry, without a serializer and its text.
    if (data.is_boolean())
        text += data.get<bool>() ? "true" : "false";
    else if (data.is_null())
        text += "null";
    else
        text += data.dump();
    text += R"(,"id":)";
    appendReplyString(text, id);
    text += R"(,"code":)";
    text += std::to_string(code);
    text += '}';
}

std::string replyText(const QString &method, const json &data, const std::string &id, int code)
{
    std::string text;
    appendReplyText(text, method, data, id, code);
    return text;
}

QString coreGroupType(const std::string &type)
{
    static const QHash<QString, QString> names{{QStringLiteral("select"), QStringLiteral("Selector")},
                                               {QStringLiteral("url-test"), QStringLiteral("URLTest")},
                                               {QStringLiteral("fallback"), QStringLiteral("Fallback")},
                                               {QStringLiteral("load-balance"), QStringLiteral("LoadBalance")},
                                               {QStringLiteral("relay"), QStringLiteral("Relay")}};
    return names.value(QString::fromStdString(type).toLower(), QStringLiteral("Selector"));
}

QString coreProxyType(const std::string &type)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("ss"), QStringLiteral("Shadowsocks")},   {QStringLiteral("ssr"), QStringLiteral("ShadowsocksR")},
        {QStringLiteral("vmess"), QStringLiteral("Vmess")},      {QStringLiteral("vless"), QStringLiteral("Vless")},
        {QStringLiteral("trojan"), QStringLiteral("Trojan")},    {QStringLiteral("http"), QStringLiteral("Http")},
        {QStringLiteral("socks5"), QStringLiteral("Socks5")},    {QStringLiteral("hysteria2"), QStringLiteral("Hysteria2")},
        {QStringLiteral("tuic"), QStringLiteral("Tuic")},        {QStringLiteral("wireguard"), QStringLiteral("WireGuard")},
        {QStringLiteral("direct"), QStringLiteral("Direct")},    {QStringLiteral("reject"), QStringLiteral("Reject")}};
    const QString key = QString::fromStdString(type).toLower();
    if (names.contains(key))
        return names.value(key);
    return key.isEmpty() ? QStringLiteral("Unknown") : key.left(1).toUpper() + key.mid(1);
}

const json &listOr(const json &object, const char *key)
{
    static const json empty = json::array();
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

json readYamlFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("open %1: %2").arg(path, file.errorString());
        return json();
    }
    const QByteArray bytes = file.readAll();
    try {
        return yaml::load(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception &e) {
        *error = QStringLiteral("yaml: %1").arg(QString::fromUtf8(e.what()));
        return json();
    }
}
} // namespace

StandinCore::StandinCore(Faults faults, QObject *parent) : QObject(parent), m_faults(std::move(faults))
{
    m_link.setHandlers([this](QByteArray message) { onMessage(message); },
                       [this] {
                           if (m_link.rejectedLength() > 0)
                               std::fprintf(stderr, "request over the size limit; leaving\n");
                           QCoreApplication::quit();
                       });
    connect(&m_mixedPort, &MixedPort::connectionOpened, this, [this](const json &info) {
        sendEvent("request", info);
        log("info", QStringLiteral("[TCP] 127.0.0.1 --> %1 match Match using DIRECT")
                        .arg(qstr(info["metadata"]["remoteDestination"])));
    });
    connect(&m_mixedPort, &MixedPort::connectionFailed, this,
            [this](const QString &message) { log("warning", QStringLiteral("[TCP] dial DIRECT failed: %1").arg(message)); });
    m_trafficTimer.setInterval(1000);
    connect(&m_trafficTimer, &QTimer::timeout, this, &StandinCore::sampleTraffic);
}

bool StandinCore::connectTo(const QString &pipeName)
{
    return m_link.connectTo(pipeName);
}

void StandinCore::onMessage(const QByteArray &message)
{
    // The client writes its requests in the plain shape: taken apart without the
    // general parser, which cost about a dozen allocations per request. Anything
    // else is read in full below.
    if (const auto object = core::splitPlainObject(std::string_view(message.constData(), static_cast<std::size_t>(message.size())))) {
        const auto method = object->find("method");
        const auto name = method ? core::plainText(*method) : std::nullopt;
        const auto idValue = object->find("id");
        const auto id = idValue ? core::plainText(*idValue) : std::nullopt;
        const auto dataValue = object->find("data");
        std::optional<json> data;
        if (!dataValue || *dataValue == "null")
            data = json();
        else if (*dataValue == "true" || *dataValue == "false")
            data = json(*dataValue == "true");
        else if (const auto text = core::plainText(*dataValue))
            data = json(std::string(*text));
        // Any other member goes the full way too, which refuses what is not JSON.
        const std::size_t known = (method ? 1 : 0) + (idValue ? 1 : 0) + (dataValue ? 1 : 0);
        if (name && (id || !idValue) && data && known == object->count) {
            handle(QString::fromLatin1(name->data(), static_cast<qsizetype>(name->size())), id ? std::string(*id) : std::string(), *data);
            return;
        }
    }
    json request;
    try {
        request = json::parse(message.constData(), message.constData() + message.size());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "unreadable request: %s\n", e.what());
        return;
    }
    handle(request);
}

void StandinCore::writeMessage(QByteArrayView bytes)
{
    // Out now, not on the next turn of the event loop: a reply costs no extra hop.
    m_link.writeFrame(bytes);
}

void StandinCore::sendEvent(const char *type, const json &data)
{
    json message = makeObject({{"method", "message"}, {"data", makeObject({{"type", type}, {"data", data}})}, {"id", ""}, {"code", 0}});
    writeMessage(QByteArray::fromStdString(message.dump()));
}

void StandinCore::log(const char *level, const QString &text)
{
    if (m_logging)
        sendEvent("log", makeObject({{"LogLevel", level}, {"Payload", str(text)}}));
}

void StandinCore::handle(const json &request)
{
    if (!request.is_object() || !request.contains("method") || !request["method"].is_string()) {
        std::fprintf(stderr, "request without a method\n");
        return;
    }
    const QString method = qstr(request["method"]);
    const auto idField = request.find("id");
    const std::string id = idField != request.end() && idField->is_string() ? idField->get<std::string>() : std::string();
    static const json none;
    const auto dataField = request.find("data");
    handle(method, id, dataField != request.end() ? *dataField : none);
}

void StandinCore::handle(const QString &method, const std::string &id, const json &data)
{
    Reply reply = dispatch(method, data, id);
    if (!reply.deferred)
        sendReply(method, id, reply);
}

void StandinCore::sendReply(const QString &method, const std::string &id, const Reply &reply)
{
    if (m_faults.find(method, FaultKind::noReply))
        return;
    if (const auto late = m_faults.find(method, FaultKind::late)) {
        Reply copy = reply;
        copy.deferred = false;
        // Answer once, later, without the late fault.
        auto faults = m_faults;
        faults.byMethod[method].removeIf([](const auto &f) { return f.first == FaultKind::late; });
        QTimer::singleShot(*late, Qt::PreciseTimer, this, [this, method, id, copy, faults]() mutable {
            std::swap(m_faults, faults);
            sendReply(method, id, copy);
            std::swap(m_faults, faults);
        });
        return;
    }
    if (m_faults.find(method, FaultKind::crashEvent))
        sendEvent("crash", "stand-in crash requested by a fault");
    if (m_faults.find(method, FaultKind::oversize)) {
        m_link.writeRaw(core::encodeFrameHeader(core::kMaxFrameSize + 1));
        m_link.writeRaw(QByteArray(1024, 'x'));
        return;
    }
    const int code = m_faults.find(method, FaultKind::badCode) ? 5 : reply.code;
    if (m_faults.find(method, FaultKind::badUtf8)) {
        QByteArray bytes = QByteArray::fromStdString(replyText(method, json("BADUTF8"), id, code));
        bytes.replace("BADUTF8", "bad\xff\xfe");
        writeMessage(bytes);
    } else {
        m_replyText.clear();
        appendReplyText(m_replyText, method, m_faults.find(method, FaultKind::wrongType) ? json(42) : reply.data, id, code);
        writeMessage(m_replyText);
    }
    if (m_faults.find(method, FaultKind::duplicate))
        writeMessage(replyText(method, json("duplicate"), id, code));
    ++m_answered;
    if (m_faults.exitAfter && m_answered >= *m_faults.exitAfter) {
        m_link.flushBlocking(2000);
        std::fflush(nullptr);
        ::_exit(0);
    }
}

QString StandinCore::textArg(const json &data) const
{
    return qstr(data);
}

json StandinCore::objectArg(const json &data) const
{
    if (!data.is_string())
        return json::object();
    try {
        json parsed = json::parse(data.get<std::string>());
        return parsed.is_object() ? parsed : json::object();
    } catch (const std::exception &) {
        return json::object();
    }
}

StandinCore::Reply StandinCore::dispatch(const QString &method, const json &data, const std::string &id)
{
    const std::string m = str(method);
    if (m == "initClash")
        return initClash(data);
    if (m == "getIsInit")
        return {m_initialized};
    if (m == "forceGc")
        return {true};
    if (m == "validateConfig")
        return validateConfig(data);
    if (m == "updateConfig")
        return updateConfig(data);
    if (m == "getConfig")
        return getConfig(data);
    if (m == "setupConfig")
        return setupConfig(data);
    if (m == "getProxies")
        return getProxies();
    if (m == "changeProxy")
        return changeProxy(data);
    if (m == "getTraffic") {
        // All traffic here is direct: a count of proxied traffic only is zero.
        const bool onlyProxy = data.is_boolean() && data.get<bool>();
        return {makeObject({{"up", onlyProxy ? 0.0 : m_rateUp}, {"down", onlyProxy ? 0.0 : m_rateDown}}).dump()};
    }
    if (m == "getTotalTraffic") {
        const bool onlyProxy = data.is_boolean() && data.get<bool>();
        return {makeObject({{"up", onlyProxy ? 0 : m_mixedPort.totalUp()}, {"down", onlyProxy ? 0 : m_mixedPort.totalDown()}}).dump()};
    }
    if (m == "resetTraffic") {
        m_mixedPort.resetTotals();
        m_lastUp = m_lastDown = 0;
        return {true};
    }
    if (m == "asyncTestDelay")
        return testDelay(data, id);
    if (m == "getConnections")
        return {makeObject({{"downloadTotal", m_mixedPort.totalDown()}, {"uploadTotal", m_mixedPort.totalUp()},
                            {"connections", m_mixedPort.connections()}})
                    .dump()};
    if (m == "closeConnections" || m == "resetConnections") {
        m_mixedPort.closeAll();
        return {true};
    }
    if (m == "closeConnection")
        return {m_mixedPort.close(textArg(data))};
    if (m == "getExternalProviders" || m == "getExternalProvider" || m == "updateExternalProvider"
        || m == "sideLoadExternalProvider")
        return externalProviders(method, data);
    if (m == "updateGeoData")
        return updateGeoData(data);
    if (m == "startLog") {
        m_logging = true;
        return {true};
    }
    if (m == "stopLog") {
        m_logging = false;
        return {true};
    }
    if (m == "startListener")
        return startListener();
    if (m == "stopListener") {
        m_mixedPort.stop();
        m_trafficTimer.stop();
        m_rateUp = m_rateDown = 0;
        return {true};
    }
    if (m == "getMemory") {
        long pages = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            long size = 0;
            if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2)
                pages = 0;
            std::fclose(statm);
        }
        return {std::to_string(pages * ::sysconf(_SC_PAGESIZE))};
    }
    if (m == "crash") {
        sendReply(method, id, {true});
        m_link.flushBlocking(2000);
        ::_exit(2);
    }
    if (m == "deleteFile")
        return deleteFile(data);
    return {str(QStringLiteral("method %1 is not supported").arg(method)), -1};
}

StandinCore::Reply StandinCore::initClash(const json &data)
{
    const json params = objectArg(data);
    const QString home = qstr(params.value("home-dir", json()));
    if (home.isEmpty() || !QDir().mkpath(home))
        return {false};
    m_homeDir = QFileInfo(home).canonicalFilePath();
    m_initialized = true;
    return {true};
}

StandinCore::Reply StandinCore::validateConfig(const json &data)
{
    QString error;
    const json config = readYamlFile(textArg(data), &error);
    if (!error.isEmpty())
        return {str(error)};
    if (!config.is_object())
        return {"configuration is not a mapping"};
    for (const auto &proxy : listOr(config, "proxies")) {
        if (!proxy.is_object() || !proxy.contains("name") || !proxy.contains("type"))
            return {"proxy entry without name or type"};
    }
    for (const auto &group : listOr(config, "proxy-groups")) {
        if (!group.is_object() || !group.contains("name") || !group.contains("type"))
            return {"proxy group without name or type"};
    }
    return {""};
}

StandinCore::Reply StandinCore::updateConfig(const json &data)
{
    const json patch = objectArg(data);
    for (auto it = patch.begin(); it != patch.end(); ++it)
        m_patch[it.key()] = it.value();
    if (m_mixedPort.isListening())
        return startListener().data.get<bool>() ? Reply{""} : Reply{"cannot move the mixed port"};
    return {""};
}

StandinCore::Reply StandinCore::getConfig(const json &data)
{
    QString error;
    const json config = readYamlFile(textArg(data), &error);
    if (!error.isEmpty())
        return {str(error), -1};
    if (!config.is_object())
        return {"configuration is not a mapping", -1};
    // The parsed configuration carries its rules under "rule".
    json out = json::object();
    for (auto it = config.begin(); it != config.end(); ++it)
        out[it.key() == "rules" ? std::string("rule") : it.key()] = it.value();
    return {out};
}

StandinCore::Reply StandinCore::setupConfig(const json &data)
{
    if (!m_initialized)
        return {"core is not initialized"};
    const json params = objectArg(data);
    QString error;
    const json config = readYamlFile(QDir(m_homeDir).filePath(QStringLiteral("config.yaml")), &error);
    if (!error.isEmpty())
        return {str(error)};
    if (config.is_null() || (config.is_object() && config.empty()))
        return {"config is empty"};
    if (!config.is_object())
        return {"configuration is not a mapping"};
    m_config = config;
    indexConfig();
    m_selected.clear();
    if (const auto map = params.find("selected-map"); map != params.end() && map->is_object()) {
        for (auto it = map->begin(); it != map->end(); ++it)
            m_selected.insert(QString::fromStdString(it.key()), qstr(it.value()));
    }
    m_testUrl = qstr(params.value("test-url", json()));
    if (m_mixedPort.isListening())
        startListener();
    return {""};
}

namespace {
QHash<QString, std::size_t> indexByName(const json &list)
{
    QHash<QString, std::size_t> index;
    index.reserve(static_cast<qsizetype>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json &entry = list[i];
        if (!entry.is_object())
            continue;
        const QString name = qstr(entry.value("name", json()));
        if (!index.contains(name))
            index.insert(name, i);
    }
    return index;
}

const json *entryAt(const json &list, const QHash<QString, std::size_t> &index, const QString &name)
{
    const auto it = index.constFind(name);
    return it != index.cend() && *it < list.size() ? &list[*it] : nullptr;
}
} // namespace

void StandinCore::indexConfig()
{
    m_proxyAt = indexByName(listOr(m_config, "proxies"));
    m_groupAt = indexByName(listOr(m_config, "proxy-groups"));
}

const json *StandinCore::findProxy(const QString &name) const
{
    return entryAt(listOr(m_config, "proxies"), m_proxyAt, name);
}

const json *StandinCore::findGroup(const QString &name) const
{
    return entryAt(listOr(m_config, "proxy-groups"), m_groupAt, name);
}

QString StandinCore::groupNow(const json &group) const
{
    const json &members = listOr(group, "proxies");
    const QString type = coreGroupType(group.value("type", std::string()));
    if (type == QLatin1String("Relay") || members.empty())
        return {};
    const QString chosen = m_selected.value(qstr(group.value("name", json())));
    if (type == QLatin1String("Selector")) {
        for (const auto &member : members) {
            if (qstr(member) == chosen)
                return chosen;
        }
    }
    return qstr(members.front());
}

json StandinCore::proxyObject(const json &proxy) const
{
    json out = json::object();
    out["name"] = proxy.value("name", json(""));
    out["type"] = str(coreProxyType(proxy.value("type", std::string())));
    if (proxy.contains("server"))
        out["server"] = proxy["server"];
    if (proxy.contains("port"))
        out["port"] = proxy["port"];
    out["udp"] = proxy.value("udp", false);
    out["history"] = json::array();
    return out;
}

StandinCore::Reply StandinCore::getProxies()
{
    json proxies = json::object();
    json all = json::array();
    // Appends without the linear key search of ordered JSON; names are kept unique here.
    auto &entries = static_cast<json::object_t::Container &>(proxies.get_ref<json::object_t &>());
    QSet<QString> seen;
    auto add = [&](const std::string &name, json object) {
        if (!seen.contains(QString::fromStdString(name))) {
            seen.insert(QString::fromStdString(name));
            all.push_back(name);
            entries.emplace_back(name, std::move(object));
        }
    };
    add("DIRECT", makeObject({{"name", "DIRECT"}, {"type", "Direct"}, {"udp", true}, {"history", json::array()}}));
    add("REJECT", makeObject({{"name", "REJECT"}, {"type", "Reject"}, {"udp", true}, {"history", json::array()}}));
    json globalMembers = json::array({"DIRECT", "REJECT"});
    for (const auto &proxy : listOr(m_config, "proxies")) {
        if (!proxy.is_object() || !proxy.contains("name"))
            continue;
        add(proxy["name"].get<std::string>(), proxyObject(proxy));
    }
    for (const auto &group : listOr(m_config, "proxy-groups")) {
        if (!group.is_object() || !group.contains("name"))
            continue;
        const std::string name = group["name"].get<std::string>();
        json object = json::object();
        object["name"] = name;
        object["type"] = str(coreGroupType(group.value("type", std::string())));
        object["all"] = listOr(group, "proxies");
        object["now"] = str(groupNow(group));
        object["hidden"] = group.value("hidden", false);
        if (group.contains("url"))
            object["testUrl"] = group["url"];
        object["icon"] = group.value("icon", std::string());
        object["udp"] = true;
        object["history"] = json::array();
        add(name, std::move(object));
        globalMembers.push_back(name);
    }
    for (const auto &proxy : listOr(m_config, "proxies")) {
        if (proxy.is_object() && proxy.contains("name"))
            globalMembers.push_back(proxy["name"]);
    }
    QString globalNow = m_selected.value(QStringLiteral("GLOBAL"), QStringLiteral("DIRECT"));
    add("GLOBAL", makeObject({{"name", "GLOBAL"}, {"type", "Selector"}, {"all", globalMembers}, {"now", str(globalNow)},
                              {"hidden", false}, {"icon", ""}, {"udp", true}, {"history", json::array()}}));
    return {makeObject({{"proxies", std::move(proxies)}, {"all", std::move(all)}})};
}

StandinCore::Reply StandinCore::changeProxy(const json &data)
{
    const json params = objectArg(data);
    const QString groupName = qstr(params.value("group-name", json()));
    const QString proxyName = qstr(params.value("proxy-name", json()));
    if (groupName == QLatin1String("GLOBAL")) {
        m_selected.insert(groupName, proxyName);
        return {""};
    }
    const json *group = findGroup(groupName);
    if (!group)
        return {str(QStringLiteral("group %1 not found").arg(groupName))};
    if (coreGroupType(group->value("type", std::string())) != QLatin1String("Selector"))
        return {str(QStringLiteral("group %1 cannot be selected by hand").arg(groupName))};
    for (const auto &member : listOr(*group, "proxies")) {
        if (qstr(member) == proxyName) {
            m_selected.insert(groupName, proxyName);
            return {""};
        }
    }
    return {str(QStringLiteral("proxy %1 is not in group %2").arg(proxyName, groupName))};
}

StandinCore::Reply StandinCore::testDelay(const json &data, const std::string &id)
{
    const json params = objectArg(data);
    const QString name = qstr(params.value("proxy-name", json()));
    const QString url = qstr(params.value("test-url", json()));
    const int timeout = params.value("timeout", 5000);
    auto answer = [name, url](int value) {
        return Reply{makeObject({{"name", str(name)}, {"url", str(url)}, {"value", value}}).dump()};
    };
    // Follow groups to the proxy they use.
    QString target = name;
    for (int depth = 0; depth < 32; ++depth) {
        const json *group = findGroup(target);
        if (!group && target == QLatin1String("GLOBAL")) {
            target = m_selected.value(target, QStringLiteral("DIRECT"));
            continue;
        }
        if (!group)
            break;
        target = groupNow(*group);
    }
    QString host;
    quint16 port = 0;
    if (const json *proxy = findProxy(target)) {
        host = qstr(proxy->value("server", json()));
        port = static_cast<quint16>(proxy->value("port", 0));
    } else if (target == QLatin1String("DIRECT")) {
        const QUrl parsed(url);
        host = parsed.host();
        port = static_cast<quint16>(parsed.port(parsed.scheme() == QLatin1String("https") ? 443 : 80));
    }
    if (host.isEmpty() || port == 0)
        return answer(-1);

    // The delay is the time to open a TCP connection to the proxy's server.
    auto *socket = new QTcpSocket(this);
    auto clock = std::make_shared<QElapsedTimer>();
    auto done = std::make_shared<bool>(false);
    const QString method = QStringLiteral("asyncTestDelay");
    auto finish = [this, socket, done, method, id, answer](int value) {
        if (*done)
            return;
        *done = true;
        socket->abort();
        socket->deleteLater();
        sendReply(method, id, answer(value));
    };
    connect(socket, &QTcpSocket::connected, this, [finish, clock] { finish(std::max<int>(1, static_cast<int>(clock->elapsed()))); });
    connect(socket, &QTcpSocket::errorOccurred, this, [finish](QAbstractSocket::SocketError) { finish(-1); });
    QTimer::singleShot(std::max(1, timeout), Qt::PreciseTimer, socket, [finish] { finish(-1); });
    clock->start();
    recordDestination(host, port);
    socket->connectToHost(host, port);
    return Reply{json(), 0, true};
}

StandinCore::Reply StandinCore::externalProviders(const QString &method, const json &data)
{
    auto providers = [this] {
        json list = json::array();
        for (const auto &[section, kind] : {std::pair{"proxy-providers", "Proxy"}, std::pair{"rule-providers", "Rule"}}) {
            const auto it = m_config.find(section);
            if (it == m_config.end() || !it->is_object())
                continue;
            for (auto p = it->begin(); p != it->end(); ++p) {
                const std::string vehicle = p->value("type", std::string("file"));
                json object = json::object();
                object["name"] = p.key();
                object["type"] = kind;
                object["path"] = p->value("path", std::string());
                object["count"] = 0;
                object["vehicle-type"] = vehicle == "http" ? "HTTP" : (vehicle == "inline" ? "Inline" : "File");
                object["update-at"] = str(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
                list.push_back(std::move(object));
            }
        }
        return list;
    };
    const json list = providers();
    auto find = [&list](const QString &name) -> const json * {
        for (const auto &p : list) {
            if (qstr(p["name"]) == name)
                return &p;
        }
        return nullptr;
    };
    if (method == QLatin1String("getExternalProviders"))
        return {list.dump()};
    if (method == QLatin1String("getExternalProvider")) {
        const json *p = find(textArg(data));
        return {p ? p->dump() : std::string()};
    }
    if (method == QLatin1String("updateExternalProvider"))
        return {find(textArg(data)) ? "" : str(QStringLiteral("provider %1 not found").arg(textArg(data)))};
    const json params = objectArg(data);
    const QString name = qstr(params.value("providerName", json()));
    if (!find(name))
        return {str(QStringLiteral("provider %1 not found").arg(name))};
    try {
        const json content = yaml::load(params.value("data", std::string()));
        if (!content.is_object())
            return {"provider content is not a mapping"};
    } catch (const std::exception &e) {
        return {str(QStringLiteral("yaml: %1").arg(QString::fromUtf8(e.what())))};
    }
    return {""};
}

StandinCore::Reply StandinCore::updateGeoData(const json &data)
{
    const json params = objectArg(data);
    const QString name = qstr(params.value("geo-name", json()));
    static const QStringList known{QStringLiteral("GEOIP.metadb"), QStringLiteral("GEOIP.dat"), QStringLiteral("GEOSITE.dat"),
                                   QStringLiteral("ASN.mmdb")};
    if (!known.contains(name))
        return {str(QStringLiteral("unknown geo data %1").arg(name))};
    // Nothing is downloaded here; a file that is present counts as current.
    if (!QFileInfo::exists(QDir(m_homeDir).filePath(name)))
        return {str(QStringLiteral("geo data %1 is missing and cannot be downloaded").arg(name))};
    return {""};
}

StandinCore::Reply StandinCore::startListener()
{
    json port = m_patch.value("mixed-port", m_config.value("mixed-port", json(7890)));
    const int number = port.is_number_integer() ? port.get<int>() : 7890;
    const QString error = m_mixedPort.start(static_cast<quint16>(std::clamp(number, 0, 65535)));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        if (m_logging)
            sendEvent("log", makeObject({{"LogLevel", "error"}, {"Payload", str(QStringLiteral("Start Mixed(http+socks) server error: ") + error)}}));
        return {false};
    }
    m_trafficTimer.start();
    return {true};
}

StandinCore::Reply StandinCore::deleteFile(const json &data)
{
    if (!m_initialized)
        return {"core is not initialized"};
    const QFileInfo info(textArg(data));
    if (textArg(data).isEmpty() || info.fileName().isEmpty() || info.fileName() == QLatin1String(".")
        || info.fileName() == QLatin1String(".."))
        return {"refusing to delete this path"};
    // The file's folder, with links resolved, must lie inside the home folder.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return {""};
    if (parent != m_homeDir && !parent.startsWith(m_homeDir + QLatin1Char('/')))
        return {str(QStringLiteral("%1 is outside the home folder").arg(info.filePath()))};
    const QString path = QDir(parent).filePath(info.fileName());
    const QFileInfo target(path);
    if (!target.exists() && !target.isSymLink())
        return {""};
    bool ok = false;
    if (target.isDir() && !target.isSymLink())
        ok = QDir(path).removeRecursively();
    else
        ok = QFile::remove(path);
    return {ok ? std::string() : str(QStringLiteral("cannot delete %1").arg(path))};
}

void StandinCore::sampleTraffic()
{
    const qint64 up = m_mixedPort.totalUp();
    const qint64 down = m_mixedPort.totalDown();
    m_rateUp = static_cast<double>(std::max<qint64>(0, up - m_lastUp));
    m_rateDown = static_cast<double>(std::max<qint64>(0, down - m_lastDown));
    m_lastUp = up;
    m_lastDown = down;
}

} // namespace quorvel::standin

#include "moc_standin_core.cpp"
