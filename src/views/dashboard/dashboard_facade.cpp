#include "dashboard_facade.h"

#include "dashboard_rules.h"

#include <QJSValue>

namespace quorvel::dashboard {

QColor DashboardRules::withAlpha(const QColor &colour, double alpha)
{
    QColor c = colour;
    c.setAlphaF(float(alpha));
    return c;
}

namespace {

QList<QColor> colourList(const QVariantList &list)
{
    QList<QColor> out;
    out.reserve(list.size());
    for (QVariant v : list) {
        // A colour inside a JavaScript array may arrive wrapped in a script value.
        if (v.metaType() == QMetaType::fromType<QJSValue>()) {
            v = v.value<QJSValue>().toVariant();
        }
        QColor colour = v.value<QColor>();
        if (!colour.isValid()) {
            colour = QColor(v.toString());
        }
        out.append(colour);
    }
    return out;
}

} // namespace

QColor DashboardRules::focusRingColour(const QVariantList &candidates, const QVariantList &backdrops)
{
    return dashboard::focusRingColour(colourList(candidates), colourList(backdrops));
}

QColor DashboardRules::textColourOn(const QColor &preferred, const QColor &onSurface, const QColor &surface,
                                    const QColor &backdrop)
{
    return dashboard::textColourOn({preferred, onSurface, surface}, backdrop);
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

int DashboardRules::maxCardsWidth()
{
    return kMaxCardsWidth;
}

int DashboardRules::minCardWidth()
{
    return kMinCardWidth;
}

int DashboardRules::cardColumns(double width, double textScale, double spacing)
{
    return dashboard::cardColumns(width, textScale, spacing);
}

QString DashboardRules::countryName(const QString &code)
{
    return dashboard::countryName(code);
}

} // namespace quorvel::dashboard

#include "moc_dashboard_facade.cpp"
