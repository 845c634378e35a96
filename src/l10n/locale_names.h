#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::l10n {

/// A locale as the language settings and the system hand it over: a language code with an
/// optional script and an optional country. An absent country differs from an empty one: the
/// latter asks for the language alone.
struct LocaleId {
    QString language;
    std::optional<QString> script;
    std::optional<QString> country;

    bool operator==(const LocaleId &) const = default;
};

/// The name a locale is known by to the message lookup ("en", "zh_CN", "zh_Hans_CN").
[[nodiscard]] QString localeNameOf(const LocaleId &locale);

/// Splits a locale name such as "zh_CN" or "zh_Hans_CN" back into its codes; a four-letter
/// middle part is a script, anything else a country.
[[nodiscard]] LocaleId localeIdFromName(const QString &name);

/// Canonical form of a locale name: "C" is "en_ISO", "en-us" is "en_US".
[[nodiscard]] QString canonicalLocaleName(const QString &name);

/// The language part of a locale name, lower-cased ("en_US" -> "en").
[[nodiscard]] QString languagePartOf(const QString &name);

/// Swaps the old and new codes of the languages that changed theirs (iw/he, fil/tl, id/in,
/// no/nb); every other name is returned unchanged.
[[nodiscard]] QString aliasOf(const QString &name);

/// The names under which a table or a plural rule for `name` is looked for, in order.
[[nodiscard]] QStringList candidateNames(const QString &name);

} // namespace quorvel::l10n
