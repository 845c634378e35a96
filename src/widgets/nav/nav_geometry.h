#pragma once
// The layout arithmetic of sheets, popups, dialogs and route transitions, kept out of QML so
// that it is tested as plain tables.

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvel::widgets {

class NavGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit NavGeometry(QObject *parent = nullptr);

    /// Width of a side sheet when none is given.
    static constexpr double defaultSideSheetWidth = 360.0;
    /// The side sheet's barrier at full strength: black at alpha 0x8A.
    static constexpr int barrierAlpha = 0x8A;

    /// Left edge of a side sheet of width `sheetWidth` in an area of width `areaWidth` at the
    /// route's linear progress `t`: the sheet moves by the standard-decelerate easing of t.
    Q_INVOKABLE [[nodiscard]] static double sideSheetX(double areaWidth, double sheetWidth, double t);
    /// The sheet's width: its content's own width, at most `maxWidth` (360 when not positive)
    /// and at most the area.
    Q_INVOKABLE [[nodiscard]] static double sideSheetWidth(double contentWidth, double maxWidth, double areaWidth);
    /// Barrier alpha (0..1) at linear progress t: 0x8A/255 through the ease curve.
    Q_INVOKABLE [[nodiscard]] static double barrierOpacity(double t);

    /// Top-left corner of a popup of `popupSize` whose top-right corner wants to sit at
    /// `anchor` in an area of `areaSize`: kept 16 from the right and bottom edges and never
    /// beyond the left or top edge (which wins when the popup does not fit).
    Q_INVOKABLE [[nodiscard]] static QPointF popupPosition(const QSizeF &areaSize, const QSizeF &popupSize,
                                                           const QPointF &anchor);
    /// Where the popup's top-right corner goes for an anchor element whose top-left corner is
    /// at `anchorTopLeft` (already moved by the caller's offset): 48 right, 8 up.
    Q_INVOKABLE [[nodiscard]] static QPointF popupAnchorPoint(const QPointF &anchorTopLeft);

    /// Content box of a dialog in a view of `viewSize`: its width (view width − 40, held in
    /// 0..300) and its maximum height (min(view height − 40, 500), at least 0).
    Q_INVOKABLE [[nodiscard]] static QSizeF dialogContentSize(const QSizeF &viewSize);

    /// Opacity of a page under the paged-sheet transition: ease-in-expo of its own progress
    /// times (1 − ease-out-expo) of the progress of the page above it.
    Q_INVOKABLE [[nodiscard]] static double fadeAndSlideOpacity(double primary, double secondary);
    /// Horizontal shift of that page, in fractions of its width: (1 − pageSlide(primary)) for
    /// its own entrance (flipped curve while it leaves) minus one third of the page above's
    /// linear-to-ease-out progress.
    Q_INVOKABLE [[nodiscard]] static double fadeAndSlideShift(double primary, double secondary, bool reverse);
    /// Whether the page's edge shadow shows: from the half of its own progress on.
    Q_INVOKABLE [[nodiscard]] static bool edgeShadowVisible(double primary) { return primary >= 0.5; }

    /// Bézier points (for `easing.bezierCurve`) of a transition curve by name: the Motion
    /// names plus "linearToEaseOut", "easeInToLinear" and "easeOutExpo"; with `flipped`, the
    /// curve played backwards (t ↦ 1 − curve(1 − t)), which an animation from the end value
    /// to the start value needs to retrace a curve. Linear for an unknown name.
    Q_INVOKABLE [[nodiscard]] static QVariantList curvePoints(const QString &name, bool flipped = false);

    /// Open-container fade: open layer opacity at the route's linear value v (0 until 0.2,
    /// rising to 1 at 0.4, then 1); when closing, the flipped sequence.
    Q_INVOKABLE [[nodiscard]] static double containerOpenOpacity(double v, bool flipped);
};

} // namespace quorvel::widgets
