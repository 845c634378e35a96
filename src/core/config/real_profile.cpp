#include "core/config/real_profile.h"

#include "common/worker_task.h"
#include "core/config/md5.h"
#include "core/yaml/yaml_writer.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel::core {

namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

Json textList(const QStringList& list)
{
    Json out = Json::array();
    for (const auto& item : list) {
        out.push_back(utf8(item));
    }
    return out;
}

template <typename E>
std::string nameOf(E value)
{
    return std::string(models::enumName(value));
}

[[noreturn]] void typeError(const std::string& what)
{
    throw ConfigBuildError("Type error in the configuration: " + what);
}

// The map under `key`, made an empty map when missing or null.
Json& mapEntry(Json& parent, const char* key)
{
    Json& entry = parent[key];
    if (entry.is_null()) {
        entry = Json::object();
    } else if (!entry.is_object()) {
        typeError(std::string("\"") + key + "\" is not a map");
    }
    return entry;
}

// An address text split at runs of commas, blanks and semicolons: the parts
// as a list when there are two or more, otherwise the text as it stands.
Json splitAddresses(const QString& value)
{
    Json parts = Json::array();
    const std::string text = utf8(value);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t begin = text.find_first_not_of(", ;", start);
        if (begin == std::string::npos) {
            break;
        }
        const std::size_t end = text.find_first_of(", ;", begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        start = end == std::string::npos ? text.size() : end;
    }
    if (parts.size() >= 2) {
        return parts;
    }
    return text;
}

std::string itemText(const Json& item)
{
    if (item.is_string()) {
        return item.get<std::string>();
    }
    return item.dump();
}

// The port of a controller address ("host:port", "[v6]:port", ":port"), when it
// has a valid one.
std::optional<int> controllerPort(const Json& value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string text = value.get<std::string>();
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 >= text.size() || text.size() - colon - 1 > 5) {
        return std::nullopt;
    }
    int port = 0;
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        port = port * 10 + (text[i] - '0');
    }
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

// More than the build adds at the top level (the forced keys, the controller's
// secret, tun, dns, hosts, geo data, profile, rules, groups): a few to spare.
constexpr std::size_t kAddedTopLevelKeys = 48;

void applyTopLevel(Json& config, const MakeRealProfileState& state)
{
    const models::PatchClashConfig& p = state.realPatchConfig;
    config["external-controller"] = std::string(models::enumJson(p.externalController));
    // The socket and pipe forms of the controller take no secret at all, so a
    // profile never opens them.
    config.erase("external-controller-unix");
    config.erase("external-controller-pipe");
    // The controller only ever listens on loopback: a profile chooses the port of
    // its TLS controller, never the address, and one without a valid port opens
    // none. Cross-origin settings would let web pages the user opens call it.
    config.erase("external-controller-cors");
    if (const auto tlsAddress = config.find("external-controller-tls");
        tlsAddress != config.end() && !tlsAddress->is_null()
        && !(tlsAddress->is_string() && tlsAddress->get<std::string>().empty())) {
        if (const auto port = controllerPort(*tlsAddress)) {
            *tlsAddress = "127.0.0.1:" + std::to_string(*port);
        } else {
            config.erase(tlsAddress);
        }
    }
    const auto tls = config.find("external-controller-tls");
    const bool tlsOpen = tls != config.end() && !tls->is_null() && !(tls->is_string() && tls->get<std::string>().empty());
    if (p.externalController == models::ExternalControllerStatus::open || tlsOpen) {
        // An open controller lets anyone who reaches it drive the core: ours
        // only ever listens on loopback, and every one only with our secret.
        if (p.secret.trimmed().isEmpty()) {
            throw ConfigBuildError("The external controller is open but has no secret");
        }
        config["secret"] = utf8(p.secret);
    }
    config["external-ui"] = "";
    config["interface-name"] = "";
    config["external-ui-url"] = "";
    config["tcp-concurrent"] = p.tcpConcurrent;
    config["unified-delay"] = p.unifiedDelay;
    config["ipv6"] = p.ipv6;
    config["log-level"] = nameOf(p.logLevel);
    config["port"] = p.port;
    config["socks-port"] = p.socksPort;
    config["keep-alive-interval"] = p.keepAliveInterval;
    config["mixed-port"] = p.mixedPort;
    config["redir-port"] = p.redirPort;
    config["tproxy-port"] = p.tproxyPort;
    config["find-process-mode"] = nameOf(p.findProcessMode);
    config["allow-lan"] = p.allowLan;
    config["mode"] = nameOf(p.mode);
}

void applyTun(Json& config, const models::Tun& tun)
{
    Json& map = mapEntry(config, "tun");
    map["enable"] = tun.enable;
    map["device"] = utf8(tun.device);
    map["dns-hijack"] = textList(tun.dnsHijack);
    map["stack"] = nameOf(tun.stack);
    map["route-address"] = textList(tun.routeAddress);
    map["auto-route"] = tun.autoRoute;
}

void applySnifferPorts(Json& config)
{
    const auto sniffer = config.find("sniffer");
    if (sniffer == config.end() || !sniffer->is_object()) {
        return;
    }
    const auto sniff = sniffer->find("sniff");
    if (sniff == sniffer->end()) {
        return;
    }
    if (!sniff->is_object()) {
        typeError("\"sniffer.sniff\" is not a map");
    }
    for (auto& [protocol, settings] : sniff->items()) {
        if (!settings.is_object()) {
            continue;
        }
        const auto ports = settings.find("ports");
        if (ports == settings.end() || !ports->is_array()) {
            continue;
        }
        Json texts = Json::array();
        for (const auto& port : *ports) {
            texts.push_back(itemText(port));
        }
        *ports = std::move(texts);
    }
}

QString joinPath(const QString& root, std::initializer_list<QString> parts)
{
    const QChar separator = QDir::separator();
    QString path = root;
    for (const auto& part : parts) {
        if (!path.isEmpty() && !path.endsWith(separator) && !path.endsWith(u'/')) {
            path += separator;
        }
        path += part;
    }
    return path;
}

bool leavesFolder(const QString& path)
{
    if (path.startsWith(u'/') || path.startsWith(u'\\') || QDir::isAbsolutePath(path)
        || (path.size() >= 2 && path.at(1) == u':')) {
        return true;
    }
    const QStringList parts = QString(path).replace(u'\\', u'/').split(u'/');
    return std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part == QLatin1String(".."); });
}

// A downloaded profile is someone else's text: its `file` providers may only
// read what lies in the profile's own providers folder, never an arbitrary
// file of the user's. A relative path is placed in that folder.
void confineFileProvider(Json& provider, const std::string& name, const MakeRealProfileState& state,
                         const QString& kind)
{
    const auto path = provider.find("path");
    if (path == provider.end() || !path->is_string()) {
        throw ConfigBuildError("The file provider \"" + name + "\" has no path");
    }
    const QString text = QString::fromStdString(path->get<std::string>()).trimmed();
    if (text.isEmpty() || leavesFolder(text)) {
        throw ConfigBuildError("The file provider \"" + name + "\" points outside the profile's folder: "
                               + path->get<std::string>());
    }
    QString relative = text;
    relative.replace(u'\\', u'/');
    while (relative.startsWith(QLatin1String("./"))) {
        relative.remove(0, 2);
    }
    provider["path"] = utf8(joinPath(state.profilesPath, {QStringLiteral("providers"), QString::number(state.profileId),
                                                          kind, relative}));
}

void applyProviderPaths(Json& config, const MakeRealProfileState& state, const char* key, const QString& kind)
{
    const auto providers = config.find(key);
    if (providers == config.end() || providers->is_null()) {
        return;
    }
    if (!providers->is_object()) {
        typeError(std::string("\"") + key + "\" is not a map");
    }
    const QString profile = QString::number(state.profileId);
    for (auto& [name, provider] : providers->items()) {
        if (!provider.is_object()) {
            continue;
        }
        const auto type = provider.find("type");
        if (state.remoteProfile && type != provider.end() && *type == "file") {
            confineFileProvider(provider, name, state, kind);
            continue;
        }
        const auto url = provider.find("url");
        if (type == provider.end() || *type != "http" || url == provider.end() || url->is_null()) {
            continue;
        }
        const QString digest = QString::fromStdString(toMd5(itemText(*url)));
        provider["path"] = utf8(joinPath(state.profilesPath, {QStringLiteral("providers"), profile, kind, digest}));
    }
}

void applyHosts(Json& config, const models::StringMap& hosts)
{
    Json& map = mapEntry(config, "hosts");
    for (const auto& [name, value] : hosts) {
        map[utf8(name)] = splitAddresses(value);
    }
}

void applyDns(Json& config, const MakeRealProfileState& state)
{
    Json& dns = mapEntry(config, "dns");
    const auto enableEntry = dns.find("enable");
    const bool enabled = enableEntry != dns.end() && enableEntry->is_boolean() && enableEntry->get<bool>();
    if (state.overrideDns || !enabled) {
        models::Dns settings = state.realPatchConfig.dns;
        if (!enabled) {
            settings.nameserver.append(QStringLiteral("system://"));
        }
        dns = settings;
        Json policy = Json::object();
        for (const auto& [name, value] : settings.nameserverPolicy) {
            policy[utf8(name)] = splitAddresses(value);
        }
        dns["nameserver-policy"] = std::move(policy);
    }
    if (state.appendSystemDns) {
        Json servers = Json::array();
        if (const auto it = dns.find("nameserver"); it != dns.end() && !it->is_null()) {
            if (!it->is_array()) {
                typeError("\"dns.nameserver\" is not a list");
            }
            servers = *it;
        }
        bool present = false;
        for (const auto& server : servers) {
            present = present || server == "system://";
        }
        if (!present) {
            servers.push_back("system://");
        }
        dns["nameserver"] = std::move(servers);
    }
}

bool targetsMatch(const models::Rule& rule)
{
    return rule.ruleTarget && rule.ruleTarget->toUpper() == QStringLiteral("MATCH");
}

Json buildRules(Json& config, const MakeRealProfileState& state)
{
    Json lines = Json::array();
    if (!state.rules.isEmpty()) {
        for (const auto& rule : state.rules) {
            lines.push_back(utf8(models::RuleExt::rawValue(rule)));
        }
        return lines;
    }

    Json base = Json::array();
    if (const auto it = config.find("rules"); it != config.end() && !it->is_null()) {
        if (!it->is_array()) {
            typeError("\"rules\" is not a list");
        }
        base = std::move(*it);
        for (const auto& line : base) {
            if (!line.is_string()) {
                typeError("a rule is not a text");
            }
        }
    }
    if (state.addedRules.isEmpty()) {
        return base;
    }

    std::optional<QString> matchTarget;
    const bool wantsMatch = std::any_of(state.addedRules.begin(), state.addedRules.end(), targetsMatch);
    if (wantsMatch) {
        for (auto line = base.rbegin(); line != base.rend(); ++line) {
            // A fixed id: the lookup only reads the type and target, and must
            // not draw ids from the generator.
            models::Rule rule;
            try {
                rule = models::Rule::parse(QString::fromStdString(line->get<std::string>()), 0);
            } catch (const models::ReadError&) {
                continue;  // a line that cannot be read has no target to offer
            }
            if (rule.ruleAction == models::RuleAction::MATCH && rule.ruleTarget && !rule.ruleTarget->isEmpty()) {
                matchTarget = rule.ruleTarget;
                break;
            }
        }
    }
    lines.get_ref<Json::array_t&>().reserve(static_cast<std::size_t>(state.addedRules.size()) + base.size());
    for (const auto& rule : state.addedRules) {
        if (matchTarget && targetsMatch(rule)) {
            models::Rule resolved = rule;
            resolved.ruleTarget = matchTarget;
            lines.push_back(utf8(models::RuleExt::rawValue(resolved)));
        } else {
            lines.push_back(utf8(models::RuleExt::rawValue(rule)));
        }
    }
    for (auto& line : base) {
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

RealProfile makeRealProfile(const MakeRealProfileState& state)
{
    MakeRealProfileState copy = state;
    return makeRealProfile(std::move(copy));
}

RealProfile makeRealProfile(MakeRealProfileState&& state)
{
    if (!state.rawConfig.is_object()) {
        typeError("the profile's configuration is not a map");
    }
    // The raw configuration is taken, not copied: it holds every proxy, group and
    // rule. An object's entries are pairs with a const key, which a vector that
    // grows (or is reserved) copies instead of moving, each with its whole
    // subtree. So the new top level is built once, with room for the keys the
    // build adds, and each value is moved into it: only the keys are copied.
    Json config = Json::object();
    {
        auto& from = static_cast<Json::object_t::Container&>(state.rawConfig.get_ref<Json::object_t&>());
        auto& top = static_cast<Json::object_t::Container&>(config.get_ref<Json::object_t&>());
        top.reserve(from.size() + kAddedTopLevelKeys);
        for (auto& entry : from) {
            top.emplace_back(entry.first, std::move(entry.second));
        }
        state.rawConfig = Json::object();
    }
    const models::PatchClashConfig& p = state.realPatchConfig;

    applyTopLevel(config, state);
    applyTun(config, p.tun);
    config["geodata-loader"] = nameOf(p.geodataLoader);
    applySnifferPorts(config);
    (void)mapEntry(config, "profile");
    applyProviderPaths(config, state, "proxy-providers", QStringLiteral("proxies"));
    applyProviderPaths(config, state, "rule-providers", QStringLiteral("rules"));
    config["profile"]["store-selected"] = false;
    config["geox-url"] = Json{{"mmdb", utf8(p.geoXUrl.mmdb)},
                              {"asn", utf8(p.geoXUrl.asn)},
                              {"geoip", utf8(p.geoXUrl.geoip)},
                              {"geosite", utf8(p.geoXUrl.geosite)}};
    config["global-ua"] = utf8(state.defaultUA);
    applyHosts(config, p.hosts);
    applyDns(config, state);

    Json rules = buildRules(config, state);
    if (!state.proxyGroups.isEmpty()) {
        Json groups = Json::array();
        for (const auto& group : std::as_const(state.proxyGroups)) {
            groups.push_back(group);
        }
        config["proxy-groups"] = std::move(groups);
    }
    config["rules"] = std::move(rules);

    RealProfile out;
    out.yaml = yaml::Yaml::encode(config);
    out.key = toMd5(out.yaml);
    // Freeing every proxy, group and rule costs a fifth of the build: it is left
    // to the record's owner, so that the text is handed over first.
    state.rawConfig = std::move(config);
    return out;
}

QFuture<RealProfile> makeRealProfileTask(MakeRealProfileState state)
{
    // The worker runs its callable once; the record is handed over through a holder
    // because the callable is kept const.
    auto holder = std::make_shared<MakeRealProfileState>(std::move(state));
    return common::runInWorker([holder] { return makeRealProfile(std::move(*holder)); });
}

}  // namespace quorvel::core
