// A byte count split into a shown value and its unit (1536 -> "1.5", "KB").
#pragma once

#include "models/record_fields.h"
#include "models/value_support.h"

namespace quorvel::models {

struct TrafficShow {
    QString value;
    QString unit;

    static constexpr auto kFields = std::tuple{
        field("value", &TrafficShow::value),
        field("unit", &TrafficShow::unit),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(TrafficShow)
    [[nodiscard]] QString toString() const;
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
