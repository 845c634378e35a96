#pragma once
// The named motion curves and the tab-bar spring. Animations take their easing from
// here (as Bézier point lists for `easing.bezierCurve`), never from literals in QML.

#include <QEasingCurve>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets {

class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList standard READ standard CONSTANT)
    Q_PROPERTY(QVariantList standardAccelerate READ standardAccelerate CONSTANT)
    Q_PROPERTY(QVariantList standardDecelerate READ standardDecelerate CONSTANT)
    Q_PROPERTY(QVariantList emphasizedAccelerate READ emphasizedAccelerate CONSTANT)
    Q_PROPERTY(QVariantList emphasizedDecelerate READ emphasizedDecelerate CONSTANT)
    Q_PROPERTY(QVariantList easeIn READ easeIn CONSTANT)
    Q_PROPERTY(QVariantList easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QVariantList easeInOut READ easeInOut CONSTANT)
    Q_PROPERTY(QVariantList easeOutBack READ easeOutBack CONSTANT)
    Q_PROPERTY(QVariantList easeInBack READ easeInBack CONSTANT)
    Q_PROPERTY(QVariantList easeInExpo READ easeInExpo CONSTANT)
    Q_PROPERTY(QVariantList decelerate READ decelerate CONSTANT)
    Q_PROPERTY(QVariantList fastOutSlowIn READ fastOutSlowIn CONSTANT)
    Q_PROPERTY(QVariantList pageSlide READ pageSlide CONSTANT)
    Q_PROPERTY(double springOmega READ springOmega CONSTANT)

public:
    enum class Curve {
        standard, standardAccelerate, standardDecelerate, emphasizedAccelerate, emphasizedDecelerate,
        easeIn, easeOut, easeInOut, easeOutBack, easeInBack, easeInExpo, decelerate, fastOutSlowIn, pageSlide,
    };
    Q_ENUM(Curve)

    explicit Motion(QObject *parent = nullptr);

    [[nodiscard]] static QEasingCurve curve(Curve curve);
    /// y(t) = 1 − curve(1 − t): the same motion played backwards.
    [[nodiscard]] static QEasingCurve flipped(const QEasingCurve &curve);
    /// Critically damped spring (ζ = 1, ω = 22.44 s⁻¹) from 0 to 1: x(t) = 1 − (1 + ωt)e^(−ωt), t in seconds.
    [[nodiscard]] static double spring(double seconds);
    /// The value of a named curve at progress t, for QML code that maps a linear t itself.
    [[nodiscard]] static double valueAt(Curve curve, double t);
    [[nodiscard]] static double flippedValueAt(Curve curve, double t);
    /// For QML: a curve by its name ("easeInOut", "pageSlide", ...); linear for an unknown name.
    Q_INVOKABLE static double at(const QString &curve, double t, bool flip = false);
    Q_INVOKABLE static double springAt(double seconds) { return spring(seconds); }

    [[nodiscard]] static QVariantList points(Curve curve);
    [[nodiscard]] QVariantList standard() const { return points(Curve::standard); }
    [[nodiscard]] QVariantList standardAccelerate() const { return points(Curve::standardAccelerate); }
    [[nodiscard]] QVariantList standardDecelerate() const { return points(Curve::standardDecelerate); }
    [[nodiscard]] QVariantList emphasizedAccelerate() const { return points(Curve::emphasizedAccelerate); }
    [[nodiscard]] QVariantList emphasizedDecelerate() const { return points(Curve::emphasizedDecelerate); }
    [[nodiscard]] QVariantList easeIn() const { return points(Curve::easeIn); }
    [[nodiscard]] QVariantList easeOut() const { return points(Curve::easeOut); }
    [[nodiscard]] QVariantList easeInOut() const { return points(Curve::easeInOut); }
    [[nodiscard]] QVariantList easeOutBack() const { return points(Curve::easeOutBack); }
    [[nodiscard]] QVariantList easeInBack() const { return points(Curve::easeInBack); }
    [[nodiscard]] QVariantList easeInExpo() const { return points(Curve::easeInExpo); }
    [[nodiscard]] QVariantList decelerate() const { return points(Curve::decelerate); }
    [[nodiscard]] QVariantList fastOutSlowIn() const { return points(Curve::fastOutSlowIn); }
    [[nodiscard]] QVariantList pageSlide() const { return points(Curve::pageSlide); }
    [[nodiscard]] static double springOmega() { return 22.44; }
};

} // namespace quorvel::widgets
