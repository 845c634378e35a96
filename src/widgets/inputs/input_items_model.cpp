#include "widgets/inputs/input_items_model.h"

#include "common/ids/transient_id.h"
#include "l10n/app_localizations.h"

namespace quorvel::widgets {

InputItemsModel::InputItemsModel(QObject *parent)
    : KeyedListModel(parent), m_selectionKey(common::Utils::id()), m_store(SelectionStore::current())
{
    // The watch keeps this page's selection alive for as long as the page is.
    m_selectionWatch = m_store->watch(m_selectionKey, [this] {
        if (count() > 0)
            emit dataChanged(index(0), index(count() - 1), {SelectedRole});
        emit selectionChanged();
    });
}

InputItemsModel::~InputItemsModel() = default;

QVariant InputItemsModel::roleData(const Item &item, int role) const
{
    switch (role) {
    case TextRole:
    case Qt::DisplayRole:
        return item.key;
    case ValueRole:
        return item.value;
    case SelectedRole:
        return selection().contains(item.key);
    case PositionRole:
        return item.position;
    default:
        return {};
    }
}

QList<int> InputItemsModel::changedRoles(const Item &before, const Item &after) const
{
    // From the fields, not through QVariant: whether a row is selected follows its text.
    QList<int> roles;
    if (before.key != after.key)
        roles << Qt::DisplayRole << TextRole;
    if (before.value != after.value)
        roles << ValueRole;
    if (before.key != after.key)
        roles << SelectedRole;
    if (before.position != after.position)
        roles << PositionRole;
    return roles;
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
    for (const Item &i : rows())
        out.append(i.key);
    return out;
}

void InputItemsModel::setItems(const QStringList &items)
{
    QList<Item> next;
    for (const QString &text : items)
        next.append({text, {}, m_nextSerial++, {}});
    seedItems(std::move(next));
}

QVariantList InputItemsModel::entries() const
{
    QVariantList out;
    for (const Item &i : rows())
        out.append(QVariantMap{{QStringLiteral("key"), i.key}, {QStringLiteral("value"), i.value}});
    return out;
}

void InputItemsModel::setEntries(const QVariantList &entries)
{
    QList<Item> next;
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
        next.append({key, value, m_nextSerial++, {}});
    }
    seedItems(std::move(next));
}

bool InputItemsModel::sameItem(const Item &a, const Item &b) const
{
    // Texts compare by content; entries as objects.
    return m_mapMode ? a.serial == b.serial : a.key == b.key;
}

bool InputItemsModel::isChanged() const
{
    const QList<Item> &current = rows();
    if (current.size() != m_originItems.size())
        return true;
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (!sameItem(current[i], m_originItems[i]))
            return true;
    }
    return false;
}

QList<InputItemRow> InputItemsModel::placed(QList<Item> items)
{
    const int n = static_cast<int>(items.size());
    for (int row = 0; row < n; ++row)
        items[row].position = position(row, n);
    return items;
}

void InputItemsModel::seedItems(QList<Item> next)
{
    if (!m_seeded) {
        m_seeded = true;
        m_originItems = next;
    }
    resetItems(placed(std::move(next)));
    emit itemsChanged();
}

void InputItemsModel::replaceItems(QList<Item> next)
{
    KeyedListModel::setItems(placed(std::move(next)));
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
    return row >= 0 && row < count() ? itemAt(row).key : QString();
}

QString InputItemsModel::valueAt(int row) const
{
    return row >= 0 && row < count() ? itemAt(row).value : QString();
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
    for (const Item &i : rows())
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
    QList<Item> next;
    for (const Item &i : rows()) {
        if (!selected.contains(i.key))
            next.append(i);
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
    QList<Item> next = rows();
    next.move(from, to);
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
    for (const Item &i : rows()) {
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
    QList<Item> next = rows();
    next.append({text, m_mapMode ? value : QString(), m_nextSerial++, {}});
    replaceItems(std::move(next));
}

void InputItemsModel::edit(const QString &original, const QString &text, const QString &value)
{
    QList<Item> next = rows();
    for (Item &i : next) {
        if (i.key == original) {
            i = Item{text, m_mapMode ? value : QString(), m_nextSerial++, {}};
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

#include "moc_input_items_model.cpp"
