#include "announcements_state.h"

#include "views/account/account_rows.h"
#include "views/account/account_store.h"
#include "views/account/announcement_rules.h"

namespace quorvel::account {

AnnouncementsViewState::AnnouncementsViewState(QObject *parent) : AccountPageState(parent) {}

QCoro::Task<std::function<void()>> AnnouncementsViewState::fetch()
{
    const auto &deps = installedAccountDeps();
    const panel::QuorvelSession session = co_await requireSession();
    auto notices = co_await deps->service->fetchNotices(session);
    // Written on every load, the empty signature of no notices included.
    if (deps->settings)
        (void)storeText(*deps->settings, kReadSignatureKey, announcementSignature(notices));
    co_return [this, notices = std::move(notices)] { m_notices.setNotices(notices); };
}

void AnnouncementsViewState::clearData()
{
    m_notices.setNotices({});
}

} // namespace quorvel::account

#include "moc_announcements_state.cpp"
