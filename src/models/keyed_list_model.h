// A list model whose rows keep their identity across changes. Screens hand it
// the whole new list; it works out which rows came, went, moved or changed and
// tells the views exactly that, so a delay result repaints one card and a new
// log line adds one row instead of rebuilding the list.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <concepts>
#include <vector>

namespace quorvel::models {

/// What every keyed list model shares whatever its row type: the `count`
/// property and the roles compared when a row changes.
class KeyedListModelBase : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int count() const { return rowCount(); }

    /// How many rows of the last applied list were dropped for repeating an
    /// earlier row's key (the first one wins).
    [[nodiscard]] int droppedDuplicates() const { return m_droppedDuplicates; }

signals:
    void countChanged();

protected:
    /// Every role of roleNames(), read once; call rolesChanged() when they change.
    [[nodiscard]] const QList<int> &comparedRoles() const;
    void rolesChanged() { m_rolesKnown = false; }

    // Signal helpers shared by every row type (out of line: they are not templates).
    void emitCountIf(int before);

    int m_droppedDuplicates = 0;

private:
    mutable QList<int> m_roles;
    mutable bool m_rolesKnown = false;
};

/// Rows of type Item, keyed by keyOf(item). A subclass gives the key and the
/// value of each role, and its roleNames():
///
///     class ProxiesModel : public models::KeyedListModel<ProxyRow>
///     {
///         QString keyOf(const ProxyRow &r) const override { return r.name; }
///         QVariant roleData(const ProxyRow &r, int role) const override;
///     };
///
/// setItems(list) turns a new list into removes, moves, inserts and one
/// dataChanged per changed row with only the roles whose values differ; it
/// never resets. resetItems() is the explicit reset. Within one list the first
/// row of a key wins and later rows with the same key are dropped.
template <typename Item, typename Key = QString>
class KeyedListModel : public KeyedListModelBase
{
public:
    using KeyedListModelBase::KeyedListModelBase;

    /// Above this many moves one layout change is cheaper for the views than
    /// moving row by row (a sort, a shuffle).
    static constexpr int kMaxSingleMoves = 32;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.parent().isValid() || index.row() >= m_items.size() || index.column() != 0)
            return {};
        return roleData(m_items[index.row()], role);
    }

    [[nodiscard]] const QList<Item> &items() const { return m_items; }
    [[nodiscard]] const Item &itemAt(int row) const { return m_items[row]; }
    /// The row of a key, or -1.
    [[nodiscard]] int rowOfKey(const Key &key) const
    {
        if (!m_rowOfKeyValid) {
            m_rowOfKey.clear();
            m_rowOfKey.reserve(m_keys.size());
            for (int i = 0; i < m_keys.size(); ++i)
                m_rowOfKey.insert(m_keys[i], i);
            m_rowOfKeyValid = true;
        }
        return m_rowOfKey.value(key, -1);
    }

    /// Applies a new list as row-level changes (see the class comment). The
    /// caller's list is only read: rows are copied, so a list shared with a
    /// provider's state is never detached.
    void setItems(const QList<Item> &next)
    {
        const int before = int(m_items.size());
        QList<Key> nextKeys = keysOf(next);
        m_droppedDuplicates = 0;
        if (nextKeys == m_keys) {
            // The common case: the same rows in the same order, some of them edited.
            updateInPlace(next);
            return;
        }
        QList<Item> unique;
        const QList<Item> &target = dropDuplicates(next, nextKeys, unique) ? unique : next;
        QHash<Key, int> place;
        place.reserve(nextKeys.size());
        for (int i = 0; i < nextKeys.size(); ++i)
            place.insert(nextKeys[i], i);

        removeMissing(place);
        // Each remaining row's place in the new list, in current row order.
        std::vector<int> cur;
        cur.reserve(std::size_t(m_keys.size()));
        for (const Key &k : std::as_const(m_keys))
            cur.push_back(place.value(k));
        reorder(cur);
        insertAndUpdate(target, nextKeys, cur);
        m_rowOfKeyValid = false;
        emitCountIf(before);
    }

    /// Replaces every row with one model reset, for a list that is new as a
    /// whole (another source, another filter of the source).
    void resetItems(const QList<Item> &next)
    {
        const int before = int(m_items.size());
        QList<Key> nextKeys = keysOf(next);
        m_droppedDuplicates = 0;
        QList<Item> unique;
        const bool dropped = dropDuplicates(next, nextKeys, unique);
        beginResetModel();
        m_items = dropped ? unique : next;
        m_keys = std::move(nextKeys);
        m_rowOfKeyValid = false;
        endResetModel();
        emitCountIf(before);
    }

    /// Replaces the row with the same key (one dataChanged with the changed
    /// roles); false when no row has that key.
    bool updateItem(const Item &item)
    {
        const int row = rowOfKey(keyOf(item));
        if (row < 0)
            return false;
        const QList<int> roles = changedRoles(m_items[row], item);
        m_items[row] = item;
        if (!roles.isEmpty()) {
            const QModelIndex at = index(row);
            emit dataChanged(at, at, roles);
        }
        return true;
    }

protected:
    [[nodiscard]] virtual Key keyOf(const Item &item) const = 0;
    [[nodiscard]] virtual QVariant roleData(const Item &item, int role) const = 0;

    /// The roles whose values differ between two versions of a row. A subclass
    /// that can tell faster from its fields may override it.
    [[nodiscard]] virtual QList<int> changedRoles(const Item &before, const Item &after) const
    {
        if constexpr (std::equality_comparable<Item>) {
            if (before == after)
                return {};
        }
        QList<int> roles;
        for (int role : comparedRoles()) {
            if (roleData(before, role) != roleData(after, role))
                roles.append(role);
        }
        return roles;
    }

private:
    // Consecutive changed rows with the same roles go out as one signal.
    struct PendingChange {
        int first = -1;
        int last = -1;
        QList<int> roles;
    };
    void note(PendingChange &p, int row, QList<int> roles)
    {
        if (roles.isEmpty())
            return;
        if (p.first >= 0 && row == p.last + 1 && roles == p.roles) {
            p.last = row;
            return;
        }
        flush(p);
        p = {row, row, std::move(roles)};
    }
    void flush(PendingChange &p)
    {
        if (p.first >= 0)
            emit dataChanged(index(p.first), index(p.last), p.roles);
        p = {};
    }

    void updateInPlace(const QList<Item> &next)
    {
        PendingChange pending;
        for (int row = 0; row < next.size(); ++row) {
            if (same(m_items[row], next[row]))
                continue;
            QList<int> roles = changedRoles(m_items[row], next[row]);
            m_items[row] = next[row];
            note(pending, row, std::move(roles));
        }
        flush(pending);
    }

    static bool same(const Item &a, const Item &b)
    {
        if constexpr (std::equality_comparable<Item>)
            return a == b;
        else
            return false;
    }

    QList<Key> keysOf(const QList<Item> &list) const
    {
        QList<Key> keys;
        keys.reserve(list.size());
        for (const Item &item : list)
            keys.append(keyOf(item));
        return keys;
    }

    // Keeps the first row of each key; true (and the rows left in `unique`)
    // when some were dropped.
    bool dropDuplicates(const QList<Item> &next, QList<Key> &nextKeys, QList<Item> &unique)
    {
        QSet<Key> seen;
        seen.reserve(nextKeys.size());
        qsizetype i = 0;
        for (; i < nextKeys.size(); ++i) {
            if (seen.contains(nextKeys[i]))
                break;
            seen.insert(nextKeys[i]);
        }
        if (i == nextKeys.size())
            return false;
        unique = next.first(i);
        QList<Key> keys = nextKeys.first(i);
        for (; i < nextKeys.size(); ++i) {
            if (seen.contains(nextKeys[i])) {
                ++m_droppedDuplicates;
                continue;
            }
            seen.insert(nextKeys[i]);
            unique.append(next[i]);
            keys.append(nextKeys[i]);
        }
        nextKeys = std::move(keys);
        return true;
    }

    void removeMissing(const QHash<Key, int> &target)
    {
        int row = int(m_keys.size()) - 1;
        while (row >= 0) {
            if (target.contains(m_keys[row])) {
                --row;
                continue;
            }
            const int last = row;
            while (row > 0 && !target.contains(m_keys[row - 1]))
                --row;
            beginRemoveRows({}, row, last);
            m_items.remove(row, last - row + 1);
            m_keys.remove(row, last - row + 1);
            endRemoveRows();
            --row;
        }
    }

    // Rows that keep their relative order stay; the others move. `cur` holds
    // each row's place in the new list and ends up increasing.
    void reorder(std::vector<int> &cur)
    {
        if (std::is_sorted(cur.begin(), cur.end()))
            return;
        const std::vector<bool> stays = longestIncreasing(cur);
        std::vector<int> movers;
        for (std::size_t i = 0; i < cur.size(); ++i) {
            if (!stays[i])
                movers.push_back(cur[i]);
        }
        if (int(movers.size()) > kMaxSingleMoves) {
            relayout(cur);
            return;
        }
        std::sort(movers.begin(), movers.end());
        for (int t : movers) {
            const int src = int(std::find(cur.begin(), cur.end(), t) - cur.begin());
            // Right after the row that comes before it in the new list: rows
            // placed so far and the staying rows are already in order.
            int before = -1;
            for (int i = 0; i < int(cur.size()); ++i) {
                if (cur[std::size_t(i)] < t && (before < 0 || cur[std::size_t(i)] > cur[std::size_t(before)]))
                    before = i;
            }
            const int dest = before + 1;
            if (dest == src || dest == src + 1)
                continue;
            beginMoveRows({}, src, src, {}, dest);
            const int to = dest > src ? dest - 1 : dest;
            moveOne(cur, src, to);
            moveOne(m_items, src, to);
            moveOne(m_keys, src, to);
            endMoveRows();
        }
    }

    template <typename List>
    static void moveOne(List &list, int from, int to)
    {
        auto first = list.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    }

    void relayout(std::vector<int> &cur)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Places in the new list are distinct, so sorting them gives each row's new row.
        std::vector<int> order(cur.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&cur](int a, int b) { return cur[std::size_t(a)] < cur[std::size_t(b)]; });
        std::vector<int> newRow(cur.size());
        QList<Item> items;
        QList<Key> keys;
        items.reserve(m_items.size());
        keys.reserve(m_keys.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            newRow[std::size_t(order[k])] = int(k);
            items.append(std::move(m_items[order[k]]));
            keys.append(std::move(m_keys[order[k]]));
        }
        m_items = std::move(items);
        m_keys = std::move(keys);
        std::sort(cur.begin(), cur.end());
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &i : from)
            to.append(index(newRow[std::size_t(i.row())], i.column()));
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // Rows are now the kept ones in new-list order; new rows go in between and
    // kept rows take their new values.
    void insertAndUpdate(const QList<Item> &next, const QList<Key> &nextKeys, const std::vector<int> &cur)
    {
        PendingChange pending;
        int row = 0;
        std::size_t kept = 0;
        int j = 0;
        const int n = int(next.size());
        while (j < n) {
            if (kept < cur.size() && cur[kept] == j) {
                if (!same(m_items[row], next[j])) {
                    note(pending, row, changedRoles(m_items[row], next[j]));
                    m_items[row] = next[j];
                }
                ++row;
                ++kept;
                ++j;
                continue;
            }
            int end = j;
            while (end < n && !(kept < cur.size() && cur[kept] == end))
                ++end;
            flush(pending);
            beginInsertRows({}, row, row + (end - j) - 1);
            m_items.insert(row, end - j, next[j]);
            m_keys.insert(row, end - j, nextKeys[j]);
            for (int k = j + 1; k < end; ++k) {
                m_items[row + (k - j)] = next[k];
                m_keys[row + (k - j)] = nextKeys[k];
            }
            endInsertRows();
            row += end - j;
            j = end;
        }
        flush(pending);
    }

    // Marks one longest strictly increasing subsequence.
    static std::vector<bool> longestIncreasing(const std::vector<int> &seq)
    {
        std::vector<int> tailIndex;          // per length, index of the smallest tail
        std::vector<int> prev(seq.size(), -1);
        for (int i = 0; i < int(seq.size()); ++i) {
            auto it = std::lower_bound(tailIndex.begin(), tailIndex.end(), seq[std::size_t(i)],
                                       [&seq](int idx, int v) { return seq[std::size_t(idx)] < v; });
            if (it != tailIndex.begin())
                prev[std::size_t(i)] = *(it - 1);
            if (it == tailIndex.end())
                tailIndex.push_back(i);
            else
                *it = i;
        }
        std::vector<bool> stays(seq.size(), false);
        for (int i = tailIndex.empty() ? -1 : tailIndex.back(); i >= 0; i = prev[std::size_t(i)])
            stays[std::size_t(i)] = true;
        return stays;
    }

    QList<Item> m_items;
    QList<Key> m_keys;
    mutable QHash<Key, int> m_rowOfKey;
    mutable bool m_rowOfKeyValid = false;
};

} // namespace quorvel::models
