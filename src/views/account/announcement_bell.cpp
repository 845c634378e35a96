#include "announcement_bell.h"

#include "views/account/account_rows.h"
#include "views/account/account_store.h"
#include "views/account/announcement_rules.h"

#include <QPointer>

#include <stdexcept>

namespace quorvel::account {

AnnouncementBellState::AnnouncementBellState(QObject *parent) : QObject(parent) {}

AnnouncementBellState::~AnnouncementBellState()
{
    // A check waiting on a dialog ends (it sees the bell gone).
    if (m_answer)
        m_answer->cancel();
}

void AnnouncementBellState::check(bool allowPopup)
{
    auto task = checkTask(allowPopup);
    Q_UNUSED(task);
}

void AnnouncementBellState::answerDialog(const QString &action)
{
    if (m_answer)
        m_answer->complete(action);
}

QCoro::Task<> AnnouncementBellState::checkTask(bool allowPopup)
{
    if (m_checking)
        co_return;
    QPointer self(this);
    m_checking = true;
    Q_EMIT changed();
    try {
        const auto &deps = installedAccountDeps();
        const auto session = co_await lookUpSession();
        if (self && session && deps && deps->service && deps->settings) {
            const auto notices = co_await deps->service->fetchNotices(*session);
            if (!deps || !deps->settings)
                throw std::runtime_error("the account pages' dependencies went away");
            const QString signature = announcementSignature(notices);
            if (self) {
                m_hasUnread = account::hasUnread(signature, storedText(*deps->settings, kReadSignatureKey));
                Q_EMIT changed();
            }
            const AnnouncementPopup popup =
                announcementPopup(notices, storedText(*deps->settings, kForceReadSignatureKey),
                                  storedText(*deps->settings, kPopupSignatureKey));
            if (self && allowPopup && popup.kind != AnnouncementPopup::Kind::none) {
                const bool mustRead = popup.kind == AnnouncementPopup::Kind::mustRead;
                // A pop-up list shows once, however its dialog is closed.
                if (!mustRead)
                    (void)storeText(*deps->settings, kPopupSignatureKey, popup.signature);
                const auto &first = popup.notices.first();
                const QString more = popup.notices.size() > 1
                                         ? QStringLiteral("还有 %1 条公告，请点击查看详情。").arg(popup.notices.size() - 1)
                                         : QString();
                common::Completion<QString> answer;
                m_answer = answer;
                Q_EMIT dialogRequested(first.title, formatNoticeDate(first.date), noticeSummary(first.content, 150),
                                       more, mustRead);
                const auto action = co_await answer.wait(this);
                if (self)
                    m_answer.reset();
                const bool pressed = action && (*action == QLatin1String("read") || *action == QLatin1String("detail"));
                // Must-read notices count as confirmed only by a button.
                if (pressed && mustRead && deps && deps->settings)
                    (void)storeText(*deps->settings, kForceReadSignatureKey, popup.signature);
                if (self && action && *action == QLatin1String("detail"))
                    Q_EMIT detailRequested(first.title, formatNoticeDate(first.date), cleanNoticeContent(first.content));
            }
        }
    } catch (...) {
        // The bell never reports an error: the dot keeps its last state.
    }
    if (self) {
        m_checking = false;
        Q_EMIT changed();
    }
}

} // namespace quorvel::account

#include "moc_announcement_bell.cpp"
