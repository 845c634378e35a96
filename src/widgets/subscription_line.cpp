#include "widgets/subscription_line.h"

#include "models/traffic_show.h"

#include <QDateTime>

#include <algorithm>

namespace quorvel::widgets {

std::optional<SubscriptionLine> subscriptionLine(const std::optional<models::SubscriptionInfo> &info,
                                                 const QString &infiniteText)
{
    if (!info || info->total == 0)
        return std::nullopt;
    const double used = static_cast<double>(info->upload) + static_cast<double>(info->download);
    const double total = static_cast<double>(info->total);
    SubscriptionLine line;
    line.progress = std::clamp(used / total, 0.0, 1.0);
    const QString expiry = info->expire != 0
                               ? QDateTime::fromSecsSinceEpoch(info->expire).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"))
                               : infiniteText;
    using models::TrafficShowExt::show;
    line.text = show(models::NumExt::traffic(used)) + QStringLiteral(" / ") + show(models::NumExt::traffic(total)) +
                QStringLiteral(" · ") + expiry;
    return line;
}

} // namespace quorvel::widgets
