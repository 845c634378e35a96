#include "widgets/tab_bar_geometry.h"

#include "widgets/motion.h"

#include <algorithm>
#include <cmath>

namespace quorvel::widgets {
namespace tabbar {

namespace {
// Stiffness 503.551 and damping 44.8799 at mass 1: ω = √503.551 and ζ = 44.8799 / (2ω) = 1.
constexpr double kOmega = 22.44;
constexpr double kTolerance = 0.001;
} // namespace

SegmentLayout layout(int count, double widestContent, double tallestContent, double minWidth, double maxWidth,
                     double minHeight, double maxHeight)
{
    SegmentLayout out;
    if (count <= 0)
        return out;
    const double gaps = (count - 1) * kSeparatorWidth;
    const double height = std::max(kMinSegmentHeight, tallestContent);
    double w = std::max((minWidth - gaps) / count, widestContent + kExtraSegmentWidth);
    w = std::min(w, (maxWidth - gaps) / count);
    w = std::max(w, 0.0);
    out.segmentWidth = w;
    out.childHeight = height;
    out.width = std::clamp(count * w + gaps, minWidth, std::max(minWidth, maxWidth));
    out.height = std::clamp(height, minHeight, std::max(minHeight, maxHeight));
    return out;
}

int closestSegmentIndex(int count, double segmentWidth, double x)
{
    for (int i = 0; i < count; ++i) {
        const double right = i * (segmentWidth + kSeparatorWidth) + segmentWidth;
        if (right >= x)
            return i;
    }
    return std::max(0, count - 1);
}

int segmentIndexForX(int count, double segmentWidth, double x, bool rightToLeft)
{
    const int index = closestSegmentIndex(count, segmentWidth, x);
    return rightToLeft ? count - 1 - index : index;
}

bool hasDraggedTooFar(double width, double height, double x, double y)
{
    const double dx = std::max(0.0, std::abs(x - width / 2) - width / 2);
    const double dy = std::max(0.0, std::abs(y - height / 2) - height / 2);
    return dx * dx + dy * dy > kDragAwayThresholdSquared;
}

QRectF thumbTarget(int index, double segmentWidth, double height)
{
    const double left = index * (segmentWidth + kSeparatorWidth);
    return QRectF(left - kThumbOverhang, 0, segmentWidth + 2 * kThumbOverhang, height);
}

QRectF scaledThumb(const QRectF &thumb, double scale, int index, int count)
{
    const double w = thumb.width();
    double d = 0;
    if (index == 0)
        d = w - w * scale;
    else if (index == count - 1)
        d = w * scale - w;
    const QPointF centre = thumb.center() - QPointF(d / 2, 0);
    const double sw = w * scale;
    const double sh = thumb.height() * scale;
    return QRectF(centre.x() - sw / 2, centre.y() - sh / 2, sw, sh);
}

std::optional<QRectF> moveThumbRectInBound(const std::optional<QRectF> &rect, int count, double segmentWidth,
                                           double height)
{
    if (!rect || count <= 0)
        return rect;
    const double firstLeft = 0;
    const double lastRight = (count - 1) * (segmentWidth + kSeparatorWidth) + segmentWidth;
    const double left = std::max(rect->left(), firstLeft - kThumbOverhang);
    const double right = std::min(rect->right(), lastRight + kThumbOverhang);
    return QRectF(QPointF(left, 0), QPointF(right, height));
}

double springValue(double seconds)
{
    return seconds <= 0 ? 0 : std::clamp(Motion::spring(seconds), 0.0, 1.0);
}

double springSettleSeconds()
{
    static const double settle = [] {
        // Walk in 1 ms steps: the controller stops at the first frame both tolerances hold.
        for (int ms = 1; ms < 5000; ++ms) {
            const double t = ms / 1000.0;
            const double distance = (1 + kOmega * t) * std::exp(-kOmega * t);
            const double velocity = kOmega * kOmega * t * std::exp(-kOmega * t);
            if (distance < kTolerance && velocity < kTolerance)
                return t;
        }
        return 5.0;
    }();
    return settle;
}

} // namespace tabbar

namespace {
QRectF lerp(const QRectF &a, const QRectF &b, double t)
{
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QRectF(QPointF(mix(a.left(), b.left()), mix(a.top(), b.top())),
                  QPointF(mix(a.right(), b.right()), mix(a.bottom(), b.bottom())));
}
} // namespace

QRectF ThumbTween::paint(const QRectF &target, double controllerValue, bool running, int count, double segmentWidth,
                         double height)
{
    if (!running) {
        m_tween.reset();
    } else if (!m_tween) {
        const auto from = tabbar::moveThumbRectInBound(m_current, count, segmentWidth, height);
        m_tween = Tween{from.value_or(target), target, 0};
    } else if (m_tween->end != target) {
        const auto from = tabbar::moveThumbRectInBound(m_current, count, segmentWidth, height);
        m_tween = Tween{from.value_or(target), target, std::min(controllerValue, 1.0)};
    }
    QRectF rect = target;
    if (m_tween) {
        const double span = 1 - m_tween->intervalStart;
        const double t = span <= 0 ? 1 : std::clamp((controllerValue - m_tween->intervalStart) / span, 0.0, 1.0);
        rect = lerp(m_tween->begin, m_tween->end, t);
    }
    m_current = rect;
    return rect;
}

void TabBarGeometry::setCount(int v)
{
    if (v == m_count)
        return;
    m_count = v;
    relayout();
    emit naturalWidthChanged();
}

void TabBarGeometry::setWidestContent(double v)
{
    if (v == m_widest)
        return;
    m_widest = v;
    relayout();
    emit naturalWidthChanged();
}

void TabBarGeometry::setTallestContent(double v)
{
    if (v == m_tallest)
        return;
    m_tallest = v;
    relayout();
}

void TabBarGeometry::setMinWidth(double v)
{
    if (v == m_minWidth)
        return;
    m_minWidth = v;
    relayout();
}

void TabBarGeometry::setMaxWidth(double v)
{
    // QML hands "no limit" over as 0 or a negative width before the parent is laid out.
    if (!(v > 0))
        v = std::numeric_limits<double>::infinity();
    if (v == m_maxWidth)
        return;
    m_maxWidth = v;
    relayout();
}

void TabBarGeometry::relayout()
{
    // Every input counts: the natural width follows the content even while the
    // constraints hold the layout where it is.
    const SegmentLayout next = tabbar::layout(m_count, m_widest, m_tallest, m_minWidth, m_maxWidth);
    const bool moved = next != m_layout;
    m_layout = next;
    emit geometryChanged();
    if (moved)
        repaintThumb();
}

void TabBarGeometry::setHighlightedIndex(int v)
{
    if (v == m_highlighted)
        return;
    m_highlighted = v;
    repaintThumb();
}

void TabBarGeometry::setControllerValue(double v)
{
    if (v == m_value)
        return;
    m_value = v;
    repaintThumb();
}

void TabBarGeometry::setRunning(bool v)
{
    if (v == m_running)
        return;
    m_running = v;
    repaintThumb();
}

void TabBarGeometry::setThumbScale(double v)
{
    if (v == m_scale)
        return;
    m_scale = v;
    // Only a drawn thumb changes with the scale.
    if (hasThumb())
        repaintThumb();
}

void TabBarGeometry::repaintThumb()
{
    if (!hasThumb()) {
        m_tween.clear();
        m_thumb = QRectF();
        emit thumbChanged();
        return;
    }
    const int index = std::min(m_highlighted, m_count - 1);
    const QRectF target = tabbar::thumbTarget(index, m_layout.segmentWidth, m_layout.childHeight);
    const QRectF rect =
        m_tween.paint(target, m_value, m_running, m_count, m_layout.segmentWidth, m_layout.childHeight);
    m_thumb = tabbar::scaledThumb(rect, m_scale, index, m_count);
    emit thumbChanged();
}

void TabBarGeometry::slideTo(int visualIndex)
{
    m_tween.drop();
    m_running = true;
    m_value = 0;
    m_highlighted = visualIndex;
    repaintThumb();
}

int TabBarGeometry::indexForX(double x) const
{
    return tabbar::segmentIndexForX(m_count, m_layout.segmentWidth, x, m_rightToLeft);
}

double TabBarGeometry::segmentX(int visualIndex) const
{
    return visualIndex * (m_layout.segmentWidth + tabbar::kSeparatorWidth);
}

bool TabBarGeometry::draggedTooFar(double x, double y) const
{
    return tabbar::hasDraggedTooFar(m_layout.width, m_layout.height, x, y);
}

} // namespace quorvel::widgets

#include "moc_tab_bar_geometry.cpp"
