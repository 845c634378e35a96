// The part of the core's configuration that the user edits in the client, laid
// over the profile's own configuration when the final configuration is built.
// JSON keys are the core's kebab-case keys, so one form serves the stored
// settings and the configuration the core reads.
#pragma once

#include "models/record_fields.h"

namespace quorvel::models {

// TUN device settings as stored; the core gets TunExt::getRealTun of them.
struct Tun {
    bool enable = false;
    QString device = QStringLiteral("Quorvel");
    bool autoRoute = false;
    TunStack stack = TunStack::mixed;
    QStringList dnsHijack{QStringLiteral("any:53")};
    QStringList routeAddress;

    static constexpr std::string_view kJsonName = "tun";
    static constexpr auto kFields = std::tuple{
        field("enable", &Tun::enable),
        field("device", &Tun::device),
        field("autoRoute", "auto-route", &Tun::autoRoute),
        field("stack", &Tun::stack),
        field("dnsHijack", "dns-hijack", &Tun::dnsHijack),
        field("routeAddress", "route-address", &Tun::routeAddress),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Tun)
    [[nodiscard]] QString toString() const;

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

    static constexpr std::string_view kJsonName = "fallback-filter";
    static constexpr auto kFields = std::tuple{
        field("geoip", &FallbackFilter::geoip),
        field("geoipCode", "geoip-code", &FallbackFilter::geoipCode),
        field("geosite", &FallbackFilter::geosite),
        field("ipcidr", &FallbackFilter::ipcidr),
        field("domain", &FallbackFilter::domain),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(FallbackFilter)
    [[nodiscard]] QString toString() const;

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

    static constexpr std::string_view kJsonName = "dns";
    static constexpr auto kFields = std::tuple{
        field("enable", &Dns::enable),
        field("listen", &Dns::listen),
        field("preferH3", "prefer-h3", &Dns::preferH3),
        field("useHosts", "use-hosts", &Dns::useHosts),
        field("useSystemHosts", "use-system-hosts", &Dns::useSystemHosts),
        field("respectRules", "respect-rules", &Dns::respectRules),
        field("ipv6", &Dns::ipv6),
        field("defaultNameserver", "default-nameserver", &Dns::defaultNameserver),
        field("enhancedMode", "enhanced-mode", &Dns::enhancedMode),
        field("fakeIpRange", "fake-ip-range", &Dns::fakeIpRange),
        field("fakeIpFilter", "fake-ip-filter", &Dns::fakeIpFilter),
        field("nameserverPolicy", "nameserver-policy", &Dns::nameserverPolicy),
        field("nameserver", &Dns::nameserver),
        field("fallback", &Dns::fallback),
        field("proxyServerNameserver", "proxy-server-nameserver", &Dns::proxyServerNameserver),
        field("fallbackFilter", "fallback-filter", &Dns::fallbackFilter),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Dns)
    [[nodiscard]] QString toString() const;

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

    static constexpr std::string_view kJsonName = "geox-url";
    static constexpr auto kFields = std::tuple{
        field("mmdb", &GeoXUrl::mmdb),
        field("asn", &GeoXUrl::asn),
        field("geoip", &GeoXUrl::geoip),
        field("geosite", &GeoXUrl::geosite),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(GeoXUrl)
    [[nodiscard]] QString toString() const;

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

    // Any value that is not one of the two names reads as "always".
    static FindProcessMode readFindProcessMode(const Json &object, std::string_view key,
                                               const FindProcessMode &fallback);

    static constexpr std::string_view kJsonName = "patchClashConfig";
    static constexpr auto kFields = std::tuple{
        field("mixedPort", "mixed-port", &PatchClashConfig::mixedPort),
        field("socksPort", "socks-port", &PatchClashConfig::socksPort),
        field("port", &PatchClashConfig::port),
        field("redirPort", "redir-port", &PatchClashConfig::redirPort),
        field("tproxyPort", "tproxy-port", &PatchClashConfig::tproxyPort),
        field("mode", &PatchClashConfig::mode),
        field("allowLan", "allow-lan", &PatchClashConfig::allowLan),
        field("logLevel", "log-level", &PatchClashConfig::logLevel),
        field("ipv6", &PatchClashConfig::ipv6),
        field("findProcessMode", "find-process-mode", &PatchClashConfig::findProcessMode).readWith(readFindProcessMode),
        field("keepAliveInterval", "keep-alive-interval", &PatchClashConfig::keepAliveInterval),
        field("unifiedDelay", "unified-delay", &PatchClashConfig::unifiedDelay),
        field("tcpConcurrent", "tcp-concurrent", &PatchClashConfig::tcpConcurrent),
        field("tun", &PatchClashConfig::tun).readWith(readTolerantPart<Tun>),
        field("dns", &PatchClashConfig::dns).readWith(readTolerantPart<Dns>),
        field("geoXUrl", "geox-url", &PatchClashConfig::geoXUrl).readWith(readTolerantPart<GeoXUrl>),
        field("geodataLoader", "geodata-loader", &PatchClashConfig::geodataLoader),
        field("globalUa", "global-ua", &PatchClashConfig::globalUa),
        field("externalController", "external-controller", &PatchClashConfig::externalController),
        field("secret", &PatchClashConfig::secret),
        field("hosts", &PatchClashConfig::hosts),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(PatchClashConfig)
    // Logs see only whether the secret is set.
    [[nodiscard]] QString toString() const;

    // Strict at the top level, tolerant inside "tun", "dns" and "geox-url".
    [[nodiscard]] static PatchClashConfig fromJson(const Json &object);
};
void to_json(Json &j, const PatchClashConfig &value);

} // namespace quorvel::models
