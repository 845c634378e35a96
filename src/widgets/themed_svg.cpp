#include "widgets/themed_svg.h"

#include <QFile>
#include <QPainter>

namespace quorvel::widgets {

QString colorToHex(const QColor &color)
{
    // The 32-bit ARGB value in lower-case hex without leading zeros, first two characters dropped.
    return QString::number(color.rgba(), 16).mid(2);
}

QString themeSvgText(QString text, const QColor &secondaryContainer, const QColor &primary, const QColor &surface,
                     const QColor &outlineVariant)
{
    text.replace(QStringLiteral("#E8DEF8"), QLatin1Char('#') + colorToHex(secondaryContainer), Qt::CaseSensitive);
    text.replace(QStringLiteral("#6750A4"), QLatin1Char('#') + colorToHex(primary), Qt::CaseSensitive);
    text.replace(QStringLiteral("#FDF7FF"), QLatin1Char('#') + colorToHex(surface), Qt::CaseSensitive);
    text.replace(QStringLiteral("#C4C7C5"), QLatin1Char('#') + colorToHex(outlineVariant), Qt::CaseSensitive);
    return text;
}

ThemedSvg::ThemedSvg(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(200, 200);
}

void ThemedSvg::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    QString path = source;
    if (path.startsWith(QLatin1String("qrc:")))
        path = path.mid(3);
    QFile file(path);
    m_text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    emit sourceChanged();
    reload();
}

void ThemedSvg::setScheme(ColorScheme *scheme)
{
    if (scheme == m_scheme)
        return;
    if (m_scheme)
        disconnect(m_scheme, nullptr, this, nullptr);
    m_scheme = scheme;
    if (m_scheme)
        connect(m_scheme, &ColorScheme::changed, this, &ThemedSvg::reload);
    emit schemeChanged();
    reload();
}

void ThemedSvg::reload()
{
    bool ok = false;
    if (!m_text.isEmpty() && m_scheme) {
        const QString themed = themeSvgText(m_text, m_scheme->secondaryContainer(), m_scheme->primary(),
                                            m_scheme->surface(), m_scheme->outlineVariant());
        ok = m_renderer.load(themed.toUtf8());
    }
    if (ok != !m_failed) {
        m_failed = !ok;
        emit failedChanged();
    }
    update();
}

void ThemedSvg::paint(QPainter *painter)
{
    if (!m_failed && m_renderer.isValid())
        m_renderer.render(painter, QRectF(0, 0, width(), height()));
}

} // namespace quorvel::widgets

#include "moc_themed_svg.cpp"
