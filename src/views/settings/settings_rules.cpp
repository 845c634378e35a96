#include "views/settings/settings_rules.h"

#include "common/extensions.h"
#include "l10n/app_localizations.h"
#include "models/config.h"
#include "models/patch_clash_config.h"
#include "providers/qml/variant_convert.h"

#include <limits>

namespace quorvel::settings {

namespace {
QString labelled(const char *messageKey, const QString &labelKey)
{
    const l10n::AppLocalizations l;
    return l.format(QString::fromLatin1(messageKey), l.text(labelKey));
}

PortTexts portTextsOf(const QStringList &texts)
{
    PortTexts out;
    for (int i = 0; i < portFieldCount && i < texts.size(); ++i) {
        out[static_cast<std::size_t>(i)] = texts[i];
    }
    return out;
}
} // namespace

std::optional<int> readInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    if (i == t.size()) {
        return std::nullopt;
    }
    // Accumulate in 64 bits and stop as soon as the int range is left, so long runs of
    // digits cannot overflow.
    qint64 value = 0;
    const qint64 limit = static_cast<qint64>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}

Verdict validateKeepAliveInterval(const QString &text)
{
    const QString label = QStringLiteral("interval");
    if (text.isEmpty()) {
        return labelled("emptyTip", label);
    }
    if (hasControlCharacters(text) || !readInteger(text)) {
        return labelled("numberTip", label);
    }
    return std::nullopt;
}

Verdict validateTestUrl(const QString &text)
{
    const QString label = QStringLiteral("testUrl");
    if (text.isEmpty()) {
        return labelled("emptyTip", label);
    }
    if (hasControlCharacters(text) || !common::StringExtension::isUrl(text)) {
        return labelled("urlTip", label);
    }
    return std::nullopt;
}

Verdict validateRequired(const QString &text, const QString &title)
{
    const l10n::AppLocalizations l;
    if (text.isEmpty()) {
        return l.format(QStringLiteral("emptyTip"), title);
    }
    // The value goes into the core's configuration as one YAML scalar: a pasted line
    // break or tab would split it or change what the core reads.
    if (hasControlCharacters(text)) {
        return l.format(QStringLiteral("oneLineTip"), title);
    }
    return std::nullopt;
}

bool isGeoUrl(const QString &text)
{
    return !hasControlCharacters(text) && common::StringExtension::isUrl(text);
}

QString portLabelKey(PortField field)
{
    switch (field) {
    case PortField::mixed: return QStringLiteral("mixedPort");
    case PortField::port: return QStringLiteral("port");
    case PortField::socks: return QStringLiteral("socksPort");
    case PortField::redir: return QStringLiteral("redirPort");
    case PortField::tproxy: return QStringLiteral("tproxyPort");
    }
    return {};
}

Verdict validatePort(PortField field, const PortTexts &texts)
{
    const auto index = static_cast<std::size_t>(field);
    const QString &text = texts[index];
    const QString label = portLabelKey(field);
    if (text.isEmpty()) {
        return labelled("emptyTip", label);
    }
    const std::optional<int> value = readInteger(text);
    if (!value) {
        return labelled("numberTip", label);
    }
    if (field != PortField::mixed && *value == 0) {
        return std::nullopt;
    }
    if (*value < minPort || *value > maxPort) {
        return labelled("portTip", label);
    }
    for (std::size_t other = 0; other < texts.size(); ++other) {
        if (other != index && readInteger(texts[other]) == value) {
            return l10n::AppLocalizations().text(QStringLiteral("portConflictTip"));
        }
    }
    return std::nullopt;
}

std::optional<std::array<int, portFieldCount>> readPorts(const PortTexts &texts)
{
    std::array<int, portFieldCount> values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<int> value = readInteger(texts[i]);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return values;
}

QString SettingsRules::testUrlDefault() const
{
    return models::AppSettingProps{}.testUrl;
}

QString SettingsRules::port(int field, const QStringList &texts) const
{
    if (field < 0 || field >= portFieldCount) {
        return {};
    }
    return validatePort(static_cast<PortField>(field), portTextsOf(texts)).value_or(QString());
}

QVariantList SettingsRules::ports(const QStringList &texts) const
{
    QVariantList out;
    if (const auto values = readPorts(portTextsOf(texts))) {
        for (const int v : *values) {
            out.append(v);
        }
    }
    return out;
}

QVariantMap SettingsRules::defaultGeoUrls() const
{
    const models::GeoXUrl urls;
    return {{QStringLiteral("geoip"), urls.geoip}, {QStringLiteral("geosite"), urls.geosite},
            {QStringLiteral("mmdb"), urls.mmdb}, {QStringLiteral("asn"), urls.asn}};
}

QVariant SettingsRules::defaultDns() const
{
    return providers::qml::toVariant(models::Dns{});
}

QVariant SettingsRules::integer(const QString &text) const
{
    const std::optional<int> value = readInteger(text);
    return value ? QVariant(*value) : QVariant();
}

} // namespace quorvel::settings

#include "moc_settings_rules.cpp"
