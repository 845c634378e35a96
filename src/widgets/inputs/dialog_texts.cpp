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

QString DialogTexts::fieldError(const QString &ownError, const QString &text, const QString &labelKey)
{
    return !ownError.isEmpty() ? ownError : emptyError(text, labelKey);
}

} // namespace quorvel::widgets
