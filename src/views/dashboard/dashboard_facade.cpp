#include "dashboard_facade.h"

#include "dashboard_rules.h"

namespace quorvel::dashboard {

QColor DashboardRules::withAlpha(const QColor &colour, double alpha)
{
    QColor c = colour;
    c.setAlphaF(float(alpha));
    return c;
}

QString DashboardRules::formatBytesValue(double bytes)
{
    return dashboard::formatBytesValue(qint64(bytes));
}

QString DashboardRules::formatRate(double rate)
{
    return dashboard::formatRate(rate);
}

QString DashboardRules::countryName(const QString &code)
{
    return dashboard::countryName(code);
}

} // namespace quorvel::dashboard
