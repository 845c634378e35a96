#pragma once
// A masonry grid: children of different heights in equal columns, each placed at the
// lowest point where its whole span of columns is free (leftmost on ties).

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace quorvel::widgets {

namespace grid {
/// Two heights within this distance count as equal (about one logical pixel).
inline constexpr double kTolerance = 1.0000000001;

struct Origin {
    int crossAxisIndex = 0;
    double mainAxisOffset = 0;
    bool operator==(const Origin &) const = default;
};
/// The column and top for a child spanning `span` columns over the running heights.
[[nodiscard]] Origin origin(const std::vector<double> &heights, int span);

struct Child {
    int crossAxisCellCount = 1;
    std::optional<int> mainAxisCellCount;
    double measuredHeight = 0; // used when mainAxisCellCount is none
};
struct Placement {
    double x = 0, y = 0, width = 0, height = 0;
};
struct Layout {
    std::vector<Placement> children;
    double height = 0; // may be −mainAxisSpacing for an empty grid
};
/// Lays the children out in `width`; `crossAxisCount` below 1 counts as 1.
[[nodiscard]] Layout compute(double width, int crossAxisCount, double mainAxisSpacing, double crossAxisSpacing,
                             const std::vector<Child> &children);
} // namespace grid

/// Per-child settings of a StaggeredGrid.
class GridItemAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int crossAxisCellCount READ crossAxisCellCount WRITE setCrossAxisCellCount NOTIFY changed)
    Q_PROPERTY(int mainAxisCellCount READ mainAxisCellCount WRITE setMainAxisCellCount NOTIFY changed)

public:
    using QObject::QObject;
    [[nodiscard]] int crossAxisCellCount() const { return m_cross; }
    void setCrossAxisCellCount(int value);
    /// 0 (the default) lets the child choose its own height.
    [[nodiscard]] int mainAxisCellCount() const { return m_main; }
    void setMainAxisCellCount(int value);

signals:
    void changed();

private:
    int m_cross = 1;
    int m_main = 0;
};

class GridItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("GridItem is an attached property")
    QML_ATTACHED(GridItemAttached)
public:
    static GridItemAttached *qmlAttachedProperties(QObject *object) { return new GridItemAttached(object); }
};

class StaggeredGrid : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int crossAxisCount READ crossAxisCount WRITE setCrossAxisCount NOTIFY layoutChanged)
    Q_PROPERTY(double mainAxisSpacing READ mainAxisSpacing WRITE setMainAxisSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double crossAxisSpacing READ crossAxisSpacing WRITE setCrossAxisSpacing NOTIFY layoutChanged)

public:
    explicit StaggeredGrid(QQuickItem *parent = nullptr);

    [[nodiscard]] int crossAxisCount() const { return m_crossAxisCount; }
    void setCrossAxisCount(int value);
    [[nodiscard]] double mainAxisSpacing() const { return m_mainAxisSpacing; }
    void setMainAxisSpacing(double value);
    [[nodiscard]] double crossAxisSpacing() const { return m_crossAxisSpacing; }
    void setCrossAxisSpacing(double value);

signals:
    void layoutChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    void watch(QQuickItem *child);
    void relayout() { polish(); }

    int m_crossAxisCount = 2;
    double m_mainAxisSpacing = 0;
    double m_crossAxisSpacing = 0;
    bool m_laying = false;
};

} // namespace quorvel::widgets
