#pragma once
// The sign-in pages' rules as plain functions: field validators (none means
// valid), the password strength score, the code button's label, the strength
// and background colours and the terms link check. The QML pages call them
// through the AuthRules singleton so the pages and the gate judge alike.
#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel::gate {

using Verdict = std::optional<QString>;

/// Name, at sign, host with a dot that has a character on each side; no blanks, one at sign.
[[nodiscard]] bool isValidEmail(const QString &text);
/// 0 for an empty text, else 1 to 5 (length 8 and 12, both cases, a digit, anything else).
[[nodiscard]] int passwordScore(const QString &text);

[[nodiscard]] Verdict validateLoginEmail(const QString &text);
[[nodiscard]] Verdict validateLoginPassword(const QString &text);
/// The e-mail field of the reset page: the trimmed text must be a valid address.
[[nodiscard]] Verdict validateEmailField(const QString &text);
/// The default validator of a new password: present and at least 8 UTF-16 units.
[[nodiscard]] Verdict validateNewPassword(const QString &text);
[[nodiscard]] Verdict validateConfirm(const QString &confirm, const QString &password, const QString &emptyText);
[[nodiscard]] Verdict validateEmailCode(const QString &text, bool required);
[[nodiscard]] Verdict validateEmailName(const QString &text);
[[nodiscard]] Verdict validateSuffix(const QString &suffix);
[[nodiscard]] Verdict validateInviteCode(const QString &text, bool required);

enum class CodeForm { registration, reset };
/// What must hold before a code is requested (first failure wins).
[[nodiscard]] Verdict checkPasswordBeforeCode(const QString &password, const QString &confirm, CodeForm form);
[[nodiscard]] QString codeButtonLabel(int countdown, bool locked);
/// The e-mail a registration sends: name "@" suffix when a suffix is in use, else the full field.
[[nodiscard]] QString registrationEmail(const QString &fullField, const QString &nameField,
                                        const QStringList &suffixes, const QString &selectedSuffix);

[[nodiscard]] QColor strengthColor(int score);
/// The terms address when it may be opened (http or https with a host), else none.
[[nodiscard]] std::optional<QUrl> openableTermsUrl(const QString &text);

/// The fixed sign-in palette; it follows neither the theme nor dark mode.
namespace palette {
// A shade deeper than the sign-in blue (0xFF0C84FF): that one gives white labels on the
// primary button and the small links on white only 3.6:1; this one gives 4.9:1.
inline const QColor accent{0xFF0A70D8};
inline const QColor fieldText{0xFF27313E};
// Hints, subtitles, small print and text buttons: a shade darker than the sign-in grey
// (0xFF7C8797, 3.6:1 on white) so that small text reaches 4.6:1.
inline const QColor hint{0xFF6D7684};
inline const QColor border{0xFFE2E7EC};
// The success message: a darker shade of the sign-in green (0xFF17BF8F), which reads at
// only 2.4:1 on the white page; this one reaches 5.2:1.
inline const QColor success{0xFF0E7C5C};
inline const QColor page{0xFFFFFFFF};
} // namespace palette

/// The rules for QML; empty text means valid.
class AuthRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor fieldText READ fieldText CONSTANT)
    Q_PROPERTY(QColor hint READ hint CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor page READ page CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] QColor accent() const { return palette::accent; }
    [[nodiscard]] QColor fieldText() const { return palette::fieldText; }
    [[nodiscard]] QColor hint() const { return palette::hint; }
    [[nodiscard]] QColor border() const { return palette::border; }
    [[nodiscard]] QColor success() const { return palette::success; }
    [[nodiscard]] QColor page() const { return palette::page; }

    Q_INVOKABLE bool isValidEmail(const QString &text) const { return gate::isValidEmail(text); }
    Q_INVOKABLE int passwordScore(const QString &text) const { return gate::passwordScore(text); }
    Q_INVOKABLE QString loginEmail(const QString &t) const { return validateLoginEmail(t).value_or(QString()); }
    Q_INVOKABLE QString loginPassword(const QString &t) const { return validateLoginPassword(t).value_or(QString()); }
    Q_INVOKABLE QString emailField(const QString &t) const { return validateEmailField(t).value_or(QString()); }
    Q_INVOKABLE QString newPassword(const QString &t) const { return validateNewPassword(t).value_or(QString()); }
    Q_INVOKABLE QString confirm(const QString &c, const QString &p, const QString &emptyText) const
    {
        return validateConfirm(c, p, emptyText).value_or(QString());
    }
    Q_INVOKABLE QString emailCode(const QString &t, bool required) const
    {
        return validateEmailCode(t, required).value_or(QString());
    }
    Q_INVOKABLE QString emailName(const QString &t) const { return validateEmailName(t).value_or(QString()); }
    Q_INVOKABLE QString suffix(const QString &t) const { return validateSuffix(t).value_or(QString()); }
    Q_INVOKABLE QString inviteCode(const QString &t, bool required) const
    {
        return validateInviteCode(t, required).value_or(QString());
    }
    /// `reset` picks the reset page's texts.
    Q_INVOKABLE QString beforeCode(const QString &password, const QString &confirm, bool reset) const
    {
        return checkPasswordBeforeCode(password, confirm, reset ? CodeForm::reset : CodeForm::registration)
            .value_or(QString());
    }
    Q_INVOKABLE QString codeLabel(int countdown, bool locked) const { return codeButtonLabel(countdown, locked); }
    Q_INVOKABLE QString registrationEmail(const QString &full, const QString &name, const QStringList &suffixes,
                                          const QString &selected) const
    {
        return gate::registrationEmail(full, name, suffixes, selected);
    }
    Q_INVOKABLE QColor strengthColor(int score) const { return gate::strengthColor(score); }
    Q_INVOKABLE bool isOpenableTerms(const QString &text) const { return openableTermsUrl(text).has_value(); }
};

} // namespace quorvel::gate
