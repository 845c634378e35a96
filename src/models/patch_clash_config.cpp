#include "models/patch_clash_config.h"

namespace quorvel::models {

using namespace json;

// ---- Tun ----

Tun Tun::fromJson(const Json &object)
{
    toObject(object, "tun");
    const Tun d;
    Tun t;
    t.enable = readBool(object, "enable", d.enable);
    t.device = readString(object, "device", d.device);
    t.autoRoute = readBool(object, "auto-route", d.autoRoute);
    t.stack = readEnum(object, "stack", d.stack);
    t.dnsHijack = readStringList(object, "dns-hijack", d.dnsHijack);
    t.routeAddress = readStringList(object, "route-address", d.routeAddress);
    return t;
}

Tun Tun::safeFormJson(const Json &value) noexcept
{
    return readOrDefault<Tun>(value);
}

void to_json(Json &j, const Tun &value)
{
    j = recordJson(Tun::kJsonKeys, value.fields());
}

Tun TunExt::getRealTun(const Tun &tun, RouteMode /*routeMode*/)
{
    Tun real = tun;
    real.autoRoute = true;
    real.routeAddress = {};
    return real;
}

// ---- FallbackFilter ----

FallbackFilter FallbackFilter::fromJson(const Json &object)
{
    toObject(object, "fallback-filter");
    const FallbackFilter d;
    FallbackFilter f;
    f.geoip = readBool(object, "geoip", d.geoip);
    f.geoipCode = readString(object, "geoip-code", d.geoipCode);
    f.geosite = readStringList(object, "geosite", d.geosite);
    f.ipcidr = readStringList(object, "ipcidr", d.ipcidr);
    f.domain = readStringList(object, "domain", d.domain);
    return f;
}

void to_json(Json &j, const FallbackFilter &value)
{
    j = recordJson(FallbackFilter::kJsonKeys, value.fields());
}

// ---- Dns ----

Dns Dns::fromJson(const Json &object)
{
    toObject(object, "dns");
    const Dns d;
    Dns n;
    n.enable = readBool(object, "enable", d.enable);
    n.listen = readString(object, "listen", d.listen);
    n.preferH3 = readBool(object, "prefer-h3", d.preferH3);
    n.useHosts = readBool(object, "use-hosts", d.useHosts);
    n.useSystemHosts = readBool(object, "use-system-hosts", d.useSystemHosts);
    n.respectRules = readBool(object, "respect-rules", d.respectRules);
    n.ipv6 = readBool(object, "ipv6", d.ipv6);
    n.defaultNameserver = readStringList(object, "default-nameserver", d.defaultNameserver);
    n.enhancedMode = readEnum(object, "enhanced-mode", d.enhancedMode);
    n.fakeIpRange = readString(object, "fake-ip-range", d.fakeIpRange);
    n.fakeIpFilter = readStringList(object, "fake-ip-filter", d.fakeIpFilter);
    n.nameserverPolicy = readStringMap(object, "nameserver-policy", d.nameserverPolicy);
    n.nameserver = readStringList(object, "nameserver", d.nameserver);
    n.fallback = readStringList(object, "fallback", d.fallback);
    n.proxyServerNameserver = readStringList(object, "proxy-server-nameserver", d.proxyServerNameserver);
    const Json *filter = field(object, "fallback-filter");
    n.fallbackFilter = filter ? FallbackFilter::fromJson(*filter) : d.fallbackFilter;
    return n;
}

Dns Dns::safeDnsFromJson(const Json &value) noexcept
{
    return readOrDefault<Dns>(value);
}

void to_json(Json &j, const Dns &value)
{
    j = recordJson(Dns::kJsonKeys, value.fields());
}

// ---- GeoXUrl ----

GeoXUrl GeoXUrl::fromJson(const Json &object)
{
    toObject(object, "geox-url");
    const GeoXUrl d;
    GeoXUrl g;
    g.mmdb = readString(object, "mmdb", d.mmdb);
    g.asn = readString(object, "asn", d.asn);
    g.geoip = readString(object, "geoip", d.geoip);
    g.geosite = readString(object, "geosite", d.geosite);
    return g;
}

GeoXUrl GeoXUrl::safeFormJson(const Json &value) noexcept
{
    return readOrDefault<GeoXUrl>(value);
}

void to_json(Json &j, const GeoXUrl &value)
{
    j = recordJson(GeoXUrl::kJsonKeys, value.fields());
}

// ---- PatchClashConfig ----

PatchClashConfig PatchClashConfig::fromJson(const Json &object)
{
    toObject(object, "patchClashConfig");
    const PatchClashConfig d;
    PatchClashConfig c;
    c.mixedPort = readInt(object, "mixed-port", d.mixedPort);
    c.socksPort = readInt(object, "socks-port", d.socksPort);
    c.port = readInt(object, "port", d.port);
    c.redirPort = readInt(object, "redir-port", d.redirPort);
    c.tproxyPort = readInt(object, "tproxy-port", d.tproxyPort);
    c.mode = readEnum(object, "mode", d.mode);
    c.allowLan = readBool(object, "allow-lan", d.allowLan);
    c.logLevel = readEnum(object, "log-level", d.logLevel);
    c.ipv6 = readBool(object, "ipv6", d.ipv6);
    // Any value that is not one of the two names reads as "always".
    if (const Json *v = field(object, "find-process-mode")) {
        c.findProcessMode = v->is_string()
            ? enumFromJson<FindProcessMode>(v->get_ref<const std::string &>()).value_or(FindProcessMode::always)
            : FindProcessMode::always;
    }
    c.keepAliveInterval = readInt(object, "keep-alive-interval", d.keepAliveInterval);
    c.unifiedDelay = readBool(object, "unified-delay", d.unifiedDelay);
    c.tcpConcurrent = readBool(object, "tcp-concurrent", d.tcpConcurrent);
    if (const Json *v = field(object, "tun"))
        c.tun = Tun::safeFormJson(toObject(*v, "tun"));
    if (const Json *v = field(object, "dns"))
        c.dns = Dns::safeDnsFromJson(toObject(*v, "dns"));
    if (const Json *v = field(object, "geox-url"))
        c.geoXUrl = GeoXUrl::safeFormJson(toObject(*v, "geox-url"));
    c.geodataLoader = readEnum(object, "geodata-loader", d.geodataLoader);
    c.globalUa = readOptString(object, "global-ua");
    c.externalController = readEnum(object, "external-controller", d.externalController);
    c.secret = readString(object, "secret", d.secret);
    c.hosts = readStringMap(object, "hosts", d.hosts);
    return c;
}

QString PatchClashConfig::toString() const
{
    PatchClashConfig shown = *this;
    shown.secret = redactSecret(secret);
    return recordText("PatchClashConfig", kFieldNames, shown.fields());
}

void to_json(Json &j, const PatchClashConfig &value)
{
    j = recordJson(PatchClashConfig::kJsonKeys, value.fields());
}

} // namespace quorvel::models
