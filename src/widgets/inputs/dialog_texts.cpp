#include "widgets/inputs/dialog_texts.h"

#include "l10n/app_localizations.h"

namespace quorvel::widgets {

DialogTexts::DialogTexts(QObject *parent) : QObject(parent)
{
    connect(&l10n::LocaleNotifier::instance(), &l10n::LocaleNotifier::localeChanged, this, [this] {
        ++m_revision;
        emit revisionChanged();
    });
}

QString DialogTexts::tr(const QString &key)
{
    return l10n::AppLocalizations().text(key);
}

QString DialogTexts::format(const QString &key, const QString &value)
{
    return l10n::AppLocalizations().format(key, value);
}

QString DialogTexts::emptyError(const QString &text, const QString &labelKey)
{
    return text.isEmpty() ? format(QStringLiteral("emptyTip"), tr(labelKey)) : QString();
}

bool DialogTexts::hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph) {
            return true;
        }
    }
    return false;
}

QString DialogTexts::fieldError(const QString &ownError, const QString &text, const QString &labelKey)
{
    if (!ownError.isEmpty()) {
        return ownError;
    }
    // List and map entries are one line each: a pasted tab or line break would split or
    // corrupt the entry once written into the configuration.
    if (hasControlCharacters(text)) {
        return format(QStringLiteral("oneLineTip"), tr(labelKey));
    }
    return emptyError(text, labelKey);
}

} // namespace quorvel::widgets

#include "moc_dialog_texts.cpp"
