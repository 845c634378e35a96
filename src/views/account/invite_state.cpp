#include "invite_state.h"

#include "panel/api.h"
#include "views/account/account_rows.h"
#include "views/account/account_rules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <exception>

namespace quorvel::account {

InviteViewState::InviteViewState(QObject *parent) : AccountPageState(parent) {}

void InviteViewState::setTab(int tab)
{
    if (tab < 0 || tab > 2 || tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

QStringList InviteViewState::codes() const
{
    QStringList out;
    if (m_data)
        for (const auto &code : m_data->codes)
            out << code.code;
    return out;
}

QString InviteViewState::link() const
{
    const auto &deps = installedAccountDeps();
    if (!m_selected || m_selected->isEmpty())
        return {};
    return inviteLink(deps ? deps->website : QString(), *m_selected);
}

QString InviteViewState::registeredText() const
{
    return m_data ? QString::number(m_data->stats.registeredUsers) : QString();
}

QString InviteViewState::rateText() const
{
    return m_data ? QString::number(m_data->stats.commissionRate) + QLatin1Char('%') : QString();
}

QString InviteViewState::pendingText() const
{
    return m_data ? formatMoney(m_data->stats.pendingCommissionCents) : QString();
}

QString InviteViewState::availableText() const
{
    return m_data ? formatMoney(m_data->stats.availableCommissionCents) : QString();
}

QString InviteViewState::balanceText() const
{
    return m_data ? formatMoney(m_data->stats.balanceCents) : QString();
}

bool InviteViewState::canTransfer() const
{
    return account::canTransfer(m_data ? m_data->stats.availableCommissionCents : 0, m_transferring);
}

void InviteViewState::selectCode(const QString &code)
{
    if (!m_data || m_selected == code || !codes().contains(code))
        return;
    m_selected = code;
    Q_EMIT dataChanged();
}

QCoro::Task<std::function<void()>> InviteViewState::fetch()
{
    const auto &deps = installedAccountDeps();
    const panel::QuorvelSession session = co_await requireSession();
    // Both calls are under way before either is awaited; the first failure fails the load.
    auto inviteCall = deps->service->fetchInviteData(session);
    auto recordsCall = deps->service->fetchCommissionRecords(session);
    std::exception_ptr failure;
    std::optional<panel::QuorvelInviteData> invite;
    QList<panel::QuorvelCommissionRecord> records;
    try {
        invite = co_await std::move(inviteCall);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        records = co_await std::move(recordsCall);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return [this, data = std::move(*invite), records = std::move(records)]() mutable {
        QStringList listed;
        for (const auto &code : data.codes)
            listed << code.code;
        m_data = std::move(data);
        m_selected = selectedCodeAfterLoad(listed, m_selected);
        m_records.setRecords(records);
        Q_EMIT dataChanged();
        Q_EMIT busyChanged();
    };
}

void InviteViewState::clearData()
{
    m_data.reset();
    m_selected.reset();
    m_records.setRecords({});
    Q_EMIT dataChanged();
    Q_EMIT busyChanged();
}

void InviteViewState::createCode()
{
    auto task = createCodeTask();
    Q_UNUSED(task);
}

QCoro::Task<> InviteViewState::createCodeTask()
{
    if (m_creating)
        co_return;
    QPointer self(this);
    m_creating = true;
    Q_EMIT busyChanged();
    try {
        const auto &deps = installedAccountDeps();
        const panel::QuorvelSession session = co_await requireSession();
        co_await deps->service->createInviteCode(session);
        accountToast(QStringLiteral("邀请码已生成"));
        if (self)
            refresh();
    } catch (...) {
        accountToast(panel::quorvelFriendlyError(std::current_exception()));
    }
    if (self) {
        m_creating = false;
        Q_EMIT busyChanged();
    }
}

void InviteViewState::requestTransfer()
{
    if (!canTransfer())
        return;
    Q_EMIT transferRequested(transferPrompt(m_data->stats.availableCommissionCents));
}

void InviteViewState::confirmTransfer()
{
    auto task = transferTask();
    Q_UNUSED(task);
}

QCoro::Task<> InviteViewState::transferTask()
{
    if (!canTransfer())
        co_return;
    const qint64 amount = m_data->stats.availableCommissionCents;
    QPointer self(this);
    m_transferring = true;
    Q_EMIT busyChanged();
    try {
        const auto &deps = installedAccountDeps();
        const panel::QuorvelSession session = co_await requireSession();
        co_await deps->service->transferCommissionToBalance(session, amount);
        accountToast(QStringLiteral("佣金已划转到余额"));
        if (self)
            refresh();
    } catch (...) {
        accountToast(panel::quorvelFriendlyError(std::current_exception()));
    }
    if (self) {
        m_transferring = false;
        Q_EMIT busyChanged();
    }
}

void InviteViewState::copy(const QString &text)
{
    const auto &deps = installedAccountDeps();
    if (deps && deps->copyText)
        deps->copyText(text);
    else if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    accountToast(QStringLiteral("已复制"));
}

} // namespace quorvel::account

#include "moc_invite_state.cpp"
