#include "widgets/inputs/input_items_model.h"

#include "common/ids/transient_id.h"
#include "l10n/app_localizations.h"

namespace quorvel::widgets {

InputItemsModel::InputItemsModel(QObject *parent)
    : QAbstractListModel(parent), m_selectionKey(common::Utils::id()), m_store(SelectionStore::current())
{
    // The watch keeps this page's selection alive for as long as the page is.
    m_selectionWatch = m_store->watch(m_selectionKey, [this] {
        if (!m_items.empty())
            emit dataChanged(index(0), index(count() - 1), {SelectedRole});
        emit selectionChanged();
    });
}

InputItemsModel::~InputItemsModel() = default;

int InputItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant InputItemsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Item &item = m_items[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TextRole:
    case Qt::DisplayRole:
        return item.key;
    case ValueRole:
        return item.value;
    case SelectedRole:
        return selection().contains(item.key);
    case PositionRole:
        return position(index.row(), count());
    default:
        return {};
    }
}

QHash<int, QByteArray> InputItemsModel::roleNames() const
{
    return {{TextRole, "text"}, {ValueRole, "value"}, {SelectedRole, "selected"}, {PositionRole, "position"}};
}

QString InputItemsModel::position(int row, int count)
{
    if (count == 1)
        return QStringLiteral("single");
    if (row == count - 1)
        return QStringLiteral("end");
    if (row > 0)
        return QStringLiteral("middle");
    return QStringLiteral("start");
}

void InputItemsModel::setMapMode(bool on)
{
    if (on == m_mapMode)
        return;
    m_mapMode = on;
    emit itemsChanged();
}

QStringList InputItemsModel::items() const
{
    QStringList out;
    for (const Item &i : m_items)
        out.append(i.key);
    return out;
}

void InputItemsModel::setItems(const QStringList &items)
{
    std::vector<Item> next;
    for (const QString &text : items)
        next.push_back({text, {}, m_nextSerial++});
    if (!m_seeded) {
        m_seeded = true;
        m_originItems = next;
    }
    replaceItems(std::move(next));
}

QVariantList InputItemsModel::entries() const
{
    QVariantList out;
    for (const Item &i : m_items)
        out.append(QVariantMap{{QStringLiteral("key"), i.key}, {QStringLiteral("value"), i.value}});
    return out;
}

void InputItemsModel::setEntries(const QVariantList &entries)
{
    std::vector<Item> next;
    for (const QVariant &v : entries) {
        QString key;
        QString value;
        if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
            const QVariantList pair = v.toList();
            key = pair.value(0).toString();
            value = pair.value(1).toString();
        } else {
            const QVariantMap m = v.toMap();
            key = m.value(QStringLiteral("key")).toString();
            value = m.value(QStringLiteral("value")).toString();
        }
        next.push_back({key, value, m_nextSerial++});
    }
    if (!m_seeded) {
        m_seeded = true;
        m_originItems = next;
    }
    replaceItems(std::move(next));
}

bool InputItemsModel::sameItem(const Item &a, const Item &b) const
{
    // Texts compare by content; entries as objects.
    return m_mapMode ? a.serial == b.serial : a.key == b.key;
}

bool InputItemsModel::isChanged() const
{
    if (m_items.size() != m_originItems.size())
        return true;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!sameItem(m_items[i], m_originItems[i]))
            return true;
    }
    return false;
}

void InputItemsModel::replaceItems(std::vector<Item> next)
{
    beginResetModel();
    m_items = std::move(next);
    endResetModel();
    emit itemsChanged();
}

QSet<QString> InputItemsModel::selection() const
{
    return m_store->read(m_selectionKey);
}

void InputItemsModel::setSelection(QSet<QString> set)
{
    m_store->write(m_selectionKey, std::move(set));
}

QString InputItemsModel::keyAt(int row) const
{
    return row >= 0 && row < count() ? m_items[static_cast<std::size_t>(row)].key : QString();
}

QString InputItemsModel::valueAt(int row) const
{
    return row >= 0 && row < count() ? m_items[static_cast<std::size_t>(row)].value : QString();
}

bool InputItemsModel::isSelected(int row) const
{
    return row >= 0 && row < count() && selection().contains(keyAt(row));
}

void InputItemsModel::toggle(int row)
{
    if (row < 0 || row >= count())
        return;
    const QString key = keyAt(row);
    QSet<QString> next = selection();
    if (next.contains(key))
        next.remove(key);
    else
        next.insert(key);
    setSelection(std::move(next));
}

void InputItemsModel::selectAll()
{
    QSet<QString> all;
    for (const Item &i : m_items)
        all.insert(i.key);
    const QSet<QString> current = selection();
    setSelection(current.contains(all) ? QSet<QString>() : all);
}

void InputItemsModel::clearSelection()
{
    if (!selection().isEmpty())
        setSelection({});
}

void InputItemsModel::deleteSelected()
{
    const QSet<QString> selected = selection();
    std::vector<Item> next;
    for (const Item &i : m_items) {
        if (!selected.contains(i.key))
            next.push_back(i);
    }
    replaceItems(std::move(next));
    setSelection({});
}

void InputItemsModel::move(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to > count())
        return;
    if (from < to)
        --to;
    if (from == to)
        return;
    std::vector<Item> next = m_items;
    Item moved = next[static_cast<std::size_t>(from)];
    next.erase(next.begin() + from);
    next.insert(next.begin() + to, moved);
    replaceItems(std::move(next));
}

void InputItemsModel::reset()
{
    replaceItems(m_originItems);
}

QString InputItemsModel::uniqueError(const QString &text, const QString &own, bool editing) const
{
    if (editing && text == own)
        return {};
    for (const Item &i : m_items) {
        if (i.key == text) {
            const l10n::AppLocalizations texts;
            return texts.format(QStringLiteral("existsTip"),
                                texts.text(m_mapMode ? QStringLiteral("key") : QStringLiteral("value")));
        }
    }
    return {};
}

void InputItemsModel::add(const QString &text, const QString &value)
{
    std::vector<Item> next = m_items;
    next.push_back({text, m_mapMode ? value : QString(), m_nextSerial++});
    replaceItems(std::move(next));
}

void InputItemsModel::edit(const QString &original, const QString &text, const QString &value)
{
    std::vector<Item> next = m_items;
    for (Item &i : next) {
        if (i.key == original) {
            i = Item{text, m_mapMode ? value : QString(), m_nextSerial++};
            replaceItems(std::move(next));
            return;
        }
    }
}

QVariant InputItemsModel::result() const
{
    return m_mapMode ? QVariant(entries()) : QVariant(items());
}

} // namespace quorvel::widgets
