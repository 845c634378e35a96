#pragma once
// The account pages' rules as plain functions: money, byte and date texts, the
// ticket level and state texts, the invitation link, the text of an attached
// image, the links found in a message, the name an uploaded image is sent
// under, the check-in day key and reward lines, and the support chat's address
// and navigation policy. The QML pages call them through AccountRules.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace quorvel::account {

/// "¥ " and the cents as yuan with exactly two decimals.
[[nodiscard]] QString formatMoney(std::int64_t cents);
/// 1024-based, at most four divisions (TB); no decimals for bytes, one otherwise.
[[nodiscard]] QString formatBytes(double bytes);
/// "-" for none or empty; whole up to 8 characters; else first 4, "...", last 4.
[[nodiscard]] QString shortTradeNo(const std::optional<QString> &tradeNo);
/// Month and day, two digits each, joined by "-"; "-" without a time.
[[nodiscard]] QString recordDate(const std::optional<QDateTime> &time);
/// The website address (ending with "/"), "#/register?code=" and the code URI-encoded.
[[nodiscard]] QString inviteLink(const QString &website, const QString &code);

/// The code kept selected after a load: the selected one while still listed, else the first; none without codes.
[[nodiscard]] std::optional<QString> selectedCodeAfterLoad(const QStringList &codes, const std::optional<QString> &selected);
/// The transfer button: at least one cent available and no transfer running.
[[nodiscard]] bool canTransfer(std::int64_t availableCents, bool transferring);
/// The transfer dialog's text for the whole available amount.
[[nodiscard]] QString transferPrompt(std::int64_t cents);

[[nodiscard]] QString ticketLevelText(int level);
/// Why a new ticket cannot be sent (title first, then description), or none.
[[nodiscard]] std::optional<QString> ticketSubmitError(const QString &title, const QString &description);
enum class TicketState { pending, replied, closed };
[[nodiscard]] TicketState ticketState(int status, int replyStatus);
[[nodiscard]] QString ticketStateText(TicketState state);
/// Local "yyyy-MM-dd HH:mm" (the year unpadded); "未知时间" without a time.
[[nodiscard]] QString ticketDateText(const std::optional<QDateTime> &time);
/// The field's text without trailing white space, a line break when not empty, "图片：" and the URL.
[[nodiscard]] QString appendImageUrl(const QString &fieldText, const QString &url);
/// Every http(s) link up to the next white space, in order, each once.
[[nodiscard]] QStringList extractUrls(const QString &text);
/// The picked file's own name on this platform (never a folder part); a fixed name when empty.
[[nodiscard]] QString uploadFileName(const QString &pickedPath);

[[nodiscard]] bool isAlreadyCheckedInMessage(const QString &text);
/// The settings key of the check-in day for an e-mail (trimmed, lower case); bare when empty.
[[nodiscard]] QString checkinKey(const QString &email);
/// The local date as year (unpadded), two-digit month and day joined by "-".
[[nodiscard]] QString dayKey(const QDate &date);
[[nodiscard]] std::optional<double> readNum(const QVariant &value);
[[nodiscard]] QStringList formatRewardLines(const QVariantMap &rewards);

/// What the subscription row says; no subscription is a separate text.
struct SubscriptionFacts
{
    QString planName;
    std::optional<std::int64_t> upload, download, total;
    std::optional<QDate> expiry;
};
[[nodiscard]] QString subscriptionText(const std::optional<SubscriptionFacts> &subscription);

/// https://<host>/chat/embed/?website_id=...[&user_email=...], values encoded.
[[nodiscard]] QUrl supportChatUrl(const QString &host, const QString &workspaceId, const QString &email);
/// What the chat window does with a navigation request.
enum class ChatNavigation { load, openInBrowser, refuse };
/// Only https pages of the configured chat host load in the window; other web
/// links go to the system browser; local files and every other scheme are refused.
[[nodiscard]] ChatNavigation chatNavigation(const QUrl &url, const QString &chatHost);
/// A page's request for a new window or a download never opens inside the chat:
/// web addresses go to the system browser, everything else is refused.
[[nodiscard]] ChatNavigation chatOutsideRequest(const QUrl &url);
/// Whether the chat page gets a browser right it asks for (the web view's feature
/// number: microphone, camera, both, location, screen, screen with sound,
/// notifications). None is granted, numbers the view adds later included: the user
/// opened a conversation, not a camera, a microphone, a screen share, their location
/// or desktop pop-ups, and the chat works by typing and by files the user picks.
[[nodiscard]] bool chatGrantsFeature(int feature);
/// The chat's own browser data (its session with the chat service): under the
/// LOCALAPPDATA folder when that is set, else under the client's cache folder.
[[nodiscard]] QString supportChatDataFolder(const QString &localAppData, const QString &cacheDir);

/// The rules for QML.
class AccountRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The check-in row's done mark; the provider's green, the same in both themes.
    Q_PROPERTY(QColor checkedColor READ checkedColor CONSTANT)
    /// The title of a pop-up announcement; the provider's blue, the same in both themes.
    Q_PROPERTY(QColor noticeBlue READ noticeBlue CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] QColor checkedColor() const { return QColor(0xFF17BF8F); }
    [[nodiscard]] QColor noticeBlue() const { return QColor(0xFF2F8AF7); }
    Q_INVOKABLE QString money(double cents) const { return formatMoney(static_cast<std::int64_t>(cents)); }
    Q_INVOKABLE QString bytes(double count) const { return formatBytes(count); }
    Q_INVOKABLE QString tradeNo(const QString &t) const { return shortTradeNo(t); }
    Q_INVOKABLE QString link(const QString &website, const QString &code) const { return inviteLink(website, code); }
    Q_INVOKABLE QString levelText(int level) const { return ticketLevelText(level); }
    Q_INVOKABLE QString stateText(int status, int replyStatus) const
    {
        return ticketStateText(ticketState(status, replyStatus));
    }
    Q_INVOKABLE bool isClosed(int status) const { return ticketState(status, 0) == TicketState::closed; }
    Q_INVOKABLE QString withImage(const QString &text, const QString &url) const { return appendImageUrl(text, url); }
    Q_INVOKABLE QStringList links(const QString &text) const { return extractUrls(text); }
};

} // namespace quorvel::account
