#pragma once
// Geometry and gestures of the colour picker: a 20-px hue ring with a rounded
// saturation/value square inscribed 8 px inside it. Kept out of QML so the hit tests
// and the drag rules can be tested without a window.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets {

class PaletteController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double hue READ hue NOTIFY hsvChanged)
    Q_PROPERTY(double saturation READ saturation NOTIFY hsvChanged)
    Q_PROPERTY(double value READ value NOTIFY hsvChanged)
    Q_PROPERTY(double boxWidth READ boxWidth WRITE setBoxWidth NOTIFY geometryChanged)
    Q_PROPERTY(double boxHeight READ boxHeight WRITE setBoxHeight NOTIFY geometryChanged)
    Q_PROPERTY(double outerRadius READ outerRadius NOTIFY geometryChanged)
    Q_PROPERTY(double innerRadius READ innerRadius NOTIFY geometryChanged)
    Q_PROPERTY(double squareHalfSide READ squareHalfSide NOTIFY geometryChanged)

public:
    static constexpr double kTrackWidth = 20.0;
    static constexpr double kSpacing = 8.0;
    static constexpr double kSquareRadius = 4.0;

    explicit PaletteController(QObject *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    /// The colour written from outside. The picker takes its HSV values from the first
    /// colour only: later outside changes do not move the thumbs.
    void setColor(const QColor &color);
    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double saturation() const { return m_saturation; }
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double boxWidth() const { return m_width; }
    void setBoxWidth(double w);
    [[nodiscard]] double boxHeight() const { return m_height; }
    void setBoxHeight(double h);
    [[nodiscard]] double outerRadius() const;
    [[nodiscard]] double innerRadius() const { return outerRadius() - kTrackWidth; }
    /// Half side of the square inscribed in the circle 8 inside the ring: (S/2 − 28)/√2.
    [[nodiscard]] double squareHalfSide() const;

    /// 0° points right, angles grow clockwise on screen (y down).
    [[nodiscard]] static double vectorToHue(QPointF v);
    [[nodiscard]] static QPointF hueToVector(QPointF centre, double radians, double radius);

    /// Press, drag and release at a point in the box's own coordinates.
    Q_INVOKABLE void press(QPointF point);
    Q_INVOKABLE void move(QPointF point);
    Q_INVOKABLE void release();
    [[nodiscard]] bool draggingSquare() const { return m_inSquare; }
    [[nodiscard]] bool draggingRing() const { return m_onRing; }

signals:
    void colorChanged();
    void hsvChanged();
    void geometryChanged();

private:
    [[nodiscard]] QPointF fromCentre(QPointF point) const;
    void setSquare(QPointF v);
    void commit();

    QColor m_color{0xFF2F8AF7};
    bool m_taken = false;
    double m_hue = 0, m_saturation = 0, m_value = 0;
    double m_width = 250, m_height = 250;
    bool m_inSquare = false;
    bool m_onRing = false;
};

} // namespace quorvel::widgets
