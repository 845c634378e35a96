#pragma once
// The proxies page's rules as plain functions: card and header heights, scroll
// targets, the delay text and its colour class, the node-metadata chips read
// from the provider's node list or from a proxy's name, and the arithmetic of
// the list layout (items, header offsets, the pinned header). The pages call
// them through the ProxiesRules singleton, and the models use them directly,
// so a height a page draws is the height a scroll target assumes.
#include "enum/enums.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel::panel {
class QuorvelNodeMetaMap;
struct QuorvelNodeMeta;
} // namespace quorvel::panel

namespace quorvel::proxies {

/// One-line heights of the text styles a card or a header is made of, at the
/// current text scale (Measure gives them).
struct LineHeights {
    int bodyMedium = 0;
    int bodySmall = 0;
    int labelSmall = 0;
    int titleMedium = 0;
};

/// Height of one proxy card; every card of a type is exactly this tall.
[[nodiscard]] int itemHeight(models::ProxyCardType type, const LineHeights &lines);
/// Height of one group header of the list layout.
[[nodiscard]] int listHeaderHeight(const LineHeights &lines);
/// Offset of the grid row holding the selected proxy (index -1 counts as 0):
/// rows * h + (rows - 1) * 8, so the first row gives -8.
[[nodiscard]] double scrollToSelectedOffset(int selectedIndex, int columns, int itemHeight);
/// Where the tab layout's grid scrolls on locate: none when the grid fits.
[[nodiscard]] std::optional<double> gridScrollTarget(double selectedOffset, double maxExtent);
/// The key a group grid keeps its scroll position under.
[[nodiscard]] QString pageStorageKey(std::optional<qint64> profileId, const QString &groupName);

// ---- delay ----

/// What a card's delay box shows.
enum class DelayLevel { untested, testing, timeout, fast, slow };
[[nodiscard]] DelayLevel delayLevel(std::optional<qint64> value);
/// "Timeout", "<n> ms", or empty for the icon states.
[[nodiscard]] QString delayText(std::optional<qint64> value, const QString &timeoutText);
[[nodiscard]] QColor delayColor(DelayLevel level);

// ---- node metadata chips ----

enum class ChipType { region, media, ai, tag, more };
[[nodiscard]] QString chipTypeText(ChipType type);
[[nodiscard]] QColor chipColor(ChipType type);

struct MetaChip {
    QString label;
    ChipType type = ChipType::tag;
    bool operator==(const MetaChip &) const = default;
};

/// What a card shows of a node: its rate text and at most 4 chips.
struct ProxyMeta {
    std::optional<QString> rate;
    QList<MetaChip> chips;
    bool operator==(const ProxyMeta &) const = default;
};

[[nodiscard]] std::optional<QString> formatRate(std::optional<double> rate);
[[nodiscard]] std::optional<QString> detectRegion(const QString &cleaned, const QString &lower);
[[nodiscard]] ProxyMeta metaFromName(const QString &name);
[[nodiscard]] ProxyMeta metaFromNodeMeta(const panel::QuorvelNodeMeta &meta);
/// Names the subscription uses to carry account information, never matched to a node.
[[nodiscard]] bool isSubscribeInfoProxy(const QString &name);
/// The node a proxy name stands for; null when none matches.
[[nodiscard]] const panel::QuorvelNodeMeta *findNodeMeta(const panel::QuorvelNodeMetaMap &map, const QString &name);
/// The node's facts when the name matches a node, else those read out of the name.
[[nodiscard]] ProxyMeta proxyMeta(const panel::QuorvelNodeMetaMap &map, const QString &name);

/// The chip line: the first 3 chips, then "+n" of type more for the rest.
[[nodiscard]] QList<MetaChip> shownChips(const QList<MetaChip> &chips);

// ---- list layout ----

enum class ListItemKind { header, spacer, row };
struct ListItem {
    ListItemKind kind = ListItemKind::spacer;
    int group = -1;     // index of the shown group
    int firstProxy = 0; // rows: index of the first proxy of the row
    bool operator==(const ListItem &) const = default;
};
struct ListLayout {
    QList<ListItem> items;
    QList<double> heights;
    QList<double> headerOffsets; // one per shown group, from the top of the content
};
/// The items of the list layout for groups of these sizes; `unfolded[i]` tells
/// whether group i shows its cards.
[[nodiscard]] ListLayout buildListLayout(const QList<int> &groupSizes, const QList<bool> &unfolded, int columns,
                                         double itemHeight, double headerHeight);
/// -1 before the first value or when empty; the last index at or after the last.
[[nodiscard]] int findInterval(const QList<double> &values, double x);
struct HeaderSelectorState {
    double offset = 0;
    int currentIndex = -1;
    bool operator==(const HeaderSelectorState &) const = default;
};
[[nodiscard]] HeaderSelectorState headerSelectorState(const QList<double> &offsets, double x, double headerHeight);
/// The scroll position that shows [start, end] with the list's padding rule;
/// none when it is shown already. The caller clamps to the scroll extents.
[[nodiscard]] std::optional<double> scrollToMakeVisible(double viewport, double end, double pixels, double start);

// ---- groups sheet ----

/// Cards placed in runs that wrap at the available width, each run centred: a
/// card's top-left corner, and the height of all the runs.
struct CentredWrap {
    QList<QPointF> positions;
    double height = 0;
};
/// `sizes` in order; `spacing` between the cards of a run and between runs. A
/// card wider than the available width gets a run of its own at x 0.
[[nodiscard]] CentredWrap centredWrap(const QList<QSizeF> &sizes, double available, double spacing);

/// The rules for QML.
class ProxiesRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor rateColor READ rateColor CONSTANT)
public:
    using QObject::QObject;
    [[nodiscard]] static QColor accent() { return QColor(0xFF2F8AF7); }
    [[nodiscard]] static QColor rateColor() { return QColor(0xFFE69B00); }

    /// cardType: the ProxyCardType value as int.
    Q_INVOKABLE int itemHeight(int cardType, int bodyMedium, int bodySmall, int labelSmall) const;
    Q_INVOKABLE int listHeaderHeight(int titleMedium, int bodyMedium) const;
    Q_INVOKABLE double scrollToSelectedOffset(int selectedIndex, int columns, int itemHeight) const
    {
        return proxies::scrollToSelectedOffset(selectedIndex, columns, itemHeight);
    }
    /// -1 when the grid does not move.
    Q_INVOKABLE double gridScrollTarget(double selectedOffset, double maxExtent) const
    {
        return proxies::gridScrollTarget(selectedOffset, maxExtent).value_or(-1);
    }
    /// Delay value: null/undefined = untested.
    Q_INVOKABLE int delayLevel(const QVariant &value) const;
    Q_INVOKABLE QString delayText(const QVariant &value, const QString &timeoutText) const;
    Q_INVOKABLE QColor delayColor(int level) const { return proxies::delayColor(DelayLevel(level)); }
    Q_INVOKABLE QColor chipColor(int type) const { return proxies::chipColor(ChipType(type)); }
    /// sizes: [Qt.size(w, h), ...]; gives { positions: [Qt.point(x, y), ...], height }.
    Q_INVOKABLE QVariantMap centredWrap(const QVariantList &sizes, double available, double spacing) const;
};

} // namespace quorvel::proxies
