#pragma once
// The profiles screens' rules as plain functions: the edit form's and the URL
// dialog's validators (none means valid), the auto-update interval read from
// its text, the export file name, whether a card shows its usage, the grid's
// column count and the reorder sheet's move. QML reaches them through the ProfileRules singleton, so the
// pages and the tests judge alike.
#include "l10n/app_localizations.h"
#include "models/profile.h"
#include "models/runtime.h"
#include "widgets/subscription_line.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace quorvel::profiles {

using Verdict = std::optional<QString>;

[[nodiscard]] Verdict validateName(const QString &text, const l10n::AppLocalizations &messages);
[[nodiscard]] Verdict validateUrl(const QString &text, const l10n::AppLocalizations &messages);
/// The import dialog's check: "cannot be empty", then "must be a url".
[[nodiscard]] Verdict validateImportUrl(const QString &text, const l10n::AppLocalizations &messages);
/// Empty, then anything that is not a whole number of at least one minute.
[[nodiscard]] Verdict validateInterval(const QString &text, const l10n::AppLocalizations &messages);

/// Whole minutes, at least 1, written in decimal digits (surrounding blanks and
/// a leading "+" allowed); none for anything else, and for counts too large
/// to be held as microseconds.
[[nodiscard]] std::optional<qint64> parseIntervalMinutes(const QString &text);
/// The interval stored on save. With auto update on the form has already
/// checked the text; with it off (field hidden) a text that cannot be read
/// keeps `previous`.
[[nodiscard]] std::chrono::microseconds storedInterval(const QString &text, std::chrono::microseconds previous);
/// The interval field's start text: the duration in whole minutes.
[[nodiscard]] QString intervalText(std::chrono::microseconds interval);

/// The save dialog's suggested name: the display label without path separators
/// or control characters, so a label can never point the dialog elsewhere;
/// `fallback` when nothing usable is left.
[[nodiscard]] QString exportFileName(const QString &label, const QString &fallback);

/// The card's usage bar and line: only a URL profile with a quota shows one.
[[nodiscard]] std::optional<widgets::SubscriptionLine> cardSubscription(const models::Profile &profile,
                                                                        const l10n::AppLocalizations &messages);

/// The edit view's file line: the size as a traffic text, "  ·  ", the age as a last-update text.
[[nodiscard]] QString fileDescription(const models::FileInfo &info, const l10n::AppLocalizations &messages,
                                      const QDateTime &now = QDateTime::currentDateTime());

/// max(1, floor(width / 280)).
[[nodiscard]] int columnCount(double contentWidth);

/// The reorder sheet's move: `to` counts the moved row as still present.
template <typename T>
[[nodiscard]] QList<T> moved(QList<T> list, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= list.size())
        return list;
    if (from < to)
        --to;
    to = std::clamp<qsizetype>(to, 0, list.size() - 1);
    T item = list.takeAt(from);
    list.insert(to, std::move(item));
    return list;
}

/// The rules for QML; an empty text means valid.
class ProfileRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString name(const QString &text) const;
    Q_INVOKABLE QString url(const QString &text) const;
    Q_INVOKABLE QString importUrl(const QString &text) const;
    Q_INVOKABLE QString interval(const QString &text) const;
    Q_INVOKABLE QString exportFileName(const QString &label, const QString &fallback) const
    {
        return profiles::exportFileName(label, fallback);
    }
    Q_INVOKABLE int columnCount(double width) const { return profiles::columnCount(width); }
    Q_INVOKABLE QString lastUpdateText(const QDateTime &time) const;
};

} // namespace quorvel::profiles
