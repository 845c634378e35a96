#include "account_rows.h"

#include "panel/api.h"
#include "views/account/account_rules.h"
#include "views/account/account_store.h"

#include <QJsonDocument>
#include <QPointer>

namespace quorvel::account {

namespace {

std::optional<AccountDeps> &depsSlot()
{
    static std::optional<AccountDeps> deps;
    return deps;
}

std::optional<SubscriptionFacts> factsOf(const std::optional<panel::QuorvelSubscription> &s)
{
    if (!s)
        return std::nullopt;
    SubscriptionFacts facts;
    facts.planName = s->planName.value_or(QString());
    facts.upload = s->uploadBytes;
    facts.download = s->downloadBytes;
    facts.total = s->totalBytes;
    if (s->expiresAt)
        facts.expiry = s->expiresAt->toLocalTime().date();
    return facts;
}

QVariantMap rewardsOf(const decltype(panel::QuorvelGiftCardRedeemResult::rewards) &rewards)
{
    if (!rewards.is_object())
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(rewards.dump())).toVariant().toMap();
}

} // namespace

void installAccountDeps(std::optional<AccountDeps> deps)
{
    depsSlot() = std::move(deps);
}

const std::optional<AccountDeps> &installedAccountDeps()
{
    return depsSlot();
}

QCoro::Task<std::optional<panel::QuorvelSession>> lookUpSession()
{
    const auto &deps = installedAccountDeps();
    if (!deps || !deps->service)
        co_return std::nullopt;
    if (auto current = deps->service->sessionNotifier.value())
        co_return current;
    co_return co_await deps->service->restoreSession();
}

QCoro::Task<panel::QuorvelSession> requireSession()
{
    auto current = co_await lookUpSession();
    if (!current)
        throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
    co_return *current;
}

void accountToast(const QString &text)
{
    const auto &deps = installedAccountDeps();
    if (deps && deps->toast)
        deps->toast(text);
}

AccountRowsState::AccountRowsState(QObject *parent) : QObject(parent)
{
    const auto &deps = installedAccountDeps();
    if (!deps || !deps->service)
        return;
    QPointer self(this);
    deps->service->sessionNotifier.addListener([self](const auto &) {
        if (self)
            Q_EMIT self->accountChanged();
    });
    deps->service->subscriptionNotifier.addListener([self](const auto &) {
        if (self)
            Q_EMIT self->accountChanged();
    });
    auto task = loadCheckinState();
    Q_UNUSED(task);
}

QString AccountRowsState::accountTitle() const
{
    const auto &deps = installedAccountDeps();
    const auto session = deps && deps->service ? deps->service->sessionNotifier.value() : std::nullopt;
    return session ? session->email : QStringLiteral("未登录");
}

QString AccountRowsState::subscriptionText() const
{
    const auto &deps = installedAccountDeps();
    if (!deps || !deps->service)
        return account::subscriptionText(std::nullopt);
    return account::subscriptionText(factsOf(deps->service->subscriptionNotifier.value()));
}

QCoro::Task<std::optional<panel::QuorvelSession>> AccountRowsState::session()
{
    return lookUpSession();
}

void AccountRowsState::toast(const QString &text) const
{
    accountToast(text);
}

void AccountRowsState::refreshSubscription()
{
    auto task = refreshSubscriptionTask();
    Q_UNUSED(task);
}

void AccountRowsState::checkin()
{
    auto task = checkinTask();
    Q_UNUSED(task);
}

void AccountRowsState::openSupport()
{
    auto task = openSupportTask();
    Q_UNUSED(task);
}

void AccountRowsState::logout()
{
    auto task = logoutTask();
    Q_UNUSED(task);
}

QCoro::Task<> AccountRowsState::loadCheckinState()
{
    QPointer self(this);
    const auto current = co_await session();
    const auto &deps = installedAccountDeps();
    if (!self || !deps || !deps->settings)
        co_return;
    const bool checked = checkedInOn(*deps->settings, current ? current->email : QString(), deps->today());
    if (checked != m_checkedToday) {
        m_checkedToday = checked;
        Q_EMIT checkinChanged();
    }
}

QCoro::Task<> AccountRowsState::refreshSubscriptionTask()
{
    if (m_refreshing)
        co_return;
    QPointer self(this);
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    try {
        const auto &deps = installedAccountDeps();
        const auto current = co_await session();
        if (!current || !deps)
            throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
        co_await deps->service->refreshApiConfig();
        (void)co_await deps->service->getSubscription(*current);
        toast(QStringLiteral("套餐信息已刷新"));
    } catch (...) {
        toast(panel::quorvelFriendlyError(std::current_exception()));
    }
    if (self) {
        m_refreshing = false;
        Q_EMIT refreshingChanged();
    }
}

void AccountRowsState::saveCheckedToday()
{
    const auto &deps = installedAccountDeps();
    if (!deps || !deps->settings)
        return;
    // The session as it is now: the day belongs to whoever is signed in at the save.
    const auto current = deps->service ? deps->service->sessionNotifier.value() : std::nullopt;
    (void)saveCheckedIn(*deps->settings, current ? current->email : QString(), deps->today());
    m_checkedToday = true;
    Q_EMIT checkinChanged();
}

QCoro::Task<> AccountRowsState::checkinTask()
{
    if (m_checkinBusy)
        co_return;
    if (m_checkedToday) {
        toast(QStringLiteral("今日已签到"));
        co_return;
    }
    QPointer self(this);
    m_checkinBusy = true;
    Q_EMIT checkinChanged();
    try {
        const auto &deps = installedAccountDeps();
        const auto current = co_await session();
        if (!current || !deps)
            throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
        const auto result = co_await deps->service->redeemGiftCard(*current);
        if (self)
            saveCheckedToday();
        try {
            auto subscription = co_await deps->service->getSubscription(*current);
            if (deps->updateProfile)
                co_await deps->updateProfile(std::move(subscription));
        } catch (...) {
            // The check-in itself went through; a stale profile is refreshed next time.
        }
        if (self)
            Q_EMIT checkedIn(result.templateName.value_or(result.message), formatRewardLines(rewardsOf(result.rewards)));
    } catch (...) {
        const QString text = panel::quorvelFriendlyError(std::current_exception());
        if (isAlreadyCheckedInMessage(text)) {
            if (self)
                saveCheckedToday();
            toast(QStringLiteral("今日已签到"));
        } else {
            toast(text);
        }
    }
    if (self) {
        m_checkinBusy = false;
        Q_EMIT checkinChanged();
    }
}

QCoro::Task<> AccountRowsState::openSupportTask()
{
    if (m_opening)
        co_return;
    QPointer self(this);
    m_opening = true;
    Q_EMIT openingChanged();
    try {
        const auto &deps = installedAccountDeps();
        const auto current = co_await session();
        if (deps && deps->openChat)
            deps->openChat(supportChatUrl(deps->chatHost, deps->chatWorkspaceId, current ? current->email : QString()));
    } catch (...) {
        toast(panel::quorvelFriendlyError(std::current_exception()));
    }
    if (self) {
        m_opening = false;
        Q_EMIT openingChanged();
    }
}

QCoro::Task<> AccountRowsState::logoutTask()
{
    const auto &deps = installedAccountDeps();
    if (!deps || !deps->service)
        co_return;
    co_await deps->service->logout();
    toast(QStringLiteral("已退出登录"));
}

} // namespace quorvel::account

#include "moc_account_rows.cpp"
