#pragma once
// The announcements' rules: notice content as plain text, the signatures that
// remember which notices were seen, the tagged selections, summaries and dates,
// and which dialog (if any) a check opens.
#include "panel/records.h"

#include <QList>
#include <QString>

namespace quorvel::account {

/// Settings keys of the seen signatures, shared by every account of the installation.
inline constexpr const char *kReadSignatureKey = "quorvel_announcement_read_signature";
inline constexpr const char *kForceReadSignatureKey = "quorvel_announcement_force_read_signature";
inline constexpr const char *kPopupSignatureKey = "quorvel_announcement_popup_signature";

[[nodiscard]] QString cleanNoticeContent(const QString &content);
/// Titles, cleaned contents and tags of the notices; the date takes no part. Empty for no notices.
[[nodiscard]] QString announcementSignature(const QList<panel::QuorvelNotice> &notices);
/// The notices of which a tag equals the given one once trimmed, in order.
[[nodiscard]] QList<panel::QuorvelNotice> noticesWithTag(const QList<panel::QuorvelNotice> &notices, const QString &tag);
[[nodiscard]] QString noticeSummary(const QString &content, int maxChars);
/// The date as read (not moved to local time); empty without one.
[[nodiscard]] QString formatNoticeDate(const std::optional<QDateTime> &date);
/// The bell's dot: notices exist and their signature is not the one the page last stored.
[[nodiscard]] bool hasUnread(const QString &signature, const QString &storedReadSignature);

/// What a check with pop-ups allowed shows: the must-read dialog wins over the pop-up one.
struct AnnouncementPopup
{
    enum class Kind { none, mustRead, popup } kind = Kind::none;
    QList<panel::QuorvelNotice> notices;
    QString signature; ///< written under the kind's key (must-read: once confirmed; pop-up: before showing)
};
[[nodiscard]] AnnouncementPopup announcementPopup(const QList<panel::QuorvelNotice> &notices,
                                                  const QString &storedForceRead, const QString &storedPopup);

} // namespace quorvel::account
