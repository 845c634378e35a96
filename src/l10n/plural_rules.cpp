#include "l10n/plural_rules.h"

#include "l10n/locale_names.h"

#include <cmath>
#include <cstdint>

namespace quorvel::l10n {

namespace {

// The operands CLDR rules are written in: the integer digits and whether a fraction exists.
struct Operands {
    std::uint64_t integer = 0;
    bool fractional = false;
};

Operands operandsOf(double count)
{
    const double magnitude = std::fabs(count);
    const double whole = std::floor(magnitude);
    // Counts beyond 2^63 are far outside anything a caller passes; clamp instead of
    // converting an out-of-range double, which is undefined.
    const double limit = 9.2e18;
    return {static_cast<std::uint64_t>(whole < limit ? whole : limit), whole != magnitude};
}

PluralCategory englishRule(const Operands &n)
{
    return (n.integer == 1 && !n.fractional) ? PluralCategory::One : PluralCategory::Other;
}

PluralCategory russianRule(const Operands &n)
{
    if (n.fractional)
        return PluralCategory::Other;
    const std::uint64_t lastDigit = n.integer % 10;
    const std::uint64_t lastTwo = n.integer % 100;
    if (lastDigit == 1 && lastTwo != 11)
        return PluralCategory::One;
    if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14))
        return PluralCategory::Few;
    return PluralCategory::Many;
}

PluralCategory noPluralRule(const Operands &)
{
    return PluralCategory::Other;
}

using Rule = PluralCategory (*)(const Operands &);

// Rules by language. Japanese and Chinese have a single form for every count.
std::optional<Rule> ruleFor(const QString &name)
{
    if (name == u"en")
        return englishRule;
    if (name == u"ru")
        return russianRule;
    if (name == u"ja" || name == u"zh")
        return noPluralRule;
    return std::nullopt;
}

} // namespace

std::optional<PluralCategory> pluralCategoryFromName(const QString &name)
{
    if (name == u"zero")
        return PluralCategory::Zero;
    if (name == u"one")
        return PluralCategory::One;
    if (name == u"two")
        return PluralCategory::Two;
    if (name == u"few")
        return PluralCategory::Few;
    if (name == u"many")
        return PluralCategory::Many;
    if (name == u"other")
        return PluralCategory::Other;
    return std::nullopt;
}

PluralCategory pluralCategory(const QString &localeName, double count)
{
    if (std::isnan(count) || std::isinf(count))
        return PluralCategory::Other;
    const Operands operands = operandsOf(count);
    for (const QString &candidate : candidateNames(localeName)) {
        if (const auto rule = ruleFor(candidate))
            return (*rule)(operands);
    }
    return PluralCategory::Other;
}

} // namespace quorvel::l10n
