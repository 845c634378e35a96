#include "models/profile.h"

#include "common/ids/snowflake.h"
#include "common/redact.h"

#include <QRegularExpression>

#include <limits>

namespace quorvel::models {

using namespace json;

// ---- SubscriptionInfo ----

SubscriptionInfo SubscriptionInfo::fromJson(const Json &object)
{
    return readRecord<SubscriptionInfo>(object);
}

void to_json(Json &j, const SubscriptionInfo &value)
{
    j = recordJson(value);
}

namespace {

// An optionally signed decimal integer, or hexadecimal after "0x"; none when
// the text is not such a number or it does not fit 64 bits.
std::optional<qint64> parseHeaderInt(const QString &raw)
{
    const QString text = raw.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (text.size() - i > 2 && text[i] == u'0' && text[i + 1] == u'x') {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    // accumulate as unsigned magnitude; the negative range reaches one further
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (negative)
        return magnitude == quint64(std::numeric_limits<qint64>::max()) + 1 ? std::numeric_limits<qint64>::min()
                                                                            : -qint64(magnitude);
    return qint64(magnitude);
}

} // namespace

SubscriptionInfo SubscriptionInfo::formHString(const std::optional<QString> &header)
{
    SubscriptionInfo info;
    if (!header)
        return info;
    std::optional<qint64> upload, download, total, expire;
    for (const QString &rawPart : header->split(u';')) {
        const QString part = rawPart.trimmed();
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue; // no key-value pair here (e.g. after a trailing ";")
        const QString key = part.left(eq);
        QString value = part.mid(eq + 1);
        const qsizetype nextEq = value.indexOf(u'=');
        if (nextEq >= 0)
            value = value.left(nextEq);
        const auto number = parseHeaderInt(value);
        if (key == u"upload")
            upload = number;
        else if (key == u"download")
            download = number;
        else if (key == u"total")
            total = number;
        else if (key == u"expire")
            expire = number;
    }
    info.upload = upload.value_or(0);
    info.download = download.value_or(0);
    info.total = total.value_or(0);
    info.expire = expire.value_or(0);
    return info;
}

std::optional<SubscriptionInfo> subscriptionInfoFormCore(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    toObject(value, "subscriptionInfo");
    return SubscriptionInfo{readInt(value, "Upload", 0), readInt(value, "Download", 0), readInt(value, "Total", 0),
                            readInt(value, "Expire", 0)};
}

// ---- Profile ----

QString Profile::toString() const
{
    RecordText text("Profile");
    text.add("id", id).add("label", label).add("currentGroupName", currentGroupName).add("url", common::redactUrl(url));
    text.add("lastUpdateDate", lastUpdateDate).add("autoUpdateDuration", autoUpdateDuration);
    text.add("subscriptionInfo", subscriptionInfo).add("autoUpdate", autoUpdate).add("selectedMap", selectedMap);
    text.add("unfoldSet", unfoldSet).add("overwriteType", overwriteType).add("scriptId", scriptId);
    text.add("order", order);
    return text.str();
}

Profile Profile::normal(const std::optional<QString> &label, const QString &url)
{
    Profile p;
    p.id = common::snowflake().id();
    p.label = label.value_or(QString());
    p.url = url;
    p.autoUpdateDuration = std::chrono::seconds(86400);
    p.autoUpdate = true;
    p.overwriteType = OverwriteType::standard;
    return p;
}

std::chrono::microseconds Profile::readDuration(const Json &object, std::string_view key,
                                               const std::chrono::microseconds &fallback)
{
    const Json *v = field(object, key);
    return v ? std::chrono::microseconds(toInt(*v, key)) : fallback;
}

StringSet Profile::readUnfoldSet(const Json &object, std::string_view key, const StringSet &fallback)
{
    const Json *v = field(object, key);
    if (!v)
        return fallback;
    StringSet set;
    for (const QString &name : toStringList(*v, key))
        set.insert(name);
    return set;
}

Profile Profile::fromJson(const Json &object)
{
    return readRecord<Profile>(object);
}

void to_json(Json &j, const Profile &value)
{
    j = recordJson(value);
}

namespace ProfileExtension {

QString updatingKey(const Profile &profile)
{
    return QStringLiteral("profile_") + QString::number(profile.id);
}

QString realLabel(const Profile &profile)
{
    const QString trimmed = profile.label.trimmed();
    return trimmed.isEmpty() ? QString::number(profile.id) : trimmed;
}

ProfileType type(const Profile &profile)
{
    return profile.url.isEmpty() ? ProfileType::file : ProfileType::url;
}

} // namespace ProfileExtension

QString getOverwriteLabel(const QString &label)
{
    static const QRegularExpression counter(QStringLiteral("\\((\\d+)\\)$"));
    const auto match = counter.match(label);
    if (!match.hasMatch())
        return label + QStringLiteral("(1)");
    // Count up in decimal text, so a counter of any length cannot overflow.
    QString digits = match.captured(1);
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(u'1');
    return label.left(match.capturedStart(0)) + u'(' + digits + u')';
}

namespace ProfilesExt {

std::optional<Profile> getProfile(const QList<Profile> &profiles, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    for (const Profile &p : profiles) {
        if (p.id == *id)
            return p;
    }
    return std::nullopt;
}

Profile optimizeLabel(const QList<Profile> &profiles, const Profile &profile)
{
    QString label = profile.label;
    for (;;) {
        const QString trimmed = label.trimmed();
        const QString candidate = trimmed.isEmpty() ? QString::number(profile.id) : trimmed;
        bool clash = false;
        for (const Profile &other : profiles) {
            if (other.id != profile.id && other.label == candidate) {
                clash = true;
                break;
            }
        }
        if (!clash)
            break;
        label = getOverwriteLabel(candidate);
    }
    Profile copy = profile;
    copy.label = label;
    return copy;
}

} // namespace ProfilesExt

// ---- ProfileRuleLink ----

QString ProfileRuleLinkExt::key(const ProfileRuleLink &link)
{
    QStringList parts;
    if (link.profileId)
        parts.append(QString::number(*link.profileId));
    parts.append(QString::number(link.ruleId));
    if (link.scene)
        parts.append(enumNameQ(*link.scene));
    return parts.join(u'_');
}

// ---- Script ----

Script Script::create(const QString &label)
{
    return Script{common::snowflake().id(), label, QDateTime::currentDateTime()};
}

Script Script::fromJson(const Json &object)
{
    return readRecord<Script>(object);
}

void to_json(Json &j, const Script &value)
{
    j = recordJson(value);
}

std::optional<Script> ScriptsExt::get(const QList<Script> &scripts, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    for (const Script &s : scripts) {
        if (s.id == *id)
            return s;
    }
    return std::nullopt;
}

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(SubscriptionInfo)
QUORVEL_FIELD_RECORD_DEFINITIONS(Profile)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProfileRuleLink)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(Script)

} // namespace quorvel::models
