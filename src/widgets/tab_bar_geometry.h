#pragma once
// The measuring, hit-testing and thumb arithmetic of the segmented tab bar. The QML
// control only draws and routes pointer events; every rule that decides where a
// segment or the thumb is lives here, where a table test can pin it down.

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <optional>

namespace quorvel::widgets {

/// The sizes the tab bar's layout settles on for one set of constraints.
struct SegmentLayout {
    double segmentWidth = 0; ///< w: every segment is exactly this wide
    double childHeight = 0;  ///< h: every segment and separator is this tall
    double width = 0;        ///< the control: n × w + (n − 1), fitted into the constraints
    double height = 0;
    bool operator==(const SegmentLayout &) const = default;
};

namespace tabbar {

inline constexpr double kMinSegmentHeight = 28;
inline constexpr double kExtraSegmentWidth = 20;
inline constexpr double kSeparatorWidth = 1;
inline constexpr double kSeparatorInset = 5;
inline constexpr double kThumbOverhang = 1;
inline constexpr double kThumbRadius = 8;
inline constexpr double kControlRadius = 9;
inline constexpr double kMinThumbScale = 0.95;
inline constexpr double kPressedOpacity = 0.2;
inline constexpr double kFontSize = 13;
inline constexpr double kDragAwayThresholdSquared = 2500;
inline constexpr int kThumbDurationMs = 412;
inline constexpr int kHighlightPressDurationMs = 470;
inline constexpr int kTextStyleDurationMs = 200;

/// Equal segments as wide as the widest content plus 20, at least as wide as the minimum
/// width shares and never wider than the maximum width allows. `maxWidth` may be infinite.
[[nodiscard]] SegmentLayout layout(int count, double widestContent, double tallestContent, double minWidth,
                                   double maxWidth, double minHeight = 0,
                                   double maxHeight = std::numeric_limits<double>::infinity());
/// The first segment whose right edge is at or after x; a separator belongs to the segment
/// after it, and anything right of the control to the last segment.
[[nodiscard]] int closestSegmentIndex(int count, double segmentWidth, double x);
/// The index into the segment values (in their given order) that x selects; right-to-left
/// text mirrors it.
[[nodiscard]] int segmentIndexForX(int count, double segmentWidth, double x, bool rightToLeft);
/// A pointer more than 50 pixels outside the control's box has left the drag.
[[nodiscard]] bool hasDraggedTooFar(double width, double height, double x, double y);
/// The thumb's target: the segment's box one pixel wider on either side.
[[nodiscard]] QRectF thumbTarget(int index, double segmentWidth, double height);
/// Shrinks the thumb towards its outer edge on the end segments, towards its centre in between.
[[nodiscard]] QRectF scaledThumb(const QRectF &thumb, double scale, int index, int count);
/// Keeps a thumb left over from another layout inside the present children.
[[nodiscard]] std::optional<QRectF> moveThumbRectInBound(const std::optional<QRectF> &rect, int count,
                                                         double segmentWidth, double height);
/// The critically damped spring that moves the thumb, from 0 at rest to 1.
[[nodiscard]] double springValue(double seconds);
/// When the spring counts as settled (within 0.001 of its end and slower than 0.001 per second).
[[nodiscard]] double springSettleSeconds();

} // namespace tabbar

/// Where the thumb is drawn while the thumb controller runs: a tween from wherever the
/// thumb was to the highlighted segment that, when the target changes in mid-flight,
/// is replaced by one from the present place that ends together with the controller.
class ThumbTween
{
public:
    /// One paint: the thumb rectangle for this target at the controller's value.
    QRectF paint(const QRectF &target, double controllerValue, bool running, int count, double segmentWidth,
                 double height);
    /// The controller was restarted from 0 for a new highlight.
    void drop() { m_tween.reset(); }
    /// Nothing is highlighted: no thumb, and no place to start from next time.
    void clear()
    {
        m_tween.reset();
        m_current.reset();
    }
    [[nodiscard]] std::optional<QRectF> current() const { return m_current; }

private:
    struct Tween {
        QRectF begin;
        QRectF end;
        double intervalStart = 0;
    };
    std::optional<Tween> m_tween;
    std::optional<QRectF> m_current;
};

/// The tab bar's arithmetic for QML: constants, layout, hit testing and the thumb.
class TabBarGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY geometryChanged)
    Q_PROPERTY(double widestContent READ widestContent WRITE setWidestContent NOTIFY geometryChanged)
    Q_PROPERTY(double tallestContent READ tallestContent WRITE setTallestContent NOTIFY geometryChanged)
    Q_PROPERTY(double minWidth READ minWidth WRITE setMinWidth NOTIFY geometryChanged)
    Q_PROPERTY(double maxWidth READ maxWidth WRITE setMaxWidth NOTIFY geometryChanged)
    Q_PROPERTY(double segmentWidth READ segmentWidth NOTIFY geometryChanged)
    Q_PROPERTY(double childHeight READ childHeight NOTIFY geometryChanged)
    Q_PROPERTY(double implicitWidth READ implicitWidthValue NOTIFY geometryChanged)
    Q_PROPERTY(double implicitHeight READ implicitHeightValue NOTIFY geometryChanged)
    Q_PROPERTY(bool rightToLeft MEMBER m_rightToLeft NOTIFY geometryChanged)
    // The thumb: the highlighted index (−1 for none), the controller's value and state.
    Q_PROPERTY(int highlightedIndex READ highlightedIndex WRITE setHighlightedIndex NOTIFY thumbChanged)
    Q_PROPERTY(double controllerValue READ controllerValue WRITE setControllerValue NOTIFY thumbChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY thumbChanged)
    Q_PROPERTY(double thumbScale READ thumbScale WRITE setThumbScale NOTIFY thumbChanged)
    Q_PROPERTY(QRectF thumbRect READ thumbRect NOTIFY thumbChanged)
    Q_PROPERTY(bool hasThumb READ hasThumb NOTIFY thumbChanged)
    // Its own signal: the control's implicit width binds to it, and a width change (which
    // moves minWidth) must not re-run that binding while the width is being set from it.
    Q_PROPERTY(double naturalWidth READ naturalWidth NOTIFY naturalWidthChanged)
    Q_PROPERTY(double springSettleSeconds READ springSettle CONSTANT)
    Q_PROPERTY(QVariantList easeCurve READ easeCurve CONSTANT)
    Q_PROPERTY(QColor hairlineColor READ hairlineColor CONSTANT)
    Q_PROPERTY(double fontSize READ fontSize CONSTANT)
    Q_PROPERTY(double minThumbScale READ minThumbScale CONSTANT)
    Q_PROPERTY(double pressedOpacity READ pressedOpacity CONSTANT)
    Q_PROPERTY(double thumbRadius READ thumbRadius CONSTANT)
    Q_PROPERTY(double controlRadius READ controlRadius CONSTANT)
    Q_PROPERTY(double separatorInset READ separatorInset CONSTANT)
    Q_PROPERTY(int highlightPressDuration READ highlightPressDuration CONSTANT)
    Q_PROPERTY(int textStyleDuration READ textStyleDuration CONSTANT)

public:
    explicit TabBarGeometry(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] int count() const { return m_count; }
    void setCount(int v);
    [[nodiscard]] double widestContent() const { return m_widest; }
    void setWidestContent(double v);
    [[nodiscard]] double tallestContent() const { return m_tallest; }
    void setTallestContent(double v);
    [[nodiscard]] double minWidth() const { return m_minWidth; }
    void setMinWidth(double v);
    [[nodiscard]] double maxWidth() const { return m_maxWidth; }
    void setMaxWidth(double v);
    [[nodiscard]] double segmentWidth() const { return m_layout.segmentWidth; }
    [[nodiscard]] double childHeight() const { return m_layout.childHeight; }
    [[nodiscard]] double implicitWidthValue() const { return m_layout.width; }
    [[nodiscard]] double implicitHeightValue() const { return m_layout.height; }

    [[nodiscard]] int highlightedIndex() const { return m_highlighted; }
    void setHighlightedIndex(int v);
    [[nodiscard]] double controllerValue() const { return m_value; }
    void setControllerValue(double v);
    [[nodiscard]] bool running() const { return m_running; }
    void setRunning(bool v);
    [[nodiscard]] double thumbScale() const { return m_scale; }
    void setThumbScale(double v);
    [[nodiscard]] QRectF thumbRect() const { return m_thumb; }
    [[nodiscard]] bool hasThumb() const { return m_highlighted >= 0 && m_count > 0; }

    /// The value index (into the given order) under x, mirrored in right-to-left text.
    Q_INVOKABLE [[nodiscard]] int indexForX(double x) const;
    /// The left edge of the segment at visual position i.
    Q_INVOKABLE [[nodiscard]] double segmentX(int visualIndex) const;
    Q_INVOKABLE [[nodiscard]] bool draggedTooFar(double x, double y) const;
    /// A new highlight: the controller restarts from 0, so the tween in use is dropped.
    Q_INVOKABLE void dropTween() { m_tween.drop(); }
    /// Starts the thumb's slide to the segment at visual position `visualIndex` (−1: none):
    /// the controller runs again from 0, and the slide starts where the thumb is now.
    Q_INVOKABLE void slideTo(int visualIndex);
    Q_INVOKABLE [[nodiscard]] static double spring(double seconds) { return tabbar::springValue(seconds); }

    /// Unconstrained: the widest content plus 20 per segment, and the separators.
    [[nodiscard]] double naturalWidth() const
    {
        return m_count <= 0 ? 0 : m_count * (m_widest + tabbar::kExtraSegmentWidth) + (m_count - 1) * tabbar::kSeparatorWidth;
    }
    /// The plain "ease" curve (0.25, 0.1, 0.25, 1) of the pressed fade and the text style.
    [[nodiscard]] static QVariantList easeCurve() { return {0.25, 0.1, 0.25, 1.0, 1.0, 1.0}; }
    [[nodiscard]] static double springSettle() { return tabbar::springSettleSeconds(); }
    [[nodiscard]] static QColor hairlineColor() { return QColor(0, 0, 0, 10); }
    [[nodiscard]] static double fontSize() { return tabbar::kFontSize; }
    [[nodiscard]] static double minThumbScale() { return tabbar::kMinThumbScale; }
    [[nodiscard]] static double pressedOpacity() { return tabbar::kPressedOpacity; }
    [[nodiscard]] static double thumbRadius() { return tabbar::kThumbRadius; }
    [[nodiscard]] static double controlRadius() { return tabbar::kControlRadius; }
    [[nodiscard]] static double separatorInset() { return tabbar::kSeparatorInset; }
    [[nodiscard]] static int highlightPressDuration() { return tabbar::kHighlightPressDurationMs; }
    [[nodiscard]] static int textStyleDuration() { return tabbar::kTextStyleDurationMs; }

signals:
    void geometryChanged();
    void thumbChanged();
    void naturalWidthChanged();

private:
    void relayout();
    void repaintThumb();

    int m_count = 0;
    double m_widest = 0;
    double m_tallest = 0;
    double m_minWidth = 0;
    double m_maxWidth = std::numeric_limits<double>::infinity();
    bool m_rightToLeft = false;
    SegmentLayout m_layout;
    int m_highlighted = -1;
    double m_value = 0;
    bool m_running = false;
    double m_scale = 1;
    QRectF m_thumb;
    ThumbTween m_tween;
};

} // namespace quorvel::widgets
