#include "models/settings_reader.h"

namespace quorvel::models {

using namespace json;

namespace {

// A tolerant part must still be an object when present; only its content may
// fall back to the default. Null stands for an absent key.
const Json &objectOrNull(const Json &object, std::string_view key)
{
    static const Json null;
    const Json *v = field(object, key);
    return v ? toObject(*v, key) : null;
}

template <ModelEnum E>
QList<E> readEnumList(const Json &value, std::string_view what)
{
    if (!value.is_array())
        throw ReadError(std::string(what) + ": expected an array");
    QList<E> out;
    out.reserve(qsizetype(value.size()));
    for (const auto &e : value)
        out.append(toEnum<E>(e, what));
    return out;
}

// Another type, zero or less, or more than the maximum gives the default and
// never spoils the other application settings. A fraction is cut to whole
// seconds like the other stored numbers.
qint64 readScriptTimeLimitSeconds(const Json &object)
{
    qint64 seconds = kDefaultScriptTimeLimitSeconds;
    try {
        seconds = readInt(object, "scriptTimeLimitSeconds", kDefaultScriptTimeLimitSeconds);
    } catch (const ReadError &) {
        return kDefaultScriptTimeLimitSeconds;
    }
    return seconds > 0 && seconds <= kMaxScriptTimeLimitSeconds ? seconds : kDefaultScriptTimeLimitSeconds;
}

} // namespace

QList<DashboardWidget> dashboardWidgetsSafeFormJson(const Json &value) noexcept
{
    try {
        return value.is_null() ? defaultDashboardWidgets() : readEnumList<DashboardWidget>(value, "dashboardWidgets");
    } catch (...) {
        return defaultDashboardWidgets();
    }
}

// ---- AppSettingProps ----

AppSettingProps AppSettingProps::fromJson(const Json &object)
{
    toObject(object, "appSettingProps");
    const AppSettingProps d;
    AppSettingProps a;
    a.locale = readOptString(object, "locale");
    if (const Json *v = field(object, "dashboardWidgets")) {
        if (!v->is_array())
            throw ReadError("dashboardWidgets: expected an array");
        a.dashboardWidgets = dashboardWidgetsSafeFormJson(*v);
    }
    a.onlyStatisticsProxy = readBool(object, "onlyStatisticsProxy", d.onlyStatisticsProxy);
    a.autoLaunch = readBool(object, "autoLaunch", d.autoLaunch);
    a.silentLaunch = readBool(object, "silentLaunch", d.silentLaunch);
    a.autoRun = readBool(object, "autoRun", d.autoRun);
    a.openLogs = readBool(object, "openLogs", d.openLogs);
    a.closeConnections = readBool(object, "closeConnections", d.closeConnections);
    a.testUrl = readString(object, "testUrl", d.testUrl);
    a.isAnimateToPage = readBool(object, "isAnimateToPage", d.isAnimateToPage);
    a.autoCheckUpdate = readBool(object, "autoCheckUpdate", d.autoCheckUpdate);
    a.showLabel = readBool(object, "showLabel", d.showLabel);
    a.disclaimerAccepted = readBool(object, "disclaimerAccepted", d.disclaimerAccepted);
    a.crashlyticsTip = readBool(object, "crashlyticsTip", d.crashlyticsTip);
    a.crashlytics = readBool(object, "crashlytics", d.crashlytics);
    a.minimizeOnExit = readBool(object, "minimizeOnExit", d.minimizeOnExit);
    a.hidden = readBool(object, "hidden", d.hidden);
    a.developerMode = readBool(object, "developerMode", d.developerMode);
    a.restoreStrategy = readEnum(object, "restoreStrategy", d.restoreStrategy);
    a.showTrayTitle = readBool(object, "showTrayTitle", d.showTrayTitle);
    a.scriptTimeLimitSeconds = readScriptTimeLimitSeconds(object);
    return a;
}

AppSettingProps AppSettingProps::safeFromJson(const Json &value) noexcept
{
    return readOrDefault<AppSettingProps>(value);
}

// ---- ThemeProps ----

TextScale TextScale::fromJson(const Json &object)
{
    toObject(object, "textScale");
    const TextScale d;
    return TextScale{readBool(object, "enable", d.enable), readDouble(object, "scale", d.scale)};
}

ThemeProps ThemeProps::fromJson(const Json &object)
{
    toObject(object, "themeProps");
    const ThemeProps d;
    ThemeProps t;
    t.primaryColor = readOptInt(object, "primaryColor");
    if (const Json *v = field(object, "primaryColors")) {
        if (!v->is_array())
            throw ReadError("primaryColors: expected an array");
        t.primaryColors.clear();
        for (const auto &e : *v)
            t.primaryColors.append(toInt(e, "primaryColors"));
    }
    t.themeMode = readEnum(object, "themeMode", d.themeMode);
    t.schemeVariant = readEnum(object, "schemeVariant", d.schemeVariant);
    t.pureBlack = readBool(object, "pureBlack", d.pureBlack);
    if (const Json *v = field(object, "textScale"))
        t.textScale = TextScale::fromJson(*v);
    return t;
}

ThemeProps ThemeProps::safeFromJson(const Json &value) noexcept
{
    if (value.is_null())
        return defaults();
    ThemeProps read;
    try {
        read = fromJson(value);
    } catch (...) {
        return defaults();
    }
    if (read.primaryColor != kLegacyPrimaryColor)
        return read;
    // Older versions stored another seed colour: take the default colour and
    // put it first in the list, dropping its other occurrences.
    QList<qint64> colors{kDefaultPrimaryColor};
    for (const qint64 c : std::as_const(read.primaryColors)) {
        if (c != kDefaultPrimaryColor)
            colors.append(c);
    }
    read.primaryColor = kDefaultPrimaryColor;
    read.primaryColors = colors;
    return read;
}

// ---- strict nested records ----

WindowProps WindowProps::fromJson(const Json &value)
{
    if (value.is_null())
        return WindowProps{};
    toObject(value, "windowProps");
    const WindowProps d;
    return WindowProps{readDouble(value, "width", d.width), readDouble(value, "height", d.height),
                       readOptDouble(value, "top"), readOptDouble(value, "left")};
}

AccessControlProps AccessControlProps::fromJson(const Json &object)
{
    toObject(object, "accessControlProps");
    const AccessControlProps d;
    AccessControlProps a;
    a.enable = readBool(object, "enable", d.enable);
    a.mode = readEnum(object, "mode", d.mode);
    a.acceptList = readStringList(object, "acceptList", d.acceptList);
    a.rejectList = readStringList(object, "rejectList", d.rejectList);
    a.sort = readEnum(object, "sort", d.sort);
    a.isFilterSystemApp = readBool(object, "isFilterSystemApp", d.isFilterSystemApp);
    a.isFilterNonInternetApp = readBool(object, "isFilterNonInternetApp", d.isFilterNonInternetApp);
    return a;
}

VpnProps VpnProps::fromJson(const Json &value)
{
    if (value.is_null())
        return VpnProps{};
    toObject(value, "vpnProps");
    const VpnProps d;
    VpnProps v;
    v.enable = readBool(value, "enable", d.enable);
    v.systemProxy = readBool(value, "systemProxy", d.systemProxy);
    v.ipv6 = readBool(value, "ipv6", d.ipv6);
    v.allowBypass = readBool(value, "allowBypass", d.allowBypass);
    v.dnsHijacking = readBool(value, "dnsHijacking", d.dnsHijacking);
    if (const Json *a = field(value, "accessControlProps"))
        v.accessControlProps = AccessControlProps::fromJson(*a);
    return v;
}

NetworkProps NetworkProps::fromJson(const Json &value)
{
    if (value.is_null())
        return NetworkProps{};
    toObject(value, "networkProps");
    const NetworkProps d;
    NetworkProps n;
    n.systemProxy = readBool(value, "systemProxy", d.systemProxy);
    n.bypassDomain = readStringList(value, "bypassDomain", d.bypassDomain);
    n.routeMode = readEnum(value, "routeMode", d.routeMode);
    n.autoSetSystemDns = readBool(value, "autoSetSystemDns", d.autoSetSystemDns);
    n.appendSystemDns = readBool(value, "appendSystemDns", d.appendSystemDns);
    return n;
}

ProxiesStyleProps ProxiesStyleProps::fromJson(const Json &value)
{
    if (value.is_null())
        return ProxiesStyleProps{};
    toObject(value, "proxiesStyleProps");
    const ProxiesStyleProps d;
    ProxiesStyleProps p;
    p.type = readEnum(value, "type", d.type);
    p.sortType = readEnum(value, "sortType", d.sortType);
    p.layout = readEnum(value, "layout", d.layout);
    p.iconStyle = readEnum(value, "iconStyle", d.iconStyle);
    p.cardType = readEnum(value, "cardType", d.cardType);
    return p;
}

DAVProps DAVProps::fromJson(const Json &object)
{
    toObject(object, "davProps");
    DAVProps p;
    p.uri = requireString(object, "uri");
    p.user = requireString(object, "user");
    p.password = readString(object, "password", QString());
    p.fileName = readString(object, "fileName", p.fileName);
    return p;
}

HotKeyAction HotKeyAction::fromJson(const Json &object)
{
    toObject(object, "hotKeyActions");
    HotKeyAction h;
    const Json *action = field(object, "action");
    if (!action)
        throw ReadError("action: required");
    h.action = toEnum<HotAction>(*action, "action");
    h.key = readOptInt(object, "key");
    if (const Json *v = field(object, "modifiers")) {
        // duplicates merge, the first position wins
        for (const auto modifier : readEnumList<KeyboardModifier>(*v, "modifiers"))
            h.modifiers.insert(modifier);
    }
    return h;
}

// ---- Config ----

Config Config::fromJson(const Json &object)
{
    toObject(object, "config");
    const Config d;
    Config c;
    c.currentProfileId = readOptInt(object, "currentProfileId");
    c.overrideDns = readBool(object, "overrideDns", d.overrideDns);
    if (const Json *v = field(object, "hotKeyActions")) {
        if (!v->is_array())
            throw ReadError("hotKeyActions: expected an array");
        for (const auto &e : *v)
            c.hotKeyActions.append(HotKeyAction::fromJson(e));
    }
    c.appSettingProps = AppSettingProps::safeFromJson(objectOrNull(object, "appSettingProps"));
    if (const Json *v = field(object, "davProps"))
        c.davProps = DAVProps::fromJson(*v);
    c.networkProps = NetworkProps::fromJson(field(object, "networkProps") ? object.at("networkProps") : Json());
    c.vpnProps = VpnProps::fromJson(field(object, "vpnProps") ? object.at("vpnProps") : Json());
    c.themeProps = ThemeProps::safeFromJson(objectOrNull(object, "themeProps"));
    c.proxiesStyleProps =
        ProxiesStyleProps::fromJson(field(object, "proxiesStyleProps") ? object.at("proxiesStyleProps") : Json());
    c.windowProps = WindowProps::fromJson(field(object, "windowProps") ? object.at("windowProps") : Json());
    if (const Json *v = field(object, "patchClashConfig"))
        c.patchClashConfig = PatchClashConfig::fromJson(*v);
    c.excludeSSIDs = readStringList(object, "excludeSSIDs", d.excludeSSIDs);
    return c;
}

Config Config::realFromJson(const Json &value)
{
    return value.is_null() ? Config{} : fromJson(value);
}

} // namespace quorvel::models
