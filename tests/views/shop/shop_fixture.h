#pragma once
// Canned shops for the page's Qt Quick test and pixel scene: the loaded data is chosen
// by `mode` ("plans", "empty", "error"), and the effects are recorded.
#include "views/shop/shop_deps.h"

#include <QObject>
#include <QStringList>

namespace quorvel::testing {

class ShopFixture : public QObject, public shop::ShopEffects
{
    Q_OBJECT
    Q_PROPERTY(QString mode MEMBER mode)
    Q_PROPERTY(QStringList toasts MEMBER toasts)
    Q_PROPERTY(int loads MEMBER loads)
public:
    QString mode = QStringLiteral("plans");
    QStringList toasts;
    int loads = 0;
    /// The service the order history reads its orders from (the fake panel), and the
    /// time its six-month window ends at; none: no history.
    panel::QuorvelAuthService *service = nullptr;
    std::optional<QDateTime> now;

    void showToast(const QString &text) override { toasts << text; }
    bool openUrl(const QUrl &) override { return true; }
    QCoro::Task<> updateSubscriptionProfile(panel::QuorvelSubscription, bool) override { co_return; }

    static shop::ShopData cannedShop()
    {
        using namespace quorvel::panel;
        shop::ShopData data;
        // The fake panel's demo account, so the order history can read its orders there.
        data.session = {QStringLiteral("demo@example.com"), QStringLiteral("Bearer demo-auth-token")};
        QuorvelSubscription subscription;
        subscription.planId = 1;
        subscription.planName = QStringLiteral("Standard");
        subscription.totalBytes = 10LL << 30;
        data.subscription = subscription;
        QuorvelPlan standard;
        standard.id = 1;
        standard.name = QStringLiteral("Standard");
        standard.prices = {{"month_price", "月付", 1500}, {"quarter_price", "季付", 4000}};
        standard.features = {{QStringLiteral("高速节点"), true}, {QStringLiteral("客服支持"), true}};
        QuorvelPlan premium;
        premium.id = 2;
        premium.name = QStringLiteral("Premium");
        premium.sell = false;
        premium.prices = {{"month_price", "月付", 2990}};
        premium.features = {{QStringLiteral("不限设备"), true}, {QStringLiteral("专线"), false}};
        QuorvelPlan max;
        max.id = 3;
        max.name = QStringLiteral("Max 旗舰套餐（全部线路与专属客服）");
        max.prices = {{"year_price", "年付", 29900}};
        max.features = {{QStringLiteral("全部线路，含专线与游戏加速节点，高峰时段不限速"), true},
                        {QStringLiteral("专属客服"), true}};
        data.plans = {standard, premium, max};
        data.paymentMethods = {{1, QStringLiteral("支付宝")}};
        return data;
    }

    /// The dependencies a shop page made now takes.
    std::optional<shop::ShopDeps> deps(std::shared_ptr<ShopFixture> self)
    {
        shop::ShopDeps d;
        d.effects = self;
        d.service = service;
        if (now)
            d.now = [at = *now] { return at; };
        d.load = [this]() -> QCoro::Task<shop::ShopData> {
            ++loads;
            if (mode == QLatin1String("error"))
                throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
            shop::ShopData data = cannedShop();
            if (mode == QLatin1String("empty"))
                data.plans.clear();
            co_return data;
        };
        return d;
    }
};

} // namespace quorvel::testing
