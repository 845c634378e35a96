#include "models/settings_reader.h"

namespace quorvel::models {

using namespace json;

namespace {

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
    return readRecord<AppSettingProps>(object);
}

QList<DashboardWidget> AppSettingProps::readDashboardWidgets(const Json &object, std::string_view key,
                                                            const QList<DashboardWidget> &fallback)
{
    const Json *v = field(object, key);
    if (!v)
        return fallback;
    if (!v->is_array())
        throw ReadError(std::string(key) + ": expected an array");
    return dashboardWidgetsSafeFormJson(*v);
}

// A fraction is cut to whole seconds like the other stored numbers; an unusable
// value never spoils the other application settings.
qint64 AppSettingProps::readScriptTimeLimitSeconds(const Json &object, std::string_view key, const qint64 &fallback)
{
    qint64 seconds = fallback;
    try {
        seconds = readInt(object, key, fallback);
    } catch (const ReadError &) {
        return kDefaultScriptTimeLimitSeconds;
    }
    return seconds > 0 && seconds <= kMaxScriptTimeLimitSeconds ? seconds : kDefaultScriptTimeLimitSeconds;
}

AppSettingProps AppSettingProps::safeFromJson(const Json &value) noexcept
{
    return readOrDefault<AppSettingProps>(value);
}

// ---- ThemeProps ----

TextScale TextScale::fromJson(const Json &object)
{
    return readRecord<TextScale>(object);
}

ThemeProps ThemeProps::fromJson(const Json &object)
{
    return readRecord<ThemeProps>(object);
}

QList<qint64> ThemeProps::readPrimaryColors(const Json &object, std::string_view key, const QList<qint64> &fallback)
{
    const Json *v = field(object, key);
    if (!v)
        return fallback;
    if (!v->is_array())
        throw ReadError(std::string(key) + ": expected an array");
    QList<qint64> colors;
    for (const auto &e : *v)
        colors.append(toInt(e, key));
    return colors;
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
    return value.is_null() ? WindowProps{} : readRecord<WindowProps>(value);
}

AccessControlProps AccessControlProps::fromJson(const Json &object)
{
    return readRecord<AccessControlProps>(object);
}

VpnProps VpnProps::fromJson(const Json &value)
{
    return value.is_null() ? VpnProps{} : readRecord<VpnProps>(value);
}

NetworkProps NetworkProps::fromJson(const Json &value)
{
    return value.is_null() ? NetworkProps{} : readRecord<NetworkProps>(value);
}

ProxiesStyleProps ProxiesStyleProps::fromJson(const Json &value)
{
    return value.is_null() ? ProxiesStyleProps{} : readRecord<ProxiesStyleProps>(value);
}

QString DAVProps::readRequiredText(const Json &object, std::string_view key, const QString & /*fallback*/)
{
    return requireString(object, key);
}

DAVProps DAVProps::fromJson(const Json &object)
{
    return readRecord<DAVProps>(object);
}

OrderedSet<KeyboardModifier> HotKeyAction::readModifiers(const Json &object, std::string_view key,
                                                         const OrderedSet<KeyboardModifier> &fallback)
{
    const Json *v = field(object, key);
    if (!v)
        return fallback;
    OrderedSet<KeyboardModifier> modifiers;
    for (const auto modifier : readEnumList<KeyboardModifier>(*v, key))
        modifiers.insert(modifier);
    return modifiers;
}

HotKeyAction HotKeyAction::fromJson(const Json &object)
{
    return readRecord<HotKeyAction>(object);
}

// ---- Config ----

QList<HotKeyAction> Config::readHotKeyActions(const Json &object, std::string_view key,
                                              const QList<HotKeyAction> &fallback)
{
    const Json *v = field(object, key);
    if (!v)
        return fallback;
    if (!v->is_array())
        throw ReadError(std::string(key) + ": expected an array");
    QList<HotKeyAction> actions;
    for (const auto &e : *v)
        actions.append(HotKeyAction::fromJson(e));
    return actions;
}

Config Config::fromJson(const Json &object)
{
    return readRecord<Config>(object);
}

Config Config::realFromJson(const Json &value)
{
    return value.is_null() ? Config{} : fromJson(value);
}

} // namespace quorvel::models
