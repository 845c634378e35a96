#include "models/config.h"

#include "common/redact.h"

namespace quorvel::models {

QList<DashboardWidget> defaultDashboardWidgets()
{
    return {DashboardWidget::networkSpeed,     DashboardWidget::systemProxyButton, DashboardWidget::tunButton,
            DashboardWidget::outboundMode,     DashboardWidget::networkDetection,  DashboardWidget::trafficUsage,
            DashboardWidget::intranetIp};
}

QList<qint64> defaultPrimaryColors()
{
    return {0xFF2F8AF7, 0xFF4EA3FF, 0xFF64B5F6, 0xFF90CAF9, 0xFF03A9F4, 0xFFBBC9CC, 0xFFABD397, 0xFF665390};
}

QStringList defaultBypassDomain()
{
    QStringList list{
        // domestic services that are faster without the proxy
        QStringLiteral("*.baidu.com"), QStringLiteral("*.bdstatic.com"), QStringLiteral("*.qq.com"),
        QStringLiteral("*.alicdn.com"), QStringLiteral("api.map.baidu.com"),
        // loopback and private ranges
        QStringLiteral("localhost"), QStringLiteral("*.local"), QStringLiteral("127.*"), QStringLiteral("10.*")};
    // 172.16.0.0/12 is 172.16.* to 172.31.*, one pattern per second octet. A
    // shorter "172.2*" would also match public ranges such as 172.2.* and
    // 172.200.* to 172.255.*.
    for (int octet = 16; octet <= 31; ++octet)
        list.append(QStringLiteral("172.%1.*").arg(octet));
    list.append(QStringLiteral("192.168.*"));
    return list;
}

ThemeProps ThemeProps::defaults()
{
    ThemeProps props;
    props.primaryColor = kDefaultPrimaryColor;
    return props;
}

QString DAVProps::toString() const
{
    // the password is left out; the address shows only where it points
    return RecordText("DAVProps")
        .add("uri", common::redactUrl(uri))
        .add("user", user)
        .add("fileName", fileName)
        .str();
}

void to_json(Json &j, const AppSettingProps &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const TextScale &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const ThemeProps &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const WindowProps &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const AccessControlProps &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const VpnProps &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const NetworkProps &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const ProxiesStyleProps &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const DAVProps &value)
{
    // The password is kept in the platform's credential store, never in the
    // settings text.
    DAVProps withoutPassword = value;
    withoutPassword.password.clear();
    j = recordJson(withoutPassword);
}

void to_json(Json &j, const HotKeyAction &value)
{
    j = recordJson(value);
}

void to_json(Json &j, const Config &value)
{
    j = recordJson(value);
}

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(AppSettingProps)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(TextScale)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ThemeProps)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(WindowProps)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(AccessControlProps)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(VpnProps)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(NetworkProps)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProxiesStyleProps)
QUORVEL_FIELD_RECORD_DEFINITIONS(DAVProps)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(HotKeyAction)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Config)

} // namespace quorvel::models
