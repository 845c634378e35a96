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
        return parent.isValid() ? 0 : int(m_items.size() - m_gapLen);
    }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.parent().isValid() || index.row() >= m_items.size() - m_gapLen || index.column() != 0)
            return {};
        return roleData(m_items[slot(index.row())], role);
    }

    [[nodiscard]] const QList<Item> &items() const
    {
        closeGap();
        return m_items;
    }
    [[nodiscard]] const Item &itemAt(int row) const { return m_items[slot(row)]; }
    /// The row of a key, or -1.
    [[nodiscard]] int rowOfKey(const Key &key) const
    {
        return rowsOfKeys().value(key, -1);
    }

    /// Applies a new list as row-level changes (see the class comment). The
    /// caller's list is only read: rows are copied, so a list shared with a
    /// provider's state is never detached.
    void setItems(const QList<Item> &next)
    {
        closeGap();
        const int before = rowCount();
        m_droppedDuplicates = 0;
        // The common case: the same rows in the same order, some of them edited.
        if (updateInPlace(next))
            return;
        // The key index is brought up to date rather than built again; a view
        // that looks up a key while the rows change gets one built for that moment.
        QHash<Key, int> rows = std::move(rowsOfKeys());
        m_rowOfKey.clear();
        m_rowOfKeyValid = false;

        // Where each current row goes in the new list (-1: it goes away), and
        // the keys that come with the new list.
        std::vector<int> placeOfRow(std::size_t(m_items.size()), -1);
        QHash<Key, int> added;
        QList<Item> unique;
        int place = 0;
        for (qsizetype j = 0; j < next.size(); ++j) {
            const Key key = keyOf(next[j]);
            bool repeated = false;
            if (const auto old = rows.constFind(key); old != rows.cend()) {
                int &p = placeOfRow[std::size_t(*old)];
                repeated = p >= 0;
                if (!repeated)
                    p = place;
            } else {
                const qsizetype known = added.size();
                int &p = added[key];
                repeated = added.size() == known;
                if (!repeated)
                    p = place;
            }
            if (repeated) {
                if (m_droppedDuplicates++ == 0)
                    unique = next.first(j);
                continue;
            }
            if (m_droppedDuplicates > 0)
                unique.append(next[j]);
            ++place;
        }
        const QList<Item> &target = m_droppedDuplicates > 0 ? unique : next;

        for (std::size_t row = 0; row < placeOfRow.size(); ++row) {
            if (placeOfRow[row] < 0)
                rows.remove(m_keys[qsizetype(row)]);
        }
        removeMissing(placeOfRow);
        // Each remaining row's place in the new list, in current row order.
        std::vector<int> cur;
        cur.reserve(std::size_t(rows.size()));
        for (int p : placeOfRow) {
            if (p >= 0)
                cur.push_back(p);
        }
        if (!std::is_sorted(cur.begin(), cur.end())) {
            // Moves shift rows one by one; they are few (see kMaxSingleMoves).
            closeGap();
            reorder(cur);
        }
        insertAndUpdate(target, cur);
        closeGap();

        for (auto it = rows.begin(); it != rows.end(); ++it)
            it.value() = placeOfRow[std::size_t(it.value())];
        for (auto it = added.cbegin(); it != added.cend(); ++it)
            rows.insert(it.key(), it.value());
        m_rowOfKey = std::move(rows);
        m_rowOfKeyValid = true;
        emitCountIf(before);
    }

    /// Replaces every row with one model reset, for a list that is new as a
    /// whole (another source, another filter of the source).
    void resetItems(const QList<Item> &next)
    {
        const int before = rowCount();
        m_droppedDuplicates = 0;
        QList<Key> nextKeys;
        QHash<Key, int> place;
        QList<Item> unique;
        const bool dropped = firstOfEachKey(next, nextKeys, place, unique);
        beginResetModel();
        closeGap();
        m_items = dropped ? unique : next;
        m_keys = std::move(nextKeys);
        m_rowOfKey = std::move(place);
        m_rowOfKeyValid = true;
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
        Item &current = m_items[slot(row)];
        const QList<int> roles = changedRoles(current, item);
        current = item;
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

    // Applies `next` row by row when it holds the same keys in the same order
    // (equal rows have equal keys, so only edited rows need their key compared);
    // false, with nothing changed, otherwise.
    bool updateInPlace(const QList<Item> &next)
    {
        if (next.size() != m_items.size())
            return false;
        std::vector<int> edited;
        for (int row = 0; row < next.size(); ++row) {
            if (same(m_items[row], next[row]))
                continue;
            if (!(keyOf(next[row]) == m_keys[row]))
                return false;
            edited.push_back(row);
        }
        PendingChange pending;
        for (int row : edited) {
            QList<int> roles = changedRoles(m_items[row], next[row]);
            m_items[row] = next[row];
            note(pending, row, std::move(roles));
        }
        flush(pending);
        return true;
    }

    static bool same(const Item &a, const Item &b)
    {
        if constexpr (std::equality_comparable<Item>)
            return a == b;
        else
            return false;
    }

    [[nodiscard]] QHash<Key, int> &rowsOfKeys() const
    {
        if (!m_rowOfKeyValid) {
            m_rowOfKey.clear();
            const int n = rowCount();
            m_rowOfKey.reserve(n);
            for (int row = 0; row < n; ++row)
                m_rowOfKey.insert(m_keys[slot(row)], row);
            m_rowOfKeyValid = true;
        }
        return m_rowOfKey;
    }

    // The keys of `next` and each key's row. Within one list the first row of
    // a key wins: true (and the rows left in `unique`) when later ones were dropped.
    bool firstOfEachKey(const QList<Item> &next, QList<Key> &keys, QHash<Key, int> &place, QList<Item> &unique)
    {
        keys.reserve(next.size());
        place.reserve(next.size());
        for (qsizetype i = 0; i < next.size(); ++i) {
            Key key = keyOf(next[i]);
            const qsizetype known = place.size();
            int &row = place[key];
            if (place.size() == known) {
                if (m_droppedDuplicates++ == 0)
                    unique = next.first(i);
                continue;
            }
            row = int(keys.size());
            keys.append(std::move(key));
            if (m_droppedDuplicates > 0)
                unique.append(next[i]);
        }
        return m_droppedDuplicates > 0;
    }

    // Right to left, so the rows still to visit keep the numbers placeOfRow has for them.
    void removeMissing(const std::vector<int> &placeOfRow)
    {
        int row = int(placeOfRow.size()) - 1;
        while (row >= 0) {
            if (placeOfRow[std::size_t(row)] >= 0) {
                --row;
                continue;
            }
            const int last = row;
            while (row > 0 && placeOfRow[std::size_t(row - 1)] < 0)
                --row;
            beginRemoveRows({}, row, last);
            eraseRows(row, last - row + 1);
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
            m_rowOfKeyValid = false;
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
        m_rowOfKeyValid = false;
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
    void insertAndUpdate(const QList<Item> &next, const std::vector<int> &cur)
    {
        PendingChange pending;
        int row = 0;
        std::size_t kept = 0;
        int j = 0;
        const int n = int(next.size());
        // Room for every new row at once: each insert then moves only the rows
        // between it and the one before.
        if (n > int(cur.size()))
            reserveGap(n - qsizetype(cur.size()), next.front());
        while (j < n) {
            if (kept < cur.size() && cur[kept] == j) {
                if (!same(m_items[slot(row)], next[j])) {
                    // note() may emit, and a view's slot may reshape the storage (see closeGap).
                    note(pending, row, changedRoles(m_items[slot(row)], next[j]));
                    m_items[slot(row)] = next[j];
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
            insertItems(row, next, j, end - j);
            endInsertRows();
            row += end - j;
            j = end;
        }
        flush(pending);
    }

    // Row storage. While setItems applies a list, m_items and m_keys may hold a
    // gap of unused slots at row m_gapAt: removing or inserting rows next to the
    // gap moves only the rows between it and the previous change, so a batch of
    // scattered removes and inserts costs one pass over the list instead of one
    // pass per change. Outside setItems the gap is closed and the lists are plain.
    [[nodiscard]] qsizetype slot(qsizetype row) const { return row < m_gapAt ? row : row + m_gapLen; }

    void moveGapTo(qsizetype row)
    {
        if (m_gapLen == 0) {
            m_gapAt = row;
            return;
        }
        Item *items = m_items.data();
        Key *keys = m_keys.data();
        if (row < m_gapAt) {
            std::move_backward(items + row, items + m_gapAt, items + m_gapAt + m_gapLen);
            std::move_backward(keys + row, keys + m_gapAt, keys + m_gapAt + m_gapLen);
        } else if (row > m_gapAt) {
            std::move(items + m_gapAt + m_gapLen, items + row + m_gapLen, items + m_gapAt);
            std::move(keys + m_gapAt + m_gapLen, keys + row + m_gapLen, keys + m_gapAt);
        }
        m_gapAt = row;
    }

    // Makes the gap at least `count` slots long; the filler only occupies them.
    void reserveGap(qsizetype count, const Item &filler)
    {
        if (m_gapLen >= count)
            return;
        m_items.insert(m_gapAt, count - m_gapLen, filler);
        m_keys.insert(m_gapAt, count - m_gapLen, Key{});
        m_gapLen = count;
    }

    void eraseRows(qsizetype row, qsizetype count)
    {
        // The rows end up just before the gap, which then takes them in.
        moveGapTo(row + count);
        m_gapAt = row;
        m_gapLen += count;
        m_rowOfKeyValid = false;
    }

    void insertItems(qsizetype row, const QList<Item> &items, qsizetype from, qsizetype count)
    {
        reserveGap(count, items[from]);
        moveGapTo(row);
        for (qsizetype k = 0; k < count; ++k) {
            m_items[row + k] = items[from + k];
            m_keys[row + k] = keyOf(items[from + k]);
        }
        m_gapAt += count;
        m_gapLen -= count;
        m_rowOfKeyValid = false;
    }

    // Const because items() may be asked for while a change is being applied
    // (by a view's slot); the rows themselves stay as they are.
    void closeGap() const
    {
        if (m_gapLen > 0) {
            m_items.remove(m_gapAt, m_gapLen);
            m_keys.remove(m_gapAt, m_gapLen);
            m_gapLen = 0;
        }
        m_gapAt = 0;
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

    mutable QList<Item> m_items;
    mutable QList<Key> m_keys;
    mutable qsizetype m_gapAt = 0;
    mutable qsizetype m_gapLen = 0;
    mutable QHash<Key, int> m_rowOfKey;
    mutable bool m_rowOfKeyValid = false;
};

} // namespace quorvel::models
