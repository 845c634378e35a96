// The client's persisted application settings and their nested records.
// JSON keys are the field names (camelCase) in declaration order. The readers
// (strict and tolerant, with every default) live in settings_reader.cpp.
#pragma once

#include "models/patch_clash_config.h"

namespace quorvel::models {

// The cards of the dashboard when nothing else is stored, in order.
[[nodiscard]] QList<DashboardWidget> defaultDashboardWidgets();

// How long an override script may run before it is stopped, in whole
// seconds. A stored value outside 1 .. kMaxScriptTimeLimitSeconds reads as the
// default (the upper end keeps the deadline arithmetic far from overflow).
inline constexpr qint64 kDefaultScriptTimeLimitSeconds = 10;
inline constexpr qint64 kMaxScriptTimeLimitSeconds = 3600;

struct AppSettingProps {
    std::optional<QString> locale;
    QList<DashboardWidget> dashboardWidgets = defaultDashboardWidgets();
    bool onlyStatisticsProxy = false;
    bool autoLaunch = false;
    bool silentLaunch = false;
    bool autoRun = false;
    bool openLogs = true;
    bool closeConnections = true;
    QString testUrl = QStringLiteral("https://www.gstatic.com/generate_204");
    bool isAnimateToPage = true;
    bool autoCheckUpdate = true;
    bool showLabel = false;
    bool disclaimerAccepted = false;
    bool crashlyticsTip = false;
    bool crashlytics = false;
    bool minimizeOnExit = true;
    bool hidden = false;
    bool developerMode = false;
    RestoreStrategy restoreStrategy = RestoreStrategy::compatible;
    bool showTrayTitle = true;
    qint64 scriptTimeLimitSeconds = kDefaultScriptTimeLimitSeconds;

    static constexpr std::array<std::string_view, 21> kFieldNames{
        "locale", "dashboardWidgets", "onlyStatisticsProxy", "autoLaunch", "silentLaunch", "autoRun", "openLogs",
        "closeConnections", "testUrl", "isAnimateToPage", "autoCheckUpdate", "showLabel", "disclaimerAccepted",
        "crashlyticsTip", "crashlytics", "minimizeOnExit", "hidden", "developerMode", "restoreStrategy",
        "showTrayTitle", "scriptTimeLimitSeconds"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const
    {
        return std::tie(locale, dashboardWidgets, onlyStatisticsProxy, autoLaunch, silentLaunch, autoRun, openLogs,
                        closeConnections, testUrl, isAnimateToPage, autoCheckUpdate, showLabel, disclaimerAccepted,
                        crashlyticsTip, crashlytics, minimizeOnExit, hidden, developerMode, restoreStrategy,
                        showTrayTitle, scriptTimeLimitSeconds);
    }
    QUORVEL_VALUE_RECORD(AppSettingProps)
    [[nodiscard]] QString toString() const { return recordText("AppSettingProps", kFieldNames, fields()); }

    [[nodiscard]] static AppSettingProps fromJson(const Json &object);
    // Null gives the default; any fault inside gives the whole default, except
    // that an unusable script time limit gives only that field's default.
    [[nodiscard]] static AppSettingProps safeFromJson(const Json &value) noexcept;
};
void to_json(Json &j, const AppSettingProps &value);

struct TextScale {
    bool enable = false;
    double scale = 1.0;

    static constexpr std::array<std::string_view, 2> kFieldNames{"enable", "scale"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const { return std::tie(enable, scale); }
    QUORVEL_VALUE_RECORD(TextScale)
    [[nodiscard]] QString toString() const { return recordText("TextScale", kFieldNames, fields()); }

    [[nodiscard]] static TextScale fromJson(const Json &object);
};
void to_json(Json &j, const TextScale &value);

inline constexpr qint64 kDefaultPrimaryColor = 0xFF2F8AF7;
// A seed colour of older versions that is replaced by the default on reading.
inline constexpr qint64 kLegacyPrimaryColor = 0xFFD8C0C3;
[[nodiscard]] QList<qint64> defaultPrimaryColors();

// A newly made ThemeProps has no primary colour (the system accent); the
// built-in settings use ThemeProps::defaults(), which has the default colour.
struct ThemeProps {
    std::optional<qint64> primaryColor;
    QList<qint64> primaryColors = defaultPrimaryColors();
    ThemeMode themeMode = ThemeMode::system;
    DynamicSchemeVariant schemeVariant = DynamicSchemeVariant::content;
    bool pureBlack = false;
    TextScale textScale;

    static constexpr std::array<std::string_view, 6> kFieldNames{"primaryColor", "primaryColors", "themeMode",
                                                                 "schemeVariant", "pureBlack", "textScale"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const
    {
        return std::tie(primaryColor, primaryColors, themeMode, schemeVariant, pureBlack, textScale);
    }
    QUORVEL_VALUE_RECORD(ThemeProps)
    [[nodiscard]] QString toString() const { return recordText("ThemeProps", kFieldNames, fields()); }

    // The nested copy: this record with another text scale.
    [[nodiscard]] ThemeProps withTextScale(TextScale scale) const
    {
        ThemeProps copy = *this;
        copy.textScale = scale;
        return copy;
    }

    [[nodiscard]] static ThemeProps defaults();
    [[nodiscard]] static ThemeProps fromJson(const Json &object);
    // Null or an unreadable object gives defaults(); a legacy seed colour is
    // replaced by the default colour, which moves to the front of the list.
    [[nodiscard]] static ThemeProps safeFromJson(const Json &value) noexcept;
};
void to_json(Json &j, const ThemeProps &value);

struct WindowProps {
    double width = 0;
    double height = 0;
    std::optional<double> top;
    std::optional<double> left;

    static constexpr std::array<std::string_view, 4> kFieldNames{"width", "height", "top", "left"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const { return std::tie(width, height, top, left); }
    QUORVEL_VALUE_RECORD(WindowProps)
    [[nodiscard]] QString toString() const { return recordText("WindowProps", kFieldNames, fields()); }

    [[nodiscard]] static WindowProps fromJson(const Json &value); // null gives the default
};
void to_json(Json &j, const WindowProps &value);

struct AccessControlProps {
    bool enable = false;
    AccessControlMode mode = AccessControlMode::rejectSelected;
    QStringList acceptList;
    QStringList rejectList;
    AccessSortType sort = AccessSortType::none;
    bool isFilterSystemApp = true;
    bool isFilterNonInternetApp = true;

    static constexpr std::array<std::string_view, 7> kFieldNames{
        "enable", "mode", "acceptList", "rejectList", "sort", "isFilterSystemApp", "isFilterNonInternetApp"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const
    {
        return std::tie(enable, mode, acceptList, rejectList, sort, isFilterSystemApp, isFilterNonInternetApp);
    }
    QUORVEL_VALUE_RECORD(AccessControlProps)
    [[nodiscard]] QString toString() const { return recordText("AccessControlProps", kFieldNames, fields()); }

    [[nodiscard]] static AccessControlProps fromJson(const Json &object);
};
void to_json(Json &j, const AccessControlProps &value);

struct VpnProps {
    bool enable = true;
    bool systemProxy = true;
    bool ipv6 = false;
    bool allowBypass = true;
    bool dnsHijacking = false;
    AccessControlProps accessControlProps;

    static constexpr std::array<std::string_view, 6> kFieldNames{"enable", "systemProxy", "ipv6", "allowBypass",
                                                                 "dnsHijacking", "accessControlProps"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const
    {
        return std::tie(enable, systemProxy, ipv6, allowBypass, dnsHijacking, accessControlProps);
    }
    QUORVEL_VALUE_RECORD(VpnProps)
    [[nodiscard]] QString toString() const { return recordText("VpnProps", kFieldNames, fields()); }

    [[nodiscard]] static VpnProps fromJson(const Json &value); // null gives the default
};
void to_json(Json &j, const VpnProps &value);

// Hosts and address patterns the system proxy bypasses by default.
[[nodiscard]] QStringList defaultBypassDomain();

struct NetworkProps {
    bool systemProxy = true;
    QStringList bypassDomain = defaultBypassDomain();
    RouteMode routeMode = RouteMode::config;
    bool autoSetSystemDns = true;
    bool appendSystemDns = false;

    static constexpr std::array<std::string_view, 5> kFieldNames{"systemProxy", "bypassDomain", "routeMode",
                                                                 "autoSetSystemDns", "appendSystemDns"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const
    {
        return std::tie(systemProxy, bypassDomain, routeMode, autoSetSystemDns, appendSystemDns);
    }
    QUORVEL_VALUE_RECORD(NetworkProps)
    [[nodiscard]] QString toString() const { return recordText("NetworkProps", kFieldNames, fields()); }

    [[nodiscard]] static NetworkProps fromJson(const Json &value); // null gives the default
};
void to_json(Json &j, const NetworkProps &value);

struct ProxiesStyleProps {
    ProxiesType type = ProxiesType::tab;
    ProxiesSortType sortType = ProxiesSortType::none;
    ProxiesLayout layout = ProxiesLayout::standard;
    ProxiesIconStyle iconStyle = ProxiesIconStyle::standard;
    ProxyCardType cardType = ProxyCardType::expand;

    static constexpr std::array<std::string_view, 5> kFieldNames{"type", "sortType", "layout", "iconStyle",
                                                                 "cardType"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const { return std::tie(type, sortType, layout, iconStyle, cardType); }
    QUORVEL_VALUE_RECORD(ProxiesStyleProps)
    [[nodiscard]] QString toString() const { return recordText("ProxiesStyleProps", kFieldNames, fields()); }

    [[nodiscard]] static ProxiesStyleProps fromJson(const Json &value); // null gives the default
};
void to_json(Json &j, const ProxiesStyleProps &value);

// The remote-backup account. The password never leaves this record in the
// clear: the JSON writer puts an empty text under "password" (the settings
// store keeps the real one in the platform's credential store) and the text
// form leaves it out.
struct DAVProps {
    QString uri;
    QString user;
    QString password;
    QString fileName = QStringLiteral("backup.zip");

    static constexpr std::array<std::string_view, 4> kFieldNames{"uri", "user", "password", "fileName"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const { return std::tie(uri, user, password, fileName); }
    QUORVEL_VALUE_RECORD(DAVProps)
    [[nodiscard]] QString toString() const;

    // "uri" and "user" are required. A password found in the stored text is
    // kept as it is (older data held it in the clear); an absent one is empty
    // until the settings store joins it from the credential store.
    [[nodiscard]] static DAVProps fromJson(const Json &object);
};
void to_json(Json &j, const DAVProps &value);

struct HotKeyAction {
    HotAction action = HotAction::start; // required in JSON
    std::optional<qint64> key;           // USB HID usage code
    OrderedSet<KeyboardModifier> modifiers;

    static constexpr std::array<std::string_view, 3> kFieldNames{"action", "key", "modifiers"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const { return std::tie(action, key, modifiers); }
    QUORVEL_VALUE_RECORD(HotKeyAction)
    [[nodiscard]] QString toString() const { return recordText("HotKeyAction", kFieldNames, fields()); }

    [[nodiscard]] static HotKeyAction fromJson(const Json &object);
};
void to_json(Json &j, const HotKeyAction &value);

struct Config {
    std::optional<qint64> currentProfileId;
    bool overrideDns = true;
    QList<HotKeyAction> hotKeyActions;
    AppSettingProps appSettingProps;
    std::optional<DAVProps> davProps;
    NetworkProps networkProps;
    VpnProps vpnProps;
    ThemeProps themeProps = ThemeProps::defaults();
    ProxiesStyleProps proxiesStyleProps;
    WindowProps windowProps;
    PatchClashConfig patchClashConfig;
    QStringList excludeSSIDs;

    static constexpr std::array<std::string_view, 12> kFieldNames{
        "currentProfileId", "overrideDns", "hotKeyActions", "appSettingProps", "davProps", "networkProps",
        "vpnProps", "themeProps", "proxiesStyleProps", "windowProps", "patchClashConfig", "excludeSSIDs"};
    static constexpr auto kJsonKeys = kFieldNames;
    [[nodiscard]] auto fields() const
    {
        return std::tie(currentProfileId, overrideDns, hotKeyActions, appSettingProps, davProps, networkProps,
                        vpnProps, themeProps, proxiesStyleProps, windowProps, patchClashConfig, excludeSSIDs);
    }
    QUORVEL_VALUE_RECORD(Config)
    [[nodiscard]] QString toString() const { return recordText("Config", kFieldNames, fields()); }

    // Strict reader of the stored settings; throws ReadError when a strict
    // part fails (no partial Config is returned).
    [[nodiscard]] static Config fromJson(const Json &object);
    // Null (no stored settings) gives the built-in settings.
    [[nodiscard]] static Config realFromJson(const Json &value);
};
void to_json(Json &j, const Config &value);

} // namespace quorvel::models
