#include "models/traffic_show.h"

namespace quorvel::models {

namespace NumExt {

QString fixed(double value)
{
    QString text = QString::number(value, 'f', 1);
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

TrafficShow traffic(double bytes)
{
    std::size_t unit = 0;
    while (bytes >= 1024 && unit < enumCount<TrafficUnit>() - 1) {
        bytes /= 1024;
        ++unit;
    }
    return TrafficShow{fixed(bytes), enumNameQ(static_cast<TrafficUnit>(unit))};
}

} // namespace NumExt

namespace TrafficShowExt {

QString show(const TrafficShow &traffic)
{
    return traffic.value + traffic.unit;
}

} // namespace TrafficShowExt

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(TrafficShow)

} // namespace quorvel::models
