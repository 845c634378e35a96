#include "enum/qml/enums_object.h"

#include "enum/enums.h"

namespace quorvel::models::qml {

namespace {

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

template <ModelEnum E>
void insertEnum(QQmlPropertyMap &map)
{
    QVariantMap values;
    for (const E value : enumValues<E>())
        values.insert(latin1(enumName(value)), int(enumIndex(value)));
    map.insert(latin1(EnumInfo<E>::typeName), values);
}

template <ModelEnum... E>
void insertEnums(QQmlPropertyMap &map)
{
    (insertEnum<E>(map), ...);
}

} // namespace

EnumsObject::EnumsObject(QObject *parent)
    : QQmlPropertyMap(this, parent)
{
    // The one list of the enumerations QML may name.
    insertEnums<SupportPlatform, GroupType, Mode, ViewMode, LogLevel, TrafficUnit, NavigationItemMode,
                ProxiesSortType, TunStack, AccessControlMode, AccessSortType, ProfileType, FindProcessMode, ChipType,
                CommonCardType, ProxiesType, ProxiesLayout, ProxyCardType, DnsMode, ExternalControllerStatus,
                KeyboardModifier, HotAction, ProxiesIconStyle, RouteMode, WindowsHelperServiceStatus, FunctionTag,
                DashboardWidget, GeodataLoader, PageLabel, RuleAction, OverwriteType, RuleTarget, RestoreStrategy,
                Language, QueryTag, LoadingTag, CoreStatus, RuleScene, ItemPosition, ActionMethod, CoreEventType,
                ResultType, ThemeMode, DynamicSchemeVariant>(*this);
    freeze();
}

EnumsObject *EnumsObject::create(QQmlEngine *, QJSEngine *)
{
    return new EnumsObject;
}

QVariant EnumsObject::updateValue(const QString &key, const QVariant &)
{
    return value(key);
}

} // namespace quorvel::models::qml

#include "moc_enums_object.cpp"
