// A byte count split into a shown value and its unit (1536 -> "1.5", "KB").
#pragma once

#include "models/value_support.h"

namespace quorvel::models {

struct TrafficShow {
    QString value;
    QString unit;

    static constexpr std::array<std::string_view, 2> kFieldNames{"value", "unit"};
    [[nodiscard]] auto fields() const { return std::tie(value, unit); }
    QUORVEL_VALUE_RECORD(TrafficShow)
    [[nodiscard]] QString toString() const { return recordText("TrafficShow", kFieldNames, fields()); }
};

namespace NumExt {
// One decimal place, then trailing zeros and a trailing point dropped
// (1.0 -> "1", 1.5 -> "1.5", 2.04 -> "2").
[[nodiscard]] QString fixed(double value);
// Divides by 1024 while the value is at least 1024, at most four times
// (B, KB, MB, GB, TB).
[[nodiscard]] TrafficShow traffic(double bytes);
} // namespace NumExt

namespace TrafficShowExt {
// Value and unit without a space: "1.5KB".
[[nodiscard]] QString show(const TrafficShow &traffic);
} // namespace TrafficShowExt

} // namespace quorvel::models
