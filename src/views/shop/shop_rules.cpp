#include "views/shop/shop_rules.h"

#include <QHash>

#include <algorithm>

namespace quorvel::shop {

QString formatPrice(qint64 cents)
{
    const bool negative = cents < 0;
    // Unsigned, so the most negative amount has a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return QStringLiteral("¥ %1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<QString> periodText(const std::optional<QString> &key)
{
    if (!key)
        return std::nullopt;
    static const QHash<QString, QString> names{
        {QStringLiteral("month_price"), QStringLiteral("月付")},
        {QStringLiteral("quarter_price"), QStringLiteral("季付")},
        {QStringLiteral("half_year_price"), QStringLiteral("半年付")},
        {QStringLiteral("year_price"), QStringLiteral("年付")},
        {QStringLiteral("two_year_price"), QStringLiteral("两年付")},
        {QStringLiteral("three_year_price"), QStringLiteral("三年付")},
        {QStringLiteral("onetime_price"), QStringLiteral("一次性")},
        {QStringLiteral("reset_price"), QStringLiteral("流量重置包")},
    };
    return names.value(*key, *key);
}

QString orderStatusLabel(std::optional<qint64> status)
{
    switch (status.value_or(-1)) {
    case 0:
        return QStringLiteral("待支付");
    case 1:
        return QStringLiteral("开通中");
    case 2:
        return QStringLiteral("已取消");
    case 3:
        return QStringLiteral("已完成");
    case 4:
        return QStringLiteral("已折抵");
    default:
        return QStringLiteral("已关闭");
    }
}

bool isUnpaidStatus(std::optional<qint64> status)
{
    return status == 0 || status == 1;
}

bool isPaidStatus(std::optional<qint64> status)
{
    return status == 3 || status == 4;
}

PlanGrid planGrid(double width)
{
    if (width >= 640)
        return {2, (width - 2 * kPlanGridMargin - kPlanGridSpacing) / 2};
    return {1, std::max(0.0, width - 2 * kPlanGridMargin)};
}

double periodTileWidth(double width)
{
    return std::clamp((width - 28) / 3, 92.0, 128.0);
}

bool hasActivePlan(const QuorvelSubscription &subscription, const QDateTime &now)
{
    if (!subscription.totalBytes || *subscription.totalBytes < 1)
        return false;
    return !subscription.expiresAt || *subscription.expiresAt > now;
}

bool shouldWarnPlanChange(const std::optional<QuorvelSubscription> &subscription, const QuorvelPlan &plan,
                          const QDateTime &now)
{
    if (!subscription || !hasActivePlan(*subscription, now))
        return false;
    if (subscription->planId && *subscription->planId > 0)
        return *subscription->planId != plan.id;
    const QString current = subscription->planName.value_or(QString()).trimmed();
    if (!current.isEmpty())
        return current != plan.name.trimmed();
    return false;
}

QString planChangeMessage(const QuorvelSubscription &subscription, const QuorvelPlan &plan)
{
    QString current = subscription.planName.value_or(QString()).trimmed();
    if (current.isEmpty())
        current = texts::currentPlan;
    return QStringLiteral("你当前正在使用 ") + current + QStringLiteral("。\n\n切换为 ") + plan.name
        + QStringLiteral(" 后，将按新套餐开通。\n\n原套餐剩余流量和时长不会叠加！！！");
}

std::optional<QString> renewalRefusal(const QuorvelPlan &plan)
{
    if (!plan.renew)
        return texts::renewNotAllowed;
    if (plan.prices.isEmpty())
        return texts::renewNoPrice;
    return std::nullopt;
}

RenewalOutcome resolveRenewal(const std::optional<QString> &planName, const std::optional<QuorvelPlan> &carried,
                              const QList<QuorvelPlan> &loaded)
{
    std::optional<QuorvelPlan> plan;
    const QString name = planName.value_or(QString()).trimmed();
    if (!name.isEmpty()) {
        const auto found = std::find_if(loaded.begin(), loaded.end(),
                                        [&](const QuorvelPlan &p) { return p.name.trimmed() == name; });
        if (found != loaded.end())
            plan = *found;
    }
    if (!plan)
        plan = carried;
    if (!plan)
        return {std::nullopt, texts::renewUnavailable};
    if (const auto refusal = renewalRefusal(*plan))
        return {std::nullopt, *refusal};
    return {plan, QString()};
}

std::chrono::milliseconds checkoutRetryDelay(int callsMade)
{
    return std::chrono::milliseconds(callsMade <= 1 ? 450 : 650);
}

bool pollTickChecks(int tick)
{
    return tick >= 1 && tick <= kMaxPollChecks;
}

std::optional<QUrl> openablePaymentUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

bool isPendingOrderError(const QString &text)
{
    return text.contains(QStringLiteral("未付款")) || text.contains(QStringLiteral("未支付"));
}

qint64 amountDue(const QuorvelOrder &order, qint64 fallback)
{
    const qint64 due = order.paidAmountCents.value_or(order.totalAmountCents.value_or(fallback));
    return std::max<qint64>(0, due);
}

bool showsOtherOrderNotice(const QuorvelOrder &order, const QString &fallbackPlanName,
                           const QString &fallbackPeriodLabel)
{
    if (order.planName && *order.planName != fallbackPlanName)
        return true;
    return order.period && periodText(order.period) != fallbackPeriodLabel;
}

QList<QuorvelOrder> ordersInWindow(const QList<QuorvelOrder> &orders, const QDateTime &now)
{
    const QDateTime from = now.addSecs(-kHistoryWindowSeconds);
    QList<QuorvelOrder> kept;
    for (const QuorvelOrder &order : orders)
        if (order.createdAt && *order.createdAt > from)
            kept.append(order);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const QuorvelOrder &a, const QuorvelOrder &b) { return *a.createdAt > *b.createdAt; });
    return kept;
}

std::optional<QuorvelOrder> latestUnsyncedCompleted(const QList<QuorvelOrder> &newestFirst,
                                                    const QSet<QString> &synced)
{
    for (const QuorvelOrder &order : newestFirst)
        if (isPaidStatus(order.status) && !synced.contains(order.tradeNo))
            return order;
    return std::nullopt;
}

} // namespace quorvel::shop

#include "moc_shop_rules.cpp"
