#include "widgets/palette_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::widgets {

PaletteController::PaletteController(QObject *parent)
    : QObject(parent)
{
    setColor(m_color);
    m_taken = false;
}

void PaletteController::setColor(const QColor &color)
{
    if (!m_taken) {
        const QColor hsv = color.toHsv();
        m_hue = std::max(0.0F, hsv.hsvHueF()) * 360.0;
        m_saturation = hsv.hsvSaturationF();
        m_value = hsv.valueF();
        m_taken = true;
        emit hsvChanged();
    }
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

void PaletteController::setBoxWidth(double w)
{
    if (w == m_width)
        return;
    m_width = w;
    emit geometryChanged();
}

void PaletteController::setBoxHeight(double h)
{
    if (h == m_height)
        return;
    m_height = h;
    emit geometryChanged();
}

double PaletteController::outerRadius() const { return std::min(m_width, m_height) / 2.0; }

double PaletteController::squareHalfSide() const
{
    return (outerRadius() - kTrackWidth - kSpacing) / std::numbers::sqrt2;
}

double PaletteController::vectorToHue(QPointF v)
{
    return std::fmod(std::atan2(v.y(), v.x()) * 180.0 / std::numbers::pi + 360.0, 360.0);
}

QPointF PaletteController::hueToVector(QPointF centre, double radians, double radius)
{
    return centre + QPointF(std::cos(radians) * radius, std::sin(radians) * radius);
}

QPointF PaletteController::fromCentre(QPointF point) const { return point - QPointF(m_width / 2.0, m_height / 2.0); }

void PaletteController::setSquare(QPointF v)
{
    const double a = squareHalfSide();
    m_saturation = std::clamp(v.x() * 0.5 / a + 0.5, 0.0, 1.0);
    m_value = std::clamp(0.5 - v.y() * 0.5 / a, 0.0, 1.0);
}

void PaletteController::commit()
{
    emit hsvChanged();
    const QColor next = QColor::fromHsvF(static_cast<float>(m_hue / 360.0), static_cast<float>(m_saturation),
                                         static_cast<float>(m_value), m_color.alphaF());
    if (next != m_color) {
        m_color = next;
        emit colorChanged();
    }
}

void PaletteController::press(QPointF point)
{
    const QPointF v = fromCentre(point);
    const double a = squareHalfSide();
    const double distance = std::hypot(v.x(), v.y());
    m_inSquare = std::abs(v.x()) < a && std::abs(v.y()) < a;
    m_onRing = innerRadius() <= distance && distance <= outerRadius();
    if (m_inSquare) {
        setSquare(v);
        commit();
    } else if (m_onRing) {
        m_hue = vectorToHue(v);
        commit();
    }
}

void PaletteController::move(QPointF point)
{
    const QPointF v = fromCentre(point);
    if (m_inSquare) {
        m_onRing = false;
        setSquare(v);
        commit();
    } else if (m_onRing) {
        m_inSquare = false;
        m_hue = vectorToHue(v);
        commit();
    }
}

void PaletteController::release()
{
    m_inSquare = false;
    m_onRing = false;
}

} // namespace quorvel::widgets

#include "moc_palette_geometry.cpp"
