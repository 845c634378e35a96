#include "l10n/app_localizations.h"

#include "l10n/message_registry.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel::l10n {

namespace {

const MessageEntry *currentEntry(const QString &key)
{
    MessageRegistry &registry = MessageRegistry::instance();
    if (!registry.exists())
        return nullptr;
    const MessageTable *table = registry.currentTable();
    return table ? table->find(key) : nullptr;
}

const MessageEntry *englishEntry(const QString &key, MessageEntry::Kind kind)
{
    const MessageEntry *entry = englishTable().find(key);
    return entry && entry->kind == kind ? entry : nullptr;
}

QString fixedText(const QString &key)
{
    if (const MessageEntry *entry = currentEntry(key); entry && entry->kind == MessageEntry::Kind::Fixed)
        return entry->text;
    const MessageEntry *english = englishEntry(key, MessageEntry::Kind::Fixed);
    return english ? english->text : key;
}

QString textMessage(const QString &key, const QString &value)
{
    if (const MessageEntry *entry = currentEntry(key); entry && entry->kind == MessageEntry::Kind::Format)
        return entry->format.apply(value);
    const MessageEntry *english = englishEntry(key, MessageEntry::Kind::Format);
    return english ? english->format.apply(value) : key;
}

QString countMessage(const QString &key, double count)
{
    if (const MessageEntry *entry = currentEntry(key); entry && entry->kind == MessageEntry::Kind::Plural)
        return MessageTable::applyCount(*entry, count, MessageRegistry::instance().currentLocaleName());
    // A count message also reached through a plain format (a single pattern) takes the count
    // as its text.
    if (const MessageEntry *entry = currentEntry(key); entry && entry->kind == MessageEntry::Kind::Format)
        return entry->format.apply(MessageTable::countText(count));
    if (const MessageEntry *english = englishEntry(key, MessageEntry::Kind::Plural))
        return MessageTable::applyCount(*english, count, QStringLiteral("en"));
    if (const MessageEntry *english = englishEntry(key, MessageEntry::Kind::Format))
        return english->format.apply(MessageTable::countText(count));
    return key;
}

bool sameCode(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.value_or(QString()).compare(b.value_or(QString()), Qt::CaseInsensitive) == 0;
}

bool sameLanguage(const LocaleId &a, const LocaleId &b)
{
    return a.language.compare(b.language, Qt::CaseInsensitive) == 0;
}

} // namespace

LocaleNotifier &LocaleNotifier::instance()
{
    static LocaleNotifier notifier;
    return notifier;
}

AppLocalizations AppLocalizations::load(const LocaleId &locale)
{
    const QString name = canonicalLocaleName(localeNameOf(locale));
    MessageRegistry::instance().initializeMessages(name);
    MessageRegistry::instance().setCurrentLocaleName(name);
    MessageRegistry::instance().markLoaded();
    emit LocaleNotifier::instance().localeChanged(name);
    return AppLocalizations{};
}

bool AppLocalizations::initializeMessages(const QString &localeName)
{
    return MessageRegistry::instance().initializeMessages(localeName);
}

QString AppLocalizations::currentLocaleName()
{
    return MessageRegistry::instance().currentLocaleName();
}

QList<LocaleId> AppLocalizations::supportedLocales()
{
    QList<LocaleId> locales;
    for (const QString &name : availableLocaleNames())
        locales.append(localeIdFromName(name));
    return locales;
}

QStringList AppLocalizations::supportedLocaleNames()
{
    return availableLocaleNames();
}

#define QUORVEL_L10N_DEFINE_FIXED(name, key) \
    QString(AppLocalizations::name)() const { return fixedText(QStringLiteral(key)); }
#define QUORVEL_L10N_DEFINE_TEXT(name, key) \
    QString(AppLocalizations::name)(const QString &value) const { return textMessage(QStringLiteral(key), value); }
#define QUORVEL_L10N_DEFINE_COUNT(name, key) \
    QString(AppLocalizations::name)(qint64 count) const { return countMessage(QStringLiteral(key), static_cast<double>(count)); }
QUORVEL_L10N_FIXED_TEXTS(QUORVEL_L10N_DEFINE_FIXED)
QUORVEL_L10N_TEXT_MESSAGES(QUORVEL_L10N_DEFINE_TEXT)
QUORVEL_L10N_COUNT_MESSAGES(QUORVEL_L10N_DEFINE_COUNT)
#undef QUORVEL_L10N_DEFINE_FIXED
#undef QUORVEL_L10N_DEFINE_TEXT
#undef QUORVEL_L10N_DEFINE_COUNT

QString AppLocalizations::text(const QString &key) const
{
    return fixedText(key);
}

QString AppLocalizations::format(const QString &key, const QString &value) const
{
    return textMessage(key, value);
}

QString AppLocalizations::count(const QString &key, double count) const
{
    return countMessage(key, count);
}

QString AppLocalizations::lookup(const QString &key)
{
    if (const MessageEntry *entry = currentEntry(key); entry && entry->kind == MessageEntry::Kind::Fixed)
        return entry->text;
    return key;
}

const AppLocalizations &currentAppLocalizations()
{
    if (!MessageRegistry::instance().loaded())
        throw std::logic_error("currentAppLocalizations read before the first locale load");
    static const AppLocalizations current;
    return current;
}

bool AppLocalizationDelegate::isSupported(const LocaleId &locale)
{
    const QList<LocaleId> supported = AppLocalizations::supportedLocales();
    return std::any_of(supported.cbegin(), supported.cend(),
                       [&](const LocaleId &s) { return s.language == locale.language; });
}

LocaleId resolveLocale(const QList<LocaleId> &preferred, const QList<LocaleId> &supported)
{
    if (supported.isEmpty())
        return LocaleId{QStringLiteral("en"), std::nullopt, std::nullopt};
    for (const LocaleId &wanted : preferred) {
        const LocaleId *sameLanguageMatch = nullptr;
        const LocaleId *closeMatch = nullptr;
        for (const LocaleId &candidate : supported) {
            if (!sameLanguage(wanted, candidate))
                continue;
            if (sameCode(wanted.script, candidate.script) && sameCode(wanted.country, candidate.country))
                return candidate;
            const bool scriptMatch = wanted.script && !wanted.script->isEmpty() && sameCode(wanted.script, candidate.script);
            const bool countryMatch = wanted.country && !wanted.country->isEmpty() && sameCode(wanted.country, candidate.country);
            if (!closeMatch && (scriptMatch || countryMatch))
                closeMatch = &candidate;
            if (!sameLanguageMatch)
                sameLanguageMatch = &candidate;
        }
        if (closeMatch)
            return *closeMatch;
        if (sameLanguageMatch)
            return *sameLanguageMatch;
    }
    return supported.first();
}

} // namespace quorvel::l10n

#include "moc_app_localizations.cpp"
