#include "dashboard_facade.h"

#include "dashboard_rules.h"

namespace quorvel::dashboard {

QColor DashboardRules::withAlpha(const QColor &colour, double alpha)
{
    QColor c = colour;
    c.setAlphaF(float(alpha));
    return c;
}

QColor DashboardRules::focusRingColour(const QVariantList &candidates, const QVariantList &backdrops)
{
    auto colours = [](const QVariantList &list) {
        QList<QColor> out;
        out.reserve(list.size());
        for (const QVariant &v : list) {
            out.append(v.value<QColor>());
        }
        return out;
    };
    return dashboard::focusRingColour(colours(candidates), colours(backdrops));
}

bool DashboardRules::legendShown(double besideWidth, double uploadWidth, double downloadWidth)
{
    return usageLegendShown(besideWidth, uploadWidth, downloadWidth);
}

double DashboardRules::modeRowHeight(double availableHeight, double bodyLineHeight)
{
    return outboundRowHeight(availableHeight, bodyLineHeight);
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
