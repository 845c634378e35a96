#pragma once

#include <QString>

#include <optional>

namespace quorvel::l10n {

/// The CLDR plural categories a count message can have a form for.
enum class PluralCategory { Zero, One, Two, Few, Many, Other };

/// Parses a category name as written in the data files ("zero" .. "other").
[[nodiscard]] std::optional<PluralCategory> pluralCategoryFromName(const QString &name);

/// The CLDR cardinal category of `count` under the rule of `localeName`, found through the
/// locale's candidate names. A locale without a rule gives Other for every count.
[[nodiscard]] PluralCategory pluralCategory(const QString &localeName, double count);

} // namespace quorvel::l10n
