// The part of the core's configuration that the user edits in the client, laid
// over the profile's own configuration when the final configuration is built.
// JSON keys are the core's kebab-case keys, so one form serves the stored
// settings and the configuration the core reads.
#pragma once

#include "models/value_support.h"

namespace quorvel::models {

// TUN device settings as stored; the core gets TunExt::getRealTun of them.
struct Tun {
    bool enable = false;
    QString device = QStringLiteral("Quorvel");
    bool autoRoute = false;
    TunStack stack = TunStack::mixed;
    QStringList dnsHijack{QStringLiteral("any:53")};
    QStringList routeAddress;

    static constexpr std::array<std::string_view, 6> kFieldNames{"enable", "device", "autoRoute", "stack",
                                                                 "dnsHijack", "routeAddress"};
    static constexpr std::array<std::string_view, 6> kJsonKeys{"enable", "device", "auto-route", "stack",
                                                               "dns-hijack", "route-address"};
    [[nodiscard]] auto fields() const { return std::tie(enable, device, autoRoute, stack, dnsHijack, routeAddress); }
    QUORVEL_VALUE_RECORD(Tun)
    [[nodiscard]] QString toString() const { return recordText("Tun", kFieldNames, fields()); }

    // Strict reader: any fault throws ReadError.
    [[nodiscard]] static Tun fromJson(const Json &object);
    // Null gives the default; any fault inside gives the whole default.
    [[nodiscard]] static Tun safeFormJson(const Json &value) noexcept;
};
void to_json(Json &j, const Tun &value);

namespace TunExt {
// What the core is sent: automatic routing on and no route addresses, the
// other fields as stored. The route mode does not change the result.
[[nodiscard]] Tun getRealTun(const Tun &tun, RouteMode routeMode);
} // namespace TunExt

// When the fallback resolvers are consulted.
struct FallbackFilter {
    bool geoip = true;
    QString geoipCode = QStringLiteral("CN");
    QStringList geosite;
    QStringList ipcidr{QStringLiteral("240.0.0.0/4")};
    QStringList domain{QStringLiteral("+.google.com"), QStringLiteral("+.facebook.com"),
                       QStringLiteral("+.youtube.com")};

    static constexpr std::array<std::string_view, 5> kFieldNames{"geoip", "geoipCode", "geosite", "ipcidr", "domain"};
    static constexpr std::array<std::string_view, 5> kJsonKeys{"geoip", "geoip-code", "geosite", "ipcidr", "domain"};
    [[nodiscard]] auto fields() const { return std::tie(geoip, geoipCode, geosite, ipcidr, domain); }
    QUORVEL_VALUE_RECORD(FallbackFilter)
    [[nodiscard]] QString toString() const { return recordText("FallbackFilter", kFieldNames, fields()); }

    [[nodiscard]] static FallbackFilter fromJson(const Json &object);
};
void to_json(Json &j, const FallbackFilter &value);

// Default resolvers, shared by several defaults below.
// (Functions, not globals: records may be built during static initialisation.)
inline QString defaultPrimaryResolver()
{
    return QStringLiteral("https://doh.pub/dns-query");
}
inline QString defaultSecondaryResolver()
{
    return QStringLiteral("https://dns.alidns.com/dns-query");
}

// The core's DNS server settings.
struct Dns {
    bool enable = true;
    QString listen = QStringLiteral("0.0.0.0:1053");
    bool preferH3 = false;
    bool useHosts = true;
    bool useSystemHosts = true;
    bool respectRules = false;
    bool ipv6 = false;
    QStringList defaultNameserver{QStringLiteral("223.5.5.5")};
    DnsMode enhancedMode = DnsMode::fakeIp;
    QString fakeIpRange = QStringLiteral("198.18.0.1/16");
    QStringList fakeIpFilter{QStringLiteral("*.lan"), QStringLiteral("localhost.ptlogin2.qq.com")};
    StringMap nameserverPolicy{
        {QStringLiteral("www.baidu.com"), QStringLiteral("114.114.114.114")},
        {QStringLiteral("+.internal.corp.example"), QStringLiteral("10.0.0.1")},
        {QStringLiteral("geosite:cn"), defaultPrimaryResolver()},
    };
    QStringList nameserver{defaultPrimaryResolver(), defaultSecondaryResolver()};
    QStringList fallback{QStringLiteral("tls://8.8.4.4"), QStringLiteral("tls://1.1.1.1")};
    QStringList proxyServerNameserver{defaultPrimaryResolver()};
    FallbackFilter fallbackFilter;

    static constexpr std::array<std::string_view, 16> kFieldNames{
        "enable", "listen", "preferH3", "useHosts", "useSystemHosts", "respectRules", "ipv6", "defaultNameserver",
        "enhancedMode", "fakeIpRange", "fakeIpFilter", "nameserverPolicy", "nameserver", "fallback",
        "proxyServerNameserver", "fallbackFilter"};
    static constexpr std::array<std::string_view, 16> kJsonKeys{
        "enable", "listen", "prefer-h3", "use-hosts", "use-system-hosts", "respect-rules", "ipv6",
        "default-nameserver", "enhanced-mode", "fake-ip-range", "fake-ip-filter", "nameserver-policy",
        "nameserver", "fallback", "proxy-server-nameserver", "fallback-filter"};
    [[nodiscard]] auto fields() const
    {
        return std::tie(enable, listen, preferH3, useHosts, useSystemHosts, respectRules, ipv6, defaultNameserver,
                        enhancedMode, fakeIpRange, fakeIpFilter, nameserverPolicy, nameserver, fallback,
                        proxyServerNameserver, fallbackFilter);
    }
    QUORVEL_VALUE_RECORD(Dns)
    [[nodiscard]] QString toString() const { return recordText("Dns", kFieldNames, fields()); }

    // The nested copy: this record with another fallback filter.
    [[nodiscard]] Dns withFallbackFilter(FallbackFilter filter) const
    {
        Dns copy = *this;
        copy.fallbackFilter = std::move(filter);
        return copy;
    }

    [[nodiscard]] static Dns fromJson(const Json &object);
    // Null gives the default; any fault inside (fallback filter included)
    // gives the whole default.
    [[nodiscard]] static Dns safeDnsFromJson(const Json &value) noexcept;
};
void to_json(Json &j, const Dns &value);

// Download addresses of the four geo-data files.
struct GeoXUrl {
    QString mmdb = QStringLiteral("https://github.com/MetaCubeX/meta-rules-dat/releases/download/latest/geoip.metadb");
    QString asn = QStringLiteral("https://github.com/MetaCubeX/meta-rules-dat/releases/download/latest/GeoLite2-ASN.mmdb");
    QString geoip = QStringLiteral("https://github.com/MetaCubeX/meta-rules-dat/releases/download/latest/geoip.dat");
    QString geosite = QStringLiteral("https://github.com/MetaCubeX/meta-rules-dat/releases/download/latest/geosite.dat");

    static constexpr std::array<std::string_view, 4> kFieldNames{"mmdb", "asn", "geoip", "geosite"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const { return std::tie(mmdb, asn, geoip, geosite); }
    QUORVEL_VALUE_RECORD(GeoXUrl)
    [[nodiscard]] QString toString() const { return recordText("GeoXUrl", kFieldNames, fields()); }

    // Each key a text; a missing or null key takes its default address.
    [[nodiscard]] static GeoXUrl fromJson(const Json &object);
    [[nodiscard]] static GeoXUrl safeFormJson(const Json &value) noexcept;
};
void to_json(Json &j, const GeoXUrl &value);

// The user's core settings.
struct PatchClashConfig {
    qint64 mixedPort = 7890;
    qint64 socksPort = 0;
    qint64 port = 0;
    qint64 redirPort = 0;
    qint64 tproxyPort = 0;
    Mode mode = Mode::rule;
    bool allowLan = false;
    LogLevel logLevel = LogLevel::error;
    bool ipv6 = false;
    FindProcessMode findProcessMode = FindProcessMode::always;
    qint64 keepAliveInterval = 30;
    bool unifiedDelay = true;
    bool tcpConcurrent = true;
    Tun tun;
    Dns dns;
    GeoXUrl geoXUrl;
    GeodataLoader geodataLoader = GeodataLoader::memconservative;
    std::optional<QString> globalUa;
    ExternalControllerStatus externalController = ExternalControllerStatus::close;
    // The external controller's secret, shown to the user; the core is given it
    // while the controller is open and never listens without one.
    QString secret;
    StringMap hosts;

    static constexpr std::array<std::string_view, 21> kFieldNames{
        "mixedPort", "socksPort", "port", "redirPort", "tproxyPort", "mode", "allowLan", "logLevel", "ipv6",
        "findProcessMode", "keepAliveInterval", "unifiedDelay", "tcpConcurrent", "tun", "dns", "geoXUrl",
        "geodataLoader", "globalUa", "externalController", "secret", "hosts"};
    static constexpr std::array<std::string_view, 21> kJsonKeys{
        "mixed-port", "socks-port", "port", "redir-port", "tproxy-port", "mode", "allow-lan", "log-level", "ipv6",
        "find-process-mode", "keep-alive-interval", "unified-delay", "tcp-concurrent", "tun", "dns", "geox-url",
        "geodata-loader", "global-ua", "external-controller", "secret", "hosts"};
    [[nodiscard]] auto fields() const
    {
        return std::tie(mixedPort, socksPort, port, redirPort, tproxyPort, mode, allowLan, logLevel, ipv6,
                        findProcessMode, keepAliveInterval, unifiedDelay, tcpConcurrent, tun, dns, geoXUrl,
                        geodataLoader, globalUa, externalController, secret, hosts);
    }
    QUORVEL_VALUE_RECORD(PatchClashConfig)
    // Logs see only whether the secret is set.
    [[nodiscard]] QString toString() const;

    // Strict at the top level, tolerant inside "tun", "dns" and "geox-url".
    [[nodiscard]] static PatchClashConfig fromJson(const Json &object);
};
void to_json(Json &j, const PatchClashConfig &value);

} // namespace quorvel::models
