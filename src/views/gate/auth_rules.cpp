#include "views/gate/auth_rules.h"

#include <QRegularExpression>

namespace quorvel::gate {

namespace {
bool isAsciiUpper(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isAsciiLower(QChar c) { return c >= u'a' && c <= u'z'; }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

bool isValidEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[^@\\s]+@[^@\\s]+\\.[^@\\s]+\\z"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

int passwordScore(const QString &text)
{
    if (text.isEmpty())
        return 0;
    int score = 0;
    if (text.size() >= 8)
        ++score;
    if (text.size() >= 12)
        ++score;
    bool upper = false, lower = false, digit = false, other = false;
    for (const QChar c : text) {
        if (isAsciiUpper(c))
            upper = true;
        else if (isAsciiLower(c))
            lower = true;
        else if (isAsciiDigit(c))
            digit = true;
        else
            other = true;
    }
    score += (upper && lower) ? 1 : 0;
    score += digit ? 1 : 0;
    score += other ? 1 : 0;
    return std::clamp(score, 1, 5);
}

Verdict validateLoginEmail(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("请输入邮箱");
    return std::nullopt;
}

Verdict validateLoginPassword(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("请输入密码");
    return std::nullopt;
}

Verdict validateEmailField(const QString &text)
{
    if (!isValidEmail(text.trimmed()))
        return QStringLiteral("请输入正确的邮箱");
    return std::nullopt;
}

Verdict validateNewPassword(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("请输入密码");
    if (text.size() < 8)
        return QStringLiteral("密码至少 8 位");
    return std::nullopt;
}

Verdict validateConfirm(const QString &confirm, const QString &password, const QString &emptyText)
{
    if (confirm.isEmpty())
        return emptyText;
    if (confirm != password)
        return QStringLiteral("两次输入的密码不一致");
    return std::nullopt;
}

Verdict validateEmailCode(const QString &text, bool required)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return required ? Verdict(QStringLiteral("请输入邮箱验证码")) : std::nullopt;
    const bool sixDigits = code.size() == 6 && std::all_of(code.begin(), code.end(), isAsciiDigit);
    if (!sixDigits)
        return QStringLiteral("验证码为 6 位数字");
    return std::nullopt;
}

Verdict validateEmailName(const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return QStringLiteral("请输入邮箱");
    if (name.contains(u'@') || std::any_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); }))
        return QStringLiteral("只需输入 @ 前面的部分");
    return std::nullopt;
}

Verdict validateSuffix(const QString &suffix)
{
    if (suffix.isEmpty())
        return QStringLiteral("请选择后缀");
    return std::nullopt;
}

Verdict validateInviteCode(const QString &text, bool required)
{
    if (required && text.trimmed().isEmpty())
        return QStringLiteral("请输入邀请码");
    return std::nullopt;
}

Verdict checkPasswordBeforeCode(const QString &password, const QString &confirm, CodeForm form)
{
    const bool reset = form == CodeForm::reset;
    if (password.isEmpty())
        return reset ? QStringLiteral("请先输入新密码") : QStringLiteral("请先输入密码");
    if (password.size() < 8)
        return QStringLiteral("密码至少 8 位");
    if (confirm.isEmpty())
        return reset ? QStringLiteral("请先确认新密码") : QStringLiteral("请先确认密码");
    if (confirm != password)
        return QStringLiteral("两次输入的密码不一致");
    return std::nullopt;
}

QString codeButtonLabel(int countdown, bool locked)
{
    if (countdown >= 1)
        return QStringLiteral("%1s").arg(countdown);
    return locked ? QStringLiteral("发送中") : QStringLiteral("发送");
}

QString registrationEmail(const QString &fullField, const QString &nameField, const QStringList &suffixes,
                          const QString &selectedSuffix)
{
    if (!suffixes.isEmpty() && !selectedSuffix.isEmpty())
        return nameField.trimmed() + u'@' + selectedSuffix;
    return fullField.trimmed();
}

QColor strengthColor(int score)
{
    switch (score) {
    case 2:
        return QColor(0xFFFFA94D);
    case 3:
        return QColor(0xFFFFD43B);
    case 4:
        return QColor(0xFF69DB7C);
    case 5:
        return QColor(0xFF9CE9BE);
    default:
        return score <= 1 ? QColor(0xFFFF6B6B) : QColor(0xFF9CE9BE);
    }
}

std::optional<QUrl> openableTermsUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // A link without a host would open nothing useful in a browser, or a local file.
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace quorvel::gate

#include "moc_auth_rules.cpp"
