#pragma once

#include "l10n/catalogue_keys.h"
#include "l10n/locale_names.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace quorvel::l10n {

/// Announces every load, so views bound to catalogue texts can refresh without a restart.
class LocaleNotifier : public QObject
{
    Q_OBJECT
public:
    static LocaleNotifier &instance();

signals:
    void localeChanged(const QString &localeName);

private:
    LocaleNotifier() = default;
};

/// The client's texts in the current locale. It holds no state: every text depends only on
/// the process-wide locale set by the latest load, so any instance follows later loads.
class AppLocalizations
{
public:
    /// Makes `locale` current and registers its table, if one exists. Synchronous: the new
    /// texts apply as soon as it returns. A locale without a table is no error; its texts
    /// are English and run-time keys show themselves.
    static AppLocalizations load(const LocaleId &locale);
    /// Registers the table for a locale name; false when there is none.
    static bool initializeMessages(const QString &localeName);
    [[nodiscard]] static QString currentLocaleName();

    /// The locales with a table, English first.
    [[nodiscard]] static QList<LocaleId> supportedLocales();
    [[nodiscard]] static QStringList supportedLocaleNames();

// The names are parenthesised so that a function-like macro of the same name (min from
    // <windows.h> without NOMINMAX) cannot expand here.
#define QUORVEL_L10N_DECLARE_FIXED(name, key) [[nodiscard]] QString(name)() const;
#define QUORVEL_L10N_DECLARE_TEXT(name, key) [[nodiscard]] QString(name)(const QString &value) const;
#define QUORVEL_L10N_DECLARE_COUNT(name, key) [[nodiscard]] QString(name)(qint64 count) const;
    QUORVEL_L10N_FIXED_TEXTS(QUORVEL_L10N_DECLARE_FIXED)
    QUORVEL_L10N_TEXT_MESSAGES(QUORVEL_L10N_DECLARE_TEXT)
    QUORVEL_L10N_COUNT_MESSAGES(QUORVEL_L10N_DECLARE_COUNT)
#undef QUORVEL_L10N_DECLARE_FIXED
#undef QUORVEL_L10N_DECLARE_TEXT
#undef QUORVEL_L10N_DECLARE_COUNT

    /// A fixed text by key, as its getter gives it: the English text when the current
    /// locale has no table; a key the catalogue lacks gives itself.
    [[nodiscard]] QString text(const QString &key) const;
    /// A message of one text by key, as its method gives it.
    [[nodiscard]] QString format(const QString &key, const QString &value) const;
    /// A count message by key, as its method gives it.
    [[nodiscard]] QString count(const QString &key, double count) const;
    /// A key built at run time: the current table's text, or the key itself.
    [[nodiscard]] static QString lookup(const QString &key);
};

/// The accessor for code without a view at hand. Throws std::logic_error before the first load.
[[nodiscard]] const AppLocalizations &currentAppLocalizations();

/// The link between the window's locale resolution and the catalogue.
class AppLocalizationDelegate
{
public:
    /// True when the language is that of a supported locale; script and country don't matter.
    [[nodiscard]] static bool isSupported(const LocaleId &locale);
    static AppLocalizations load(const LocaleId &locale) { return AppLocalizations::load(locale); }
    /// The catalogue reloads only when the resolved locale changes.
    [[nodiscard]] static bool shouldReload() { return false; }
};

/// Picks the supported locale for the user's preferred locales: for the first preferred
/// locale with any match, an exact match, else one with the same language and script or
/// country, else the first with the same language. English (the first supported) otherwise.
[[nodiscard]] LocaleId resolveLocale(const QList<LocaleId> &preferred, const QList<LocaleId> &supported);

} // namespace quorvel::l10n
