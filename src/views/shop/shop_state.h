#pragma once
// The shop page's state: its current load, the plan cards, the choice of a plan
// (with the question before switching away from an active plan) and the renewal
// requests the dashboard hands over. The page binds to it and answers its signals.
#include "views/shop/models/plans_model.h"
#include "views/shop/order_flow.h"
#include "views/shop/shop_deps.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvel::shop {

class ShopViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// "loading", "error" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool opening READ opening NOTIFY changed)
    Q_PROPERTY(quorvel::shop::PlansModel *plans READ plans CONSTANT)
public:
    /// Takes the installed dependencies; without them the load fails with a message.
    explicit ShopViewState(QObject *parent = nullptr);
    ShopViewState(ShopDeps deps, QObject *parent = nullptr);
    ~ShopViewState() override;

    [[nodiscard]] QString status() const;
    [[nodiscard]] const QString &errorText() const { return m_errorText; }
    [[nodiscard]] bool opening() const { return m_opening; }
    [[nodiscard]] PlansModel *plans() { return &m_plans; }
    [[nodiscard]] const std::optional<ShopData> &data() const { return m_data; }
    /// A loaded plan, or the plan a renewal fetched, by id.
    [[nodiscard]] std::optional<panel::QuorvelPlan> planOf(const QString &planId) const;

    /// Starts the first load and listens for renewal requests.
    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh();
    /// A card's select action: asks first when the change must be confirmed.
    Q_INVOKABLE void choose(const QString &planId);
    /// The answer to the plan-change question.
    Q_INVOKABLE void confirmChange(const QString &planId, bool confirmed);

    /// The order page's flow for a plan of this load, owned by `owner`; null without a load.
    Q_INVOKABLE quorvel::shop::OrderFlow *makeOrderFlow(const QString &planId, QObject *owner);

    QCoro::Task<> loadTask();

Q_SIGNALS:
    void changed();
    /// The page pushes the order page for this plan.
    void orderRequested(const QString &planId);
    /// The page asks "确认变更套餐" with `message`, then calls confirmChange.
    void confirmRequested(const QString &planId, const QString &message);
    void toast(const QString &text);

private:
    void openOrder(const panel::QuorvelPlan &plan, bool skipChangeWarning);
    void openTargetPlanIfNeeded();
    QCoro::Task<> openTargetPlanFromId(QuorvelShopTargetPlan request);
    void showToast(const QString &text);
    void rememberRenewalPlan(const panel::QuorvelPlan &plan);

    ShopDeps m_deps;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_started = false;
    int m_generation = 0;
    bool m_loading = true;
    QString m_errorText;
    std::optional<ShopData> m_data;
    bool m_opening = false;
    QList<panel::QuorvelPlan> m_renewalPlans;
    PlansModel m_plans;
};

} // namespace quorvel::shop
