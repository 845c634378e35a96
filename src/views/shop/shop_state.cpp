#include "views/shop/shop_state.h"

#include "views/shop/shop_rules.h"

namespace quorvel::shop {

namespace {
QString friendlyText(const std::exception_ptr &error)
{
    return panel::quorvelFriendlyError(error);
}
} // namespace

ShopViewState::ShopViewState(QObject *parent)
    : ShopViewState(installedShopDeps().value_or(ShopDeps{}), parent)
{
}

ShopViewState::ShopViewState(ShopDeps deps, QObject *parent) : QObject(parent), m_deps(std::move(deps)), m_plans(this)
{
}

ShopViewState::~ShopViewState()
{
    *m_alive = false;
}

QString ShopViewState::status() const
{
    if (m_loading)
        return QStringLiteral("loading");
    return m_data ? QStringLiteral("ready") : QStringLiteral("error");
}

void ShopViewState::start()
{
    if (m_started)
        return;
    m_started = true;
    // The notifier outlives every page and cannot forget a listener: this one falls
    // silent when the page goes.
    quorvelShopTargetPlanNotifier().addListener(
        [this, alive = std::weak_ptr<bool>(m_alive)](const std::optional<QuorvelShopTargetPlan> &request) {
            const auto flag = alive.lock();
            if (flag && *flag && request && m_data && !m_loading)
                openTargetPlanIfNeeded();
        });
    refresh();
}

void ShopViewState::refresh()
{
    auto task = loadTask();
    Q_UNUSED(task);
}

QCoro::Task<> ShopViewState::loadTask()
{
    const auto alive = m_alive;
    const int generation = ++m_generation;
    m_loading = true;
    Q_EMIT changed();
    std::optional<ShopData> loaded;
    QString error;
    try {
        if (m_deps.load)
            loaded = co_await m_deps.load();
        else if (m_deps.service)
            loaded = co_await loadShopData(*m_deps.service);
        else
            throw panel::QuorvelServiceError(texts::noSession);
    } catch (...) {
        error = friendlyText(std::current_exception());
    }
    if (!*alive || generation != m_generation)
        co_return;
    m_loading = false;
    m_data = std::move(loaded);
    m_errorText = m_data ? QString() : error;
    m_plans.setItems(m_data ? m_data->plans : QList<panel::QuorvelPlan>());
    Q_EMIT changed();
    if (m_data)
        openTargetPlanIfNeeded();
}

std::optional<panel::QuorvelPlan> ShopViewState::planOf(const QString &planId) const
{
    if (!m_data)
        return std::nullopt;
    // A renewal's plan first: it is the plan as the server gives it now.
    for (const auto &plan : m_renewalPlans)
        if (QString::number(plan.id) == planId)
            return plan;
    for (const auto &plan : m_data->plans)
        if (QString::number(plan.id) == planId)
            return plan;
    return std::nullopt;
}

void ShopViewState::rememberRenewalPlan(const panel::QuorvelPlan &plan)
{
    // A renewed plan may be one the grid does not list (no longer sold); the order
    // page finds it by id all the same, and the grid stays as loaded.
    m_renewalPlans.removeIf([&](const panel::QuorvelPlan &p) { return p.id == plan.id; });
    m_renewalPlans.append(plan);
}

OrderFlow *ShopViewState::makeOrderFlow(const QString &planId, QObject *owner)
{
    const auto plan = planOf(planId);
    if (!m_data || !plan || plan->prices.isEmpty())
        return nullptr;
    return new OrderFlow(m_deps, *m_data, *plan, owner ? owner : this);
}

void ShopViewState::choose(const QString &planId)
{
    if (!m_data)
        return;
    // A plan that is not for sale cannot be chosen from the grid.
    for (const auto &plan : m_data->plans)
        if (QString::number(plan.id) == planId && plan.sell)
            return openOrder(plan, false);
}

void ShopViewState::confirmChange(const QString &planId, bool confirmed)
{
    if (!confirmed)
        return;
    if (const auto plan = planOf(planId))
        Q_EMIT orderRequested(planId);
}

void ShopViewState::openOrder(const panel::QuorvelPlan &plan, bool skipChangeWarning)
{
    const QString id = QString::number(plan.id);
    if (!skipChangeWarning && m_data && shouldWarnPlanChange(m_data->subscription, plan, m_deps.now())) {
        Q_EMIT confirmRequested(id, planChangeMessage(*m_data->subscription, plan));
        return;
    }
    Q_EMIT orderRequested(id);
}

void ShopViewState::showToast(const QString &text)
{
    if (m_deps.effects)
        m_deps.effects->showToast(text);
    Q_EMIT toast(text);
}

void ShopViewState::openTargetPlanIfNeeded()
{
    auto &notifier = quorvelShopTargetPlanNotifier();
    if (m_opening || !notifier.value() || !m_data)
        return;
    const QuorvelShopTargetPlan request = *notifier.value();
    if (request.planId) {
        m_opening = true;
        Q_EMIT changed();
        // After the current frame: the request is taken while the page is drawn.
        QMetaObject::invokeMethod(
            this,
            [this, request] {
                auto task = openTargetPlanFromId(request);
                Q_UNUSED(task);
            },
            Qt::QueuedConnection);
        return;
    }
    const RenewalOutcome outcome = resolveRenewal(request.planName, request.plan, m_data->plans);
    notifier.setValue(std::nullopt);
    if (!outcome.plan) {
        showToast(outcome.toast);
        return;
    }
    m_opening = true;
    Q_EMIT changed();
    QMetaObject::invokeMethod(
        this,
        [this, plan = *outcome.plan] {
            m_opening = false;
            Q_EMIT changed();
            rememberRenewalPlan(plan);
            openOrder(plan, true);
        },
        Qt::QueuedConnection);
}

QCoro::Task<> ShopViewState::openTargetPlanFromId(QuorvelShopTargetPlan request)
{
    const auto alive = m_alive;
    auto &notifier = quorvelShopTargetPlanNotifier();
    try {
        if (!m_deps.service || !m_data)
            throw panel::QuorvelServiceError(texts::renewUnavailable);
        const panel::QuorvelPlan plan = co_await m_deps.service->fetchPlan(m_data->session, *request.planId);
        if (!*alive)
            co_return;
        notifier.setValue(std::nullopt);
        if (const auto refusal = renewalRefusal(plan)) {
            showToast(*refusal);
        } else {
            rememberRenewalPlan(plan);
            openOrder(plan, true);
        }
    } catch (...) {
        if (!*alive)
            co_return;
        notifier.setValue(std::nullopt);
        showToast(friendlyText(std::current_exception()));
    }
    m_opening = false;
    Q_EMIT changed();
}

} // namespace quorvel::shop

#include "moc_shop_state.cpp"
