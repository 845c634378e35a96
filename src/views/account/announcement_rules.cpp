#include "announcement_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvel::account {

QString cleanNoticeContent(const QString &content)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression heading(QStringLiteral("^\\s{0,3}#{1,6}\\s+"));
    static const QRegularExpression bullet(QStringLiteral("^\\s*\\*\\s+"));
    QString text = content;
    text.replace(lineBreak, QStringLiteral("\n"));
    text.remove(tag);
    // "&amp;" goes before "&lt;": "&amp;lt;" was meant to read "&lt;" and so ends as "<".
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    for (QString &line : lines) {
        line.remove(heading);
        line.replace(bullet, QStringLiteral("• "));
        line.remove(QStringLiteral("**"));
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString announcementSignature(const QList<panel::QuorvelNotice> &notices)
{
    QStringList parts;
    parts.reserve(notices.size());
    for (const auto &n : notices)
        parts << n.title + QLatin1Char('\n') + cleanNoticeContent(n.content) + QLatin1Char('\n') + n.tags.join(QLatin1Char(','));
    return parts.join(QStringLiteral("\n---quorvel-notice---\n")).trimmed();
}

QList<panel::QuorvelNotice> noticesWithTag(const QList<panel::QuorvelNotice> &notices, const QString &tag)
{
    QList<panel::QuorvelNotice> found;
    for (const auto &n : notices) {
        if (std::any_of(n.tags.begin(), n.tags.end(), [&](const QString &t) { return t.trimmed() == tag; }))
            found << n;
    }
    return found;
}

QString noticeSummary(const QString &content, int maxChars)
{
    static const QRegularExpression blankLines(QStringLiteral("\n{2,}"));
    QString text = cleanNoticeContent(content);
    text.replace(blankLines, QStringLiteral("\n"));
    if (text.size() <= maxChars)
        return text;
    QString cut = text.left(maxChars);
    qsizetype end = cut.size();
    while (end > 0 && cut.at(end - 1).isSpace())
        --end;
    cut.truncate(end);
    return cut + QStringLiteral("...");
}

QString formatNoticeDate(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return {};
    const QDate d = date->date();
    const QLatin1Char zero('0');
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month(), 2, 10, zero).arg(d.day(), 2, 10, zero);
}

bool hasUnread(const QString &signature, const QString &storedReadSignature)
{
    return !signature.isEmpty() && signature != storedReadSignature;
}

AnnouncementPopup announcementPopup(const QList<panel::QuorvelNotice> &notices, const QString &storedForceRead,
                                    const QString &storedPopup)
{
    const auto mustRead = noticesWithTag(notices, QStringLiteral("强制"));
    const QString mustSignature = announcementSignature(mustRead);
    if (!mustSignature.isEmpty() && mustSignature != storedForceRead)
        return {AnnouncementPopup::Kind::mustRead, mustRead, mustSignature};
    const auto popups = noticesWithTag(notices, QStringLiteral("弹窗"));
    const QString popupSignature = announcementSignature(popups);
    if (!popupSignature.isEmpty() && popupSignature != storedPopup)
        return {AnnouncementPopup::Kind::popup, popups, popupSignature};
    return {};
}

} // namespace quorvel::account
