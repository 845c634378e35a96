#include "account_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

namespace quorvel::account {

QString formatMoney(std::int64_t cents)
{
    return QStringLiteral("¥ ") + QString::number(static_cast<double>(cents) / 100.0, 'f', 2);
}

QString formatBytes(double bytes)
{
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    int divisions = 0;
    while (bytes >= 1024.0 && divisions < 4) {
        bytes /= 1024.0;
        ++divisions;
    }
    return QString::number(bytes, 'f', divisions == 0 ? 0 : 1) + QLatin1Char(' ') + QLatin1String(units[divisions]);
}

QString shortTradeNo(const std::optional<QString> &tradeNo)
{
    if (!tradeNo || tradeNo->isEmpty())
        return QStringLiteral("-");
    if (tradeNo->size() <= 8)
        return *tradeNo;
    return tradeNo->left(4) + QStringLiteral("...") + tradeNo->right(4);
}

QString recordDate(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return QStringLiteral("-");
    const QDate day = time->toLocalTime().date();
    return QStringLiteral("%1-%2").arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString inviteLink(const QString &website, const QString &code)
{
    return website + QStringLiteral("#/register?code=") + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

std::optional<QString> selectedCodeAfterLoad(const QStringList &codes, const std::optional<QString> &selected)
{
    if (selected && codes.contains(*selected))
        return selected;
    if (codes.isEmpty())
        return selected;
    return codes.first();
}

bool canTransfer(std::int64_t availableCents, bool transferring)
{
    return availableCents >= 1 && !transferring;
}

QString transferPrompt(std::int64_t cents)
{
    return QStringLiteral("将 ") + formatMoney(cents) + QStringLiteral(" 划转到余额，用于购买套餐或抵扣订单。");
}

std::optional<QString> ticketSubmitError(const QString &title, const QString &description)
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("请输入工单标题");
    if (description.trimmed().isEmpty())
        return QStringLiteral("请输入问题描述");
    return std::nullopt;
}

QString ticketLevelText(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("重要");
    case 2:
        return QStringLiteral("紧急");
    default:
        return QStringLiteral("普通");
    }
}

TicketState ticketState(int status, int replyStatus)
{
    if (status == 1)
        return TicketState::closed;
    return replyStatus == 1 ? TicketState::replied : TicketState::pending;
}

QString ticketStateText(TicketState state)
{
    switch (state) {
    case TicketState::closed:
        return QStringLiteral("已关闭");
    case TicketState::replied:
        return QStringLiteral("已回复");
    case TicketState::pending:
        break;
    }
    return QStringLiteral("待回复");
}

QString ticketDateText(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return QStringLiteral("未知时间");
    const QDateTime local = time->toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    const QLatin1Char zero('0');
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(d.year())
        .arg(d.month(), 2, 10, zero)
        .arg(d.day(), 2, 10, zero)
        .arg(t.hour(), 2, 10, zero)
        .arg(t.minute(), 2, 10, zero);
}

QString appendImageUrl(const QString &fieldText, const QString &url)
{
    qsizetype end = fieldText.size();
    while (end > 0 && fieldText.at(end - 1).isSpace())
        --end;
    const QString image = QStringLiteral("图片：") + url;
    return end == 0 ? image : fieldText.left(end) + QLatin1Char('\n') + image;
}

QStringList extractUrls(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("https?://[^\\s]+"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QString link = it.next().captured(0);
        if (!link.isEmpty() && !found.contains(link))
            found.append(link);
    }
    return found;
}

QString uploadFileName(const QString &pickedPath)
{
    // The image host sees only the file's own name: folder names may carry the
    // user's account name, so the path never leaves the machine.
    const QString name = QFileInfo(pickedPath).fileName();
    return name.isEmpty() ? QStringLiteral("ticket-image.jpg") : name;
}

bool isAlreadyCheckedInMessage(const QString &text)
{
    for (const char *mark : {"已达到", "使用限制", "冷却", "cooldown"}) {
        if (text.contains(QString::fromUtf8(mark)))
            return true;
    }
    return false;
}

QString checkinKey(const QString &email)
{
    const QString bare = QStringLiteral("quorvel_daily_checkin_last_date");
    const QString normal = email.trimmed().toLower();
    return normal.isEmpty() ? bare : bare + QLatin1Char('_') + normal;
}

QString dayKey(const QDate &date)
{
    const QLatin1Char zero('0');
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month(), 2, 10, zero).arg(date.day(), 2, 10, zero);
}

std::optional<double> readNum(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
        const QString text = value.toString();
        if (!number.match(text).hasMatch())
            return std::nullopt;
        return text.trimmed().toDouble();
    }
    default:
        return std::nullopt;
    }
}

namespace {

std::optional<std::int64_t> positiveRounded(const QVariantMap &map, const QString &key)
{
    const auto n = readNum(map.value(key));
    if (!n || !(*n > 0))
        return std::nullopt;
    return static_cast<std::int64_t>(std::llround(*n));
}

} // namespace

QStringList formatRewardLines(const QVariantMap &rewards)
{
    QStringList lines;
    if (const auto v = positiveRounded(rewards, QStringLiteral("balance")))
        lines << QStringLiteral("余额 +") + formatMoney(*v);
    if (const auto v = positiveRounded(rewards, QStringLiteral("transfer_enable")))
        lines << QStringLiteral("流量 +") + formatBytes(static_cast<double>(*v));
    if (const auto v = positiveRounded(rewards, QStringLiteral("expire_days")))
        lines << QStringLiteral("有效期 +%1 天").arg(*v);
    if (const auto v = positiveRounded(rewards, QStringLiteral("device_limit")))
        lines << QStringLiteral("设备数 +%1").arg(*v);
    const QVariant reset = rewards.value(QStringLiteral("reset_package"));
    if (reset.typeId() == QMetaType::Bool && reset.toBool())
        lines << QStringLiteral("已获得流量重置");
    if (positiveRounded(rewards, QStringLiteral("plan_id"))) {
        if (const auto days = positiveRounded(rewards, QStringLiteral("plan_validity_days")))
            lines << QStringLiteral("套餐奖励 %1 天").arg(*days);
        else
            lines << QStringLiteral("套餐奖励已发放");
    }
    if (lines.isEmpty() && !rewards.isEmpty())
        lines << QStringLiteral("奖励已发放");
    return lines;
}

QString subscriptionText(const std::optional<SubscriptionFacts> &subscription)
{
    if (!subscription)
        return QStringLiteral("正在同步订阅信息");
    QStringList parts;
    if (!subscription->planName.isEmpty())
        parts << subscription->planName;
    if (subscription->total && *subscription->total > 0) {
        const auto used = subscription->upload.value_or(0) + subscription->download.value_or(0);
        parts << formatBytes(static_cast<double>(used)) + QStringLiteral(" / ")
                     + formatBytes(static_cast<double>(*subscription->total));
    }
    if (subscription->expiry)
        parts << QStringLiteral("到期 ") + dayKey(*subscription->expiry);
    return parts.isEmpty() ? QStringLiteral("订阅已同步") : parts.join(QStringLiteral("  "));
}

QUrl supportChatUrl(const QString &host, const QString &workspaceId, const QString &email)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/chat/embed/"));
    QUrlQuery query;
    const auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    query.addQueryItem(QStringLiteral("website_id"), encoded(workspaceId));
    if (!email.isEmpty())
        query.addQueryItem(QStringLiteral("user_email"), encoded(email));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

ChatNavigation chatNavigation(const QUrl &url, const QString &chatHost)
{
    if (!url.isValid())
        return ChatNavigation::refuse;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return ChatNavigation::refuse;
    if (url.host().isEmpty())
        return ChatNavigation::refuse;
    const bool chatPage = scheme == QLatin1String("https") && url.userInfo().isEmpty() && url.port(443) == 443
                          && url.host().compare(chatHost, Qt::CaseInsensitive) == 0;
    return chatPage ? ChatNavigation::load : ChatNavigation::openInBrowser;
}

ChatNavigation chatOutsideRequest(const QUrl &url)
{
    // A new window of the chat's own host leaves too: the chat window holds one page.
    return chatNavigation(url, QString()) == ChatNavigation::refuse ? ChatNavigation::refuse
                                                                     : ChatNavigation::openInBrowser;
}

bool chatGrantsFeature(int /*feature*/)
{
    return false;
}

QString supportChatDataFolder(const QString &localAppData, const QString &cacheDir)
{
    const QString base = localAppData.isEmpty() ? cacheDir : localAppData;
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("QuorvelCrisp")));
}

} // namespace quorvel::account

#include "moc_account_rules.cpp"
