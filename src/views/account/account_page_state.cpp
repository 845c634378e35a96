#include "account_page_state.h"

#include "panel/api.h"
#include "views/account/account_rows.h"

#include <QPointer>

namespace quorvel::account {

AccountPageState::AccountPageState(QObject *parent) : QObject(parent)
{
    const auto &deps = installedAccountDeps();
    if (!deps || !deps->service)
        return;
    QPointer self(this);
    deps->service->sessionNotifier.addListener([self](const std::optional<panel::QuorvelSession> &session) {
        if (!self || session)
            return;
        // A pending load belongs to the old session: it must not refill the page.
        ++self->m_generation;
        self->clearData();
        self->setStatus(QStringLiteral("error"), QStringLiteral("请先登录"));
    });
}

void AccountPageState::refresh()
{
    auto task = refreshTask();
    Q_UNUSED(task);
}

QCoro::Task<> AccountPageState::refreshTask()
{
    QPointer self(this);
    const int generation = ++m_generation;
    setStatus(QStringLiteral("loading"));
    std::function<void()> apply;
    QString error;
    try {
        apply = co_await fetch();
    } catch (...) {
        error = panel::quorvelFriendlyError(std::current_exception());
    }
    if (!self || generation != m_generation)
        co_return;
    if (apply) {
        apply();
        setStatus(QStringLiteral("ready"));
    } else {
        loadFailed();
        setStatus(QStringLiteral("error"), error);
    }
}

void AccountPageState::setStatus(const QString &status, const QString &error)
{
    if (status == m_status && error == m_errorText)
        return;
    m_status = status;
    m_errorText = error;
    Q_EMIT statusChanged();
}

} // namespace quorvel::account

#include "moc_account_page_state.cpp"
