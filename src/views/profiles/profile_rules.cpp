#include "views/profiles/profile_rules.h"

#include "common/extensions.h"
#include "models/traffic_show.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::profiles {

namespace {
constexpr qint64 kMicrosPerMinute = 60'000'000;

QString emptyNamed(const l10n::AppLocalizations &messages, const QString &key)
{
    return messages.format(key, QString()).trimmed();
}
} // namespace

Verdict validateName(const QString &text, const l10n::AppLocalizations &messages)
{
    if (text.isEmpty())
        return messages.text(QStringLiteral("profileNameNullValidationDesc"));
    return std::nullopt;
}

Verdict validateUrl(const QString &text, const l10n::AppLocalizations &messages)
{
    if (text.isEmpty())
        return messages.text(QStringLiteral("profileUrlNullValidationDesc"));
    if (!common::StringExtension::isUrl(text))
        return messages.text(QStringLiteral("profileUrlInvalidValidationDesc"));
    return std::nullopt;
}

Verdict validateImportUrl(const QString &text, const l10n::AppLocalizations &messages)
{
    if (text.isEmpty())
        return emptyNamed(messages, QStringLiteral("emptyTip"));
    if (!common::StringExtension::isUrl(text))
        return emptyNamed(messages, QStringLiteral("urlTip"));
    return std::nullopt;
}

Verdict validateInterval(const QString &text, const l10n::AppLocalizations &messages)
{
    if (text.isEmpty())
        return messages.text(QStringLiteral("profileAutoUpdateIntervalNullValidationDesc"));
    if (!parseIntervalMinutes(text))
        return messages.text(QStringLiteral("profileAutoUpdateIntervalInvalidValidationDesc"));
    return std::nullopt;
}

std::optional<qint64> parseIntervalMinutes(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / kMicrosPerMinute;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    if (value < 1)
        return std::nullopt;
    return value;
}

std::chrono::microseconds storedInterval(const QString &text, std::chrono::microseconds previous)
{
    const std::optional<qint64> minutes = parseIntervalMinutes(text);
    if (!minutes)
        return previous;
    return std::chrono::microseconds(*minutes * kMicrosPerMinute);
}

QString intervalText(std::chrono::microseconds interval)
{
    return QString::number(std::chrono::duration_cast<std::chrono::minutes>(interval).count());
}

QString exportFileName(const QString &label, const QString &fallback)
{
    QString name;
    name.reserve(label.size());
    for (const QChar c : label) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            continue;
        name.append(c);
    }
    name = name.trimmed();
    // A name of dots only would name a folder, not a file.
    const bool onlyDots = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == u'.'; });
    return onlyDots ? fallback : name;
}

std::optional<widgets::SubscriptionLine> cardSubscription(const models::Profile &profile,
                                                          const l10n::AppLocalizations &messages)
{
    if (profile.url.isEmpty())
        return std::nullopt;
    return widgets::subscriptionLine(profile.subscriptionInfo, messages.text(QStringLiteral("infiniteTime")));
}

int columnCount(double contentWidth)
{
    if (!(contentWidth > 0))
        return 1;
    return std::max(1, static_cast<int>(std::floor(contentWidth / 280.0)));
}

QString ProfileRules::name(const QString &text) const
{
    return validateName(text, l10n::AppLocalizations{}).value_or(QString());
}

QString ProfileRules::url(const QString &text) const
{
    return validateUrl(text, l10n::AppLocalizations{}).value_or(QString());
}

QString ProfileRules::importUrl(const QString &text) const
{
    return validateImportUrl(text, l10n::AppLocalizations{}).value_or(QString());
}

QString ProfileRules::interval(const QString &text) const
{
    return validateInterval(text, l10n::AppLocalizations{}).value_or(QString());
}

QString fileDescription(const models::FileInfo &info, const l10n::AppLocalizations &messages, const QDateTime &now)
{
    const QString size = models::TrafficShowExt::show(models::NumExt::traffic(double(info.size)));
    const QString age = info.lastModified.isValid()
                            ? common::DateTimeExtension::getLastUpdateTimeDesc(info.lastModified, messages, now)
                            : QString();
    return size + QStringLiteral("  \u00b7  ") + age;
}

QString ProfileRules::lastUpdateText(const QDateTime &time) const
{
    if (!time.isValid())
        return QString();
    return common::DateTimeExtension::getLastUpdateTimeDesc(time, l10n::AppLocalizations{});
}

} // namespace quorvel::profiles

#include "moc_profile_rules.cpp"
