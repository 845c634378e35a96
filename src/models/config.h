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

    // Present, the card list must be an array; its content is read tolerantly.
    static QList<DashboardWidget> readDashboardWidgets(const Json &object, std::string_view key,
                                                       const QList<DashboardWidget> &fallback);
    // Another type, zero or less, or more than the maximum gives the default.
    static qint64 readScriptTimeLimitSeconds(const Json &object, std::string_view key, const qint64 &fallback);

    static constexpr std::string_view kJsonName = "appSettingProps";
    static constexpr auto kFields = std::tuple{
        field("locale", &AppSettingProps::locale),
        field("dashboardWidgets", &AppSettingProps::dashboardWidgets).readWith(readDashboardWidgets),
        field("onlyStatisticsProxy", &AppSettingProps::onlyStatisticsProxy),
        field("autoLaunch", &AppSettingProps::autoLaunch),
        field("silentLaunch", &AppSettingProps::silentLaunch),
        field("autoRun", &AppSettingProps::autoRun),
        field("openLogs", &AppSettingProps::openLogs),
        field("closeConnections", &AppSettingProps::closeConnections),
        field("testUrl", &AppSettingProps::testUrl),
        field("isAnimateToPage", &AppSettingProps::isAnimateToPage),
        field("autoCheckUpdate", &AppSettingProps::autoCheckUpdate),
        field("showLabel", &AppSettingProps::showLabel),
        field("disclaimerAccepted", &AppSettingProps::disclaimerAccepted),
        field("crashlyticsTip", &AppSettingProps::crashlyticsTip),
        field("crashlytics", &AppSettingProps::crashlytics),
        field("minimizeOnExit", &AppSettingProps::minimizeOnExit),
        field("hidden", &AppSettingProps::hidden),
        field("developerMode", &AppSettingProps::developerMode),
        field("restoreStrategy", &AppSettingProps::restoreStrategy),
        field("showTrayTitle", &AppSettingProps::showTrayTitle),
        field("scriptTimeLimitSeconds", &AppSettingProps::scriptTimeLimitSeconds).readWith(readScriptTimeLimitSeconds),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(AppSettingProps)
    [[nodiscard]] QString toString() const;

    [[nodiscard]] static AppSettingProps fromJson(const Json &object);
    // Null gives the default; any fault inside gives the whole default, except
    // that an unusable script time limit gives only that field's default.
    [[nodiscard]] static AppSettingProps safeFromJson(const Json &value) noexcept;
};
void to_json(Json &j, const AppSettingProps &value);

struct TextScale {
    bool enable = false;
    double scale = 1.0;

    static constexpr std::string_view kJsonName = "textScale";
    static constexpr auto kFields = std::tuple{
        field("enable", &TextScale::enable),
        field("scale", &TextScale::scale),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(TextScale)
    [[nodiscard]] QString toString() const;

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

    static QList<qint64> readPrimaryColors(const Json &object, std::string_view key, const QList<qint64> &fallback);

    static constexpr std::string_view kJsonName = "themeProps";
    static constexpr auto kFields = std::tuple{
        field("primaryColor", &ThemeProps::primaryColor),
        field("primaryColors", &ThemeProps::primaryColors).readWith(readPrimaryColors),
        field("themeMode", &ThemeProps::themeMode),
        field("schemeVariant", &ThemeProps::schemeVariant),
        field("pureBlack", &ThemeProps::pureBlack),
        field("textScale", &ThemeProps::textScale),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ThemeProps)
    [[nodiscard]] QString toString() const;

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

    static constexpr std::string_view kJsonName = "windowProps";
    static constexpr auto kFields = std::tuple{
        field("width", &WindowProps::width),
        field("height", &WindowProps::height),
        field("top", &WindowProps::top),
        field("left", &WindowProps::left),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(WindowProps)
    [[nodiscard]] QString toString() const;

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

    static constexpr std::string_view kJsonName = "accessControlProps";
    static constexpr auto kFields = std::tuple{
        field("enable", &AccessControlProps::enable),
        field("mode", &AccessControlProps::mode),
        field("acceptList", &AccessControlProps::acceptList),
        field("rejectList", &AccessControlProps::rejectList),
        field("sort", &AccessControlProps::sort),
        field("isFilterSystemApp", &AccessControlProps::isFilterSystemApp),
        field("isFilterNonInternetApp", &AccessControlProps::isFilterNonInternetApp),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(AccessControlProps)
    [[nodiscard]] QString toString() const;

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

    static constexpr std::string_view kJsonName = "vpnProps";
    static constexpr auto kFields = std::tuple{
        field("enable", &VpnProps::enable),
        field("systemProxy", &VpnProps::systemProxy),
        field("ipv6", &VpnProps::ipv6),
        field("allowBypass", &VpnProps::allowBypass),
        field("dnsHijacking", &VpnProps::dnsHijacking),
        field("accessControlProps", &VpnProps::accessControlProps),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(VpnProps)
    [[nodiscard]] QString toString() const;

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

    static constexpr std::string_view kJsonName = "networkProps";
    static constexpr auto kFields = std::tuple{
        field("systemProxy", &NetworkProps::systemProxy),
        field("bypassDomain", &NetworkProps::bypassDomain),
        field("routeMode", &NetworkProps::routeMode),
        field("autoSetSystemDns", &NetworkProps::autoSetSystemDns),
        field("appendSystemDns", &NetworkProps::appendSystemDns),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(NetworkProps)
    [[nodiscard]] QString toString() const;

    [[nodiscard]] static NetworkProps fromJson(const Json &value); // null gives the default
};
void to_json(Json &j, const NetworkProps &value);

struct ProxiesStyleProps {
    ProxiesType type = ProxiesType::tab;
    ProxiesSortType sortType = ProxiesSortType::none;
    ProxiesLayout layout = ProxiesLayout::standard;
    ProxiesIconStyle iconStyle = ProxiesIconStyle::standard;
    ProxyCardType cardType = ProxyCardType::expand;

    static constexpr std::string_view kJsonName = "proxiesStyleProps";
    static constexpr auto kFields = std::tuple{
        field("type", &ProxiesStyleProps::type),
        field("sortType", &ProxiesStyleProps::sortType),
        field("layout", &ProxiesStyleProps::layout),
        field("iconStyle", &ProxiesStyleProps::iconStyle),
        field("cardType", &ProxiesStyleProps::cardType),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProxiesStyleProps)
    [[nodiscard]] QString toString() const;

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

    // Absent is an error ("a required string").
    static QString readRequiredText(const Json &object, std::string_view key, const QString &fallback);

    static constexpr std::string_view kJsonName = "davProps";
    static constexpr auto kFields = std::tuple{
        field("uri", &DAVProps::uri).readWith(readRequiredText),
        field("user", &DAVProps::user).readWith(readRequiredText),
        field("password", &DAVProps::password),
        field("fileName", &DAVProps::fileName),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(DAVProps)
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

    // Duplicates merge, the first position wins.
    static OrderedSet<KeyboardModifier> readModifiers(const Json &object, std::string_view key,
                                                      const OrderedSet<KeyboardModifier> &fallback);

    static constexpr std::string_view kJsonName = "hotKeyActions";
    static constexpr auto kFields = std::tuple{
        field("action", &HotKeyAction::action).required(),
        field("key", &HotKeyAction::key),
        field("modifiers", &HotKeyAction::modifiers).readWith(readModifiers),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(HotKeyAction)
    [[nodiscard]] QString toString() const;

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

    static QList<HotKeyAction> readHotKeyActions(const Json &object, std::string_view key,
                                                 const QList<HotKeyAction> &fallback);

    static constexpr std::string_view kJsonName = "config";
    static constexpr auto kFields = std::tuple{
        field("currentProfileId", &Config::currentProfileId),
        field("overrideDns", &Config::overrideDns),
        field("hotKeyActions", &Config::hotKeyActions).readWith(readHotKeyActions),
        field("appSettingProps", &Config::appSettingProps).readWith(readTolerantPart<AppSettingProps>),
        field("davProps", &Config::davProps),
        field("networkProps", &Config::networkProps),
        field("vpnProps", &Config::vpnProps),
        field("themeProps", &Config::themeProps).readWith(readTolerantPart<ThemeProps, &ThemeProps::safeFromJson>),
        field("proxiesStyleProps", &Config::proxiesStyleProps),
        field("windowProps", &Config::windowProps),
        field("patchClashConfig", &Config::patchClashConfig),
        field("excludeSSIDs", &Config::excludeSSIDs),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(Config)
    [[nodiscard]] QString toString() const;

    // Strict reader of the stored settings; throws ReadError when a strict
    // part fails (no partial Config is returned).
    [[nodiscard]] static Config fromJson(const Json &object);
    // Null (no stored settings) gives the built-in settings.
    [[nodiscard]] static Config realFromJson(const Json &value);
};
void to_json(Json &j, const Config &value);

} // namespace quorvel::models
