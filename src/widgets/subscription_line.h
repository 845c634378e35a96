#pragma once
// The subscription usage line under a profile: how full the bar is and its text
// ("1.5GB / 100GB · 2026-01-31").

#include "models/profile.h"

#include <QString>

#include <optional>

namespace quorvel::widgets {

struct SubscriptionLine {
    double progress = 0; // used ÷ total, at most 1
    QString text;
};

/// None when there is no info or no quota (total 0). `infiniteText` stands for a
/// subscription that never expires (expire 0).
[[nodiscard]] std::optional<SubscriptionLine> subscriptionLine(const std::optional<models::SubscriptionInfo> &info,
                                                               const QString &infiniteText);

} // namespace quorvel::widgets
