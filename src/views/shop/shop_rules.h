#pragma once
// The shop's rules as plain functions: money and period texts, order status
// labels, the plan grid and period tile sizes, when a plan change must be
// confirmed, which renewal request becomes an order page, the checkout retry
// and payment polling schedule, the order history window, and which payment
// addresses may be handed to the browser. The pages call them through the
// ShopRules singleton, so the pages and the flows judge alike.
#include "panel/records.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace quorvel::shop {

using panel::QuorvelOrder;
using panel::QuorvelPlan;
using panel::QuorvelSubscription;

/// "¥ " and the amount with exactly two decimals (1990 gives "¥ 19.90").
[[nodiscard]] QString formatPrice(qint64 cents);
/// The long name of an order's period; an unknown key comes back as it is, none stays none.
[[nodiscard]] std::optional<QString> periodText(const std::optional<QString> &key);
/// The label of an order status; anything outside 0..4 (or none) reads as closed.
[[nodiscard]] QString orderStatusLabel(std::optional<qint64> status);
[[nodiscard]] bool isUnpaidStatus(std::optional<qint64> status);
[[nodiscard]] bool isPaidStatus(std::optional<qint64> status);

/// The plan grid for `width` available to the page body.
struct PlanGrid
{
    int columns = 1;
    double cardWidth = 0;
    bool operator==(const PlanGrid &) const = default;
};
[[nodiscard]] PlanGrid planGrid(double width);
inline constexpr double kPlanGridSpacing = 16;
inline constexpr double kPlanGridRowSpacing = 18;
inline constexpr double kPlanGridMargin = 20;
/// One period tile: a third of the grid less its gaps, held within 92..128.
[[nodiscard]] double periodTileWidth(double width);

/// Total bytes of at least 1 and an expiry that is absent or after `now`.
[[nodiscard]] bool hasActivePlan(const QuorvelSubscription &subscription, const QDateTime &now);
/// Whether choosing `plan` switches away from an active plan of another id or name.
[[nodiscard]] bool shouldWarnPlanChange(const std::optional<QuorvelSubscription> &subscription,
                                        const QuorvelPlan &plan, const QDateTime &now);
/// The body of the plan-change question.
[[nodiscard]] QString planChangeMessage(const QuorvelSubscription &subscription, const QuorvelPlan &plan);

/// What the shop does with a renewal request that carries no plan id.
struct RenewalOutcome
{
    std::optional<QuorvelPlan> plan; // open the order page for it
    QString toast;                   // otherwise tell the user this
};
/// The plan a renewal is for: the first loaded plan of the same trimmed name,
/// else the plan the request carries; then whether it can be renewed.
[[nodiscard]] RenewalOutcome resolveRenewal(const std::optional<QString> &planName,
                                            const std::optional<QuorvelPlan> &carried,
                                            const QList<QuorvelPlan> &loaded);
/// Whether a plan fetched for a renewal can be ordered; the toast when not.
[[nodiscard]] std::optional<QString> renewalRefusal(const QuorvelPlan &plan);

// ---- paying

/// Checkout: at most this many calls, and the wait after call `n` (1-based) that missed.
inline constexpr int kMaxCheckoutCalls = 5;
[[nodiscard]] std::chrono::milliseconds checkoutRetryDelay(int callsMade);
/// Polling: one check every 3 s, at most 20 checks per payment.
inline constexpr std::chrono::milliseconds kPollInterval{3000};
inline constexpr int kMaxPollChecks = 20;
[[nodiscard]] bool pollTickChecks(int tick);
/// The order dialog opens 180 ms before the browser (220 ms from the history).
inline constexpr std::chrono::milliseconds kBrowserDelay{180};
inline constexpr std::chrono::milliseconds kHistoryBrowserDelay{220};

/// A payment address that may be opened in the browser: http or https with a host.
/// Anything else (another scheme, a QR payload) could start whatever program is
/// registered for it, so it is never opened, whichever reply field it came from.
[[nodiscard]] std::optional<QUrl> openablePaymentUrl(const QString &text);
/// Whether a failure text means an unpaid order is in the way.
[[nodiscard]] bool isPendingOrderError(const QString &text);

/// What is still to pay: the paid amount, else the total, else `fallback`; never below 0.
[[nodiscard]] qint64 amountDue(const QuorvelOrder &order, qint64 fallback = 0);
/// Whether the order dialog warns that the pending order is for another plan or period.
[[nodiscard]] bool showsOtherOrderNotice(const QuorvelOrder &order, const QString &fallbackPlanName,
                                         const QString &fallbackPeriodLabel);

// ---- order history

inline constexpr qint64 kHistoryWindowSeconds = 15811200; // 183 days
/// The orders created within the window before `now`, newest first; orders without a time go.
[[nodiscard]] QList<QuorvelOrder> ordersInWindow(const QList<QuorvelOrder> &orders, const QDateTime &now);
/// The newest completed order not yet synced, if any.
[[nodiscard]] std::optional<QuorvelOrder> latestUnsyncedCompleted(const QList<QuorvelOrder> &newestFirst,
                                                                  const QSet<QString> &synced);

namespace texts {
inline const QString noSession = QStringLiteral("请先登录");
inline const QString retry = QStringLiteral("重试");
inline const QString noPlans = QStringLiteral("暂无可购买套餐");
inline const QString currentPlan = QStringLiteral("当前套餐");
inline const QString renewUnavailable = QStringLiteral("当前套餐暂不可在 App 内续费，请选择其它套餐或联系客服");
inline const QString renewNotAllowed = QStringLiteral("当前套餐不支持续费，请选择其它套餐");
inline const QString renewNoPrice = QStringLiteral("当前套餐缺少续费价格，请选择其它套餐或联系客服");
inline const QString synced = QStringLiteral("套餐已开通，节点已同步");
inline const QString noBrowser = QStringLiteral("无法打开浏览器");
inline const QString refusedUrl = QStringLiteral("支付链接不是网页地址，已拒绝打开");
inline const QString noUrlYet = QStringLiteral("暂未获取到支付链接，请稍后到历史订单继续支付");
inline const QString noUrl = QStringLiteral("未返回支付链接");
inline const QString orderNotFound = QStringLiteral("未找到订单");
inline const QString notPaidYet = QStringLiteral("订单尚未完成支付");
inline const QString cancelled = QStringLiteral("订单已取消");
inline const QString noMethods = QStringLiteral("暂无支付方式");
} // namespace texts

/// The shop's fixed colours; they follow neither the theme nor dark mode.
namespace palette {
inline const QColor brand{0xFF2F8AF7};
inline const QColor onBrand{0xFFFFFFFF};
inline const QColor lightPage{0xFFF6FAFF};
inline const QColor amber{0xFFD49A1F};
} // namespace palette

/// The rules for QML.
class ShopRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor brand READ brand CONSTANT)
    Q_PROPERTY(QColor onBrand READ onBrand CONSTANT)
    Q_PROPERTY(QColor lightPage READ lightPage CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(double gridSpacing READ gridSpacing CONSTANT)
    Q_PROPERTY(double gridRowSpacing READ gridRowSpacing CONSTANT)
    Q_PROPERTY(double gridMargin READ gridMargin CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] QColor brand() const { return palette::brand; }
    [[nodiscard]] QColor onBrand() const { return palette::onBrand; }
    [[nodiscard]] QColor lightPage() const { return palette::lightPage; }
    [[nodiscard]] QColor amber() const { return palette::amber; }
    [[nodiscard]] double gridSpacing() const { return kPlanGridSpacing; }
    [[nodiscard]] double gridRowSpacing() const { return kPlanGridRowSpacing; }
    [[nodiscard]] double gridMargin() const { return kPlanGridMargin; }

    /// Cents cross as doubles: prices stay far below 2^53.
    Q_INVOKABLE QString formatPrice(double cents) const { return shop::formatPrice(qRound64(cents)); }
    /// Empty for none.
    Q_INVOKABLE QString periodText(const QString &key) const
    {
        return shop::periodText(key.isEmpty() ? std::nullopt : std::optional(key)).value_or(QString());
    }
    Q_INVOKABLE QString statusLabel(int status) const { return orderStatusLabel(status); }
    Q_INVOKABLE int gridColumns(double width) const { return planGrid(width).columns; }
    Q_INVOKABLE double cardWidth(double width) const { return planGrid(width).cardWidth; }
    Q_INVOKABLE double tileWidth(double width) const { return periodTileWidth(width); }
};

} // namespace quorvel::shop
