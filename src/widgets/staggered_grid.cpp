#include "widgets/staggered_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::widgets {

namespace grid {
Origin origin(const std::vector<double> &heights, int span)
{
    const int n = static_cast<int>(heights.size());
    Origin best{0, std::numeric_limits<double>::infinity()};
    for (int i = 0; i < n; ++i) {
        const double v = heights[static_cast<std::size_t>(i)];
        if (v > best.mainAxisOffset || std::abs(v - best.mainAxisOffset) < kTolerance)
            continue;
        int start = 0;
        int length = 0;
        for (int j = 0; length < span && j < n && n - j >= span - length; ++j) {
            const double h = heights[static_cast<std::size_t>(j)];
            if (h < v || std::abs(h - v) < kTolerance) {
                if (++length == span)
                    best = {start, v};
            } else {
                length = 0;
                start = j + 1;
            }
        }
    }
    return best;
}

Layout compute(double width, int crossAxisCount, double mainAxisSpacing, double crossAxisSpacing,
               const std::vector<Child> &children)
{
    const int n = std::max(1, crossAxisCount);
    std::vector<double> heights(static_cast<std::size_t>(n), 0.0);
    const double extent = (width + crossAxisSpacing) / n;
    Layout layout;
    layout.children.reserve(children.size());
    for (const Child &child : children) {
        const int span = std::clamp(child.crossAxisCellCount, 1, n);
        const double w = span * extent - crossAxisSpacing;
        const double h = child.mainAxisCellCount ? *child.mainAxisCellCount * extent - mainAxisSpacing
                                                 : child.measuredHeight;
        const Origin o = origin(heights, span);
        layout.children.push_back({o.crossAxisIndex * extent, o.mainAxisOffset, w, h});
        for (int c = o.crossAxisIndex; c < o.crossAxisIndex + span; ++c)
            heights[static_cast<std::size_t>(c)] = o.mainAxisOffset + h + mainAxisSpacing;
    }
    layout.height = *std::max_element(heights.begin(), heights.end()) - mainAxisSpacing;
    return layout;
}
} // namespace grid

void GridItemAttached::setCrossAxisCellCount(int value)
{
    if (value == m_cross)
        return;
    m_cross = value;
    emit changed();
}

void GridItemAttached::setMainAxisCellCount(int value)
{
    if (value == m_main)
        return;
    m_main = value;
    emit changed();
}

StaggeredGrid::StaggeredGrid(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void StaggeredGrid::setCrossAxisCount(int value)
{
    if (value == m_crossAxisCount)
        return;
    m_crossAxisCount = value;
    emit layoutChanged();
    relayout();
}

void StaggeredGrid::setMainAxisSpacing(double value)
{
    // NaN never equals itself, so it always counts as a change.
    if (value == m_mainAxisSpacing)
        return;
    m_mainAxisSpacing = value;
    emit layoutChanged();
    relayout();
}

void StaggeredGrid::setCrossAxisSpacing(double value)
{
    if (value == m_crossAxisSpacing)
        return;
    m_crossAxisSpacing = value;
    emit layoutChanged();
    relayout();
}

void StaggeredGrid::watch(QQuickItem *child)
{
    auto *attached = qobject_cast<GridItemAttached *>(qmlAttachedPropertiesObject<GridItem>(child, true));
    connect(attached, &GridItemAttached::changed, this, &StaggeredGrid::relayout, Qt::UniqueConnection);
    // A measured child's own height feeds the layout; a fixed-cell child's does not.
    connect(child, &QQuickItem::implicitHeightChanged, this, &StaggeredGrid::relayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &StaggeredGrid::relayout, Qt::UniqueConnection);
}

void StaggeredGrid::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange && data.item) {
        watch(data.item);
        relayout();
    } else if (change == ItemChildRemovedChange) {
        relayout();
    }
    QQuickItem::itemChange(change, data);
}

void StaggeredGrid::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void StaggeredGrid::componentComplete()
{
    QQuickItem::componentComplete();
    relayout();
}

void StaggeredGrid::updatePolish()
{
    std::vector<grid::Child> specs;
    std::vector<QQuickItem *> items;
    for (QQuickItem *child : childItems()) {
        if (!child->isVisible())
            continue;
        grid::Child spec;
        if (auto *attached = qobject_cast<GridItemAttached *>(qmlAttachedPropertiesObject<GridItem>(child, false))) {
            spec.crossAxisCellCount = attached->crossAxisCellCount();
            if (attached->mainAxisCellCount() > 0)
                spec.mainAxisCellCount = attached->mainAxisCellCount();
        }
        spec.measuredHeight = child->implicitHeight();
        specs.push_back(spec);
        items.push_back(child);
    }
    const grid::Layout layout = grid::compute(width(), m_crossAxisCount, m_mainAxisSpacing, m_crossAxisSpacing, specs);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const grid::Placement &p = layout.children[i];
        items[i]->setPosition({p.x, p.y});
        items[i]->setSize({p.width, p.height});
    }
    setImplicitHeight(std::max(0.0, layout.height));
}

} // namespace quorvel::widgets

#include "moc_staggered_grid.cpp"
