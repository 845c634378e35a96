#include "l10n/locale_names.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace quorvel::l10n {

namespace {

bool isSeparator(QChar c)
{
    return c == u'_' || c == u'-';
}

// Index of the separator that splits a language code from the rest, or -1. Only two- and
// three-letter language codes count.
qsizetype languageSeparator(const QString &name)
{
    for (qsizetype i : {qsizetype(2), qsizetype(3)}) {
        if (name.size() > i && isSeparator(name.at(i)))
            return i;
    }
    return -1;
}

} // namespace

QString localeNameOf(const LocaleId &locale)
{
    if (locale.country.has_value() && locale.country->isEmpty())
        return locale.language;
    QString name = locale.language;
    if (locale.script.has_value() && !locale.script->isEmpty())
        name += u'_' + *locale.script;
    if (locale.country.has_value())
        name += u'_' + *locale.country;
    return name;
}

LocaleId localeIdFromName(const QString &name)
{
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[-_]")));
    LocaleId locale{parts.value(0), std::nullopt, std::nullopt};
    qsizetype next = 1;
    if (parts.size() > next && parts.at(next).size() == 4)
        locale.script = parts.at(next++);
    if (parts.size() > next)
        locale.country = parts.mid(next).join(u'_');
    return locale;
}

QString canonicalLocaleName(const QString &name)
{
    if (name == u"C")
        return QStringLiteral("en_ISO");
    if (name.size() <= 4)
        return name;
    const qsizetype separator = languageSeparator(name);
    if (separator < 0)
        return name;
    const QString head = name.left(separator);
    QString tail = name.mid(separator + 1);
    if (tail.size() < 4)
        tail = tail.toUpper();
    return head + u'_' + tail;
}

QString languagePartOf(const QString &name)
{
    const qsizetype separator = languageSeparator(name);
    if (separator >= 0)
        return name.left(separator).toLower();
    if (name.size() == 2 || name.size() == 3)
        return name.toLower();
    return name;
}

QString aliasOf(const QString &name)
{
    static const std::array<std::pair<const char16_t *, const char16_t *>, 4> swaps{{
        {u"iw", u"he"},
        {u"fil", u"tl"},
        {u"id", u"in"},
        {u"no", u"nb"},
    }};
    for (const auto &[older, newer] : swaps) {
        if (name == older)
            return QString::fromUtf16(newer);
        if (name == newer)
            return QString::fromUtf16(older);
    }
    return name;
}

QStringList candidateNames(const QString &name)
{
    const QString canonical = canonicalLocaleName(name);
    const QString language = languagePartOf(name);
    return {name, canonical, language, aliasOf(name), aliasOf(language), aliasOf(canonical)};
}

} // namespace quorvel::l10n
