#pragma once

#include <QList>
#include <QtGlobal>

#include <stdexcept>

namespace quorvel::common {

/// Removes the oldest items so that at most `maxLength` remain; 0 means no limit.
template <typename T>
void truncateList(QList<T> &list, qint64 maxLength)
{
    if (maxLength != 0 && list.size() > maxLength)
        list.remove(0, list.size() - maxLength);
}

/// A list that drops its oldest items beyond an optional maximum length. The
/// run-time lists (log entries, requests, traffic samples) are kept in these;
/// their owners copy, change and publish a new list rather than changing one
/// that watchers already hold.
template <typename T>
class FixedList
{
public:
    explicit FixedList(qint64 maxLength, QList<T> list = {})
        : m_maxLength(maxLength)
        , m_items(std::move(list))
    {
        truncateList(m_items, m_maxLength);
    }

    void add(T item)
    {
        m_items.append(std::move(item));
        truncateList(m_items, m_maxLength);
    }

    void clear() { m_items.clear(); }

    /// A snapshot of the items, oldest first. Later changes of this list do
    /// not show in it.
    [[nodiscard]] QList<T> list() const { return m_items; }

    /// Throws std::out_of_range outside the items.
    [[nodiscard]] const T &operator[](qsizetype index) const
    {
        if (index < 0 || index >= m_items.size())
            throw std::out_of_range("FixedList index out of range");
        return m_items[index];
    }

    [[nodiscard]] FixedList copyWith() const
    {
        QList<T> copy = m_items;
        copy.detach();
        return FixedList(m_maxLength, std::move(copy));
    }

    [[nodiscard]] qint64 maxLength() const { return m_maxLength; }
    [[nodiscard]] qsizetype size() const { return m_items.size(); }
    [[nodiscard]] bool isEmpty() const { return m_items.isEmpty(); }

    /// Identity: the same item buffer. Bounded lists have no value equality.
    [[nodiscard]] bool isSameAs(const FixedList &other) const
    {
        return m_maxLength == other.m_maxLength && m_items.isSharedWith(other.m_items);
    }

private:
    qint64 m_maxLength;
    QList<T> m_items;
};

} // namespace quorvel::common
