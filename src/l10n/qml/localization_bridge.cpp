#include "l10n/qml/localization_bridge.h"

#include "l10n/app_localizations.h"

namespace quorvel::l10n {

LocalizationBridge::LocalizationBridge(QObject *parent)
    : QObject(parent)
{
    connect(&LocaleNotifier::instance(), &LocaleNotifier::localeChanged, this, &LocalizationBridge::localeChanged);
}

QString LocalizationBridge::localeName() const
{
    return AppLocalizations::currentLocaleName();
}

QStringList LocalizationBridge::supportedLocales() const
{
    return AppLocalizations::supportedLocaleNames();
}

QString LocalizationBridge::text(const QString &key) const
{
    return AppLocalizations{}.text(key);
}

QString LocalizationBridge::format(const QString &key, const QString &value) const
{
    return AppLocalizations{}.format(key, value);
}

QString LocalizationBridge::count(const QString &key, double count) const
{
    return AppLocalizations{}.count(key, count);
}

QString LocalizationBridge::lookup(const QString &key) const
{
    return AppLocalizations::lookup(key);
}

void LocalizationBridge::load(const QString &localeName)
{
    AppLocalizations::load(localeIdFromName(localeName));
}

bool LocalizationBridge::isSupported(const QString &localeName) const
{
    return AppLocalizationDelegate::isSupported(localeIdFromName(localeName));
}

} // namespace quorvel::l10n

#include "moc_localization_bridge.cpp"
