#pragma once
// The items of a list or map input page and their selection. The items belong to the page
// (every change builds a new list, so the caller's list and the copy taken at opening stay
// untouched); the selection is the set a SelectionStore holds under a key made for this
// page (in the client, the application state), so it goes away with the page.

#include "models/keyed_list_model.h"
#include "widgets/inputs/selection_store.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvel::widgets {

/// One row of an input page. Texts may repeat in a given list, so a row is known by its
/// serial: a replaced entry is another entry.
struct InputItemRow {
    QString key; // the text of a list item, or an entry's key
    QString value;
    quint64 serial = 0;
    QString position; // the row's place in the list's look: single, start, middle or end
    bool operator==(const InputItemRow &) const = default;
};

/// Rows of a list page (texts) or a map page (key-value entries in the map's order).
/// An edit, a move or a deletion reaches the list as those rows only.
class InputItemsModel : public models::KeyedListModel<InputItemRow, quint64>
{
    Q_OBJECT
    QML_ELEMENT
    /// Map mode: entries with a key and a value; otherwise plain texts.
    Q_PROPERTY(bool mapMode READ mapMode WRITE setMapMode NOTIFY itemsChanged)
    /// The list at opening (list mode); reads give the current list.
    Q_PROPERTY(QStringList items READ items WRITE setItems NOTIFY itemsChanged)
    /// The map at opening as [{key, value}, ...] in order (map mode); reads give the current entries.
    Q_PROPERTY(QVariantList entries READ entries WRITE setEntries NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    /// The current items differ from those at opening (map entries compare as objects).
    Q_PROPERTY(bool changed READ isChanged NOTIFY itemsChanged)
    Q_PROPERTY(QString selectionKey READ selectionKey CONSTANT)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool selecting READ selecting NOTIFY selectionChanged)

public:
    enum Roles { TextRole = Qt::UserRole + 1, ValueRole, SelectedRole, PositionRole };

    explicit InputItemsModel(QObject *parent = nullptr);
    ~InputItemsModel() override;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] bool mapMode() const { return m_mapMode; }
    void setMapMode(bool on);
    [[nodiscard]] QStringList items() const;
    void setItems(const QStringList &items);
    [[nodiscard]] QVariantList entries() const;
    void setEntries(const QVariantList &entries);
    [[nodiscard]] bool isChanged() const;
    [[nodiscard]] QString selectionKey() const { return m_selectionKey; }
    [[nodiscard]] QSet<QString> selection() const;
    [[nodiscard]] int selectedCount() const { return static_cast<int>(selection().size()); }
    [[nodiscard]] bool selecting() const { return !selection().isEmpty(); }

    /// The text (list) or key (map) of a row.
    Q_INVOKABLE [[nodiscard]] QString keyAt(int row) const;
    Q_INVOKABLE [[nodiscard]] QString valueAt(int row) const;
    Q_INVOKABLE [[nodiscard]] bool isSelected(int row) const;
    /// Adds or removes the row's item (map: its key) from the selection.
    Q_INVOKABLE void toggle(int row);
    /// Everything, or nothing when everything is already selected.
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    /// Removes the selected items, without asking, and empties the selection.
    Q_INVOKABLE void deleteSelected();
    /// Moves the item at `from` before the item that was at `to` (as a reorderable list
    /// reports it: `to` counted before the removal).
    Q_INVOKABLE void move(int from, int to);
    /// Back to the items at opening.
    Q_INVOKABLE void reset();
    /// The unique check: an error text when another item already has `text` (list: the
    /// value; map: the key), nothing when it is free or is the edited item's own `own`.
    Q_INVOKABLE [[nodiscard]] QString uniqueError(const QString &text, const QString &own = QString(),
                                                  bool editing = false) const;
    /// Appends an item (map: an entry).
    Q_INVOKABLE void add(const QString &text, const QString &value = QString());
    /// Replaces the first item equal to `original` (map: the first entry with that key).
    Q_INVOKABLE void edit(const QString &original, const QString &text, const QString &value = QString());
    /// What the page closes with: the list of texts, or the entries in order.
    Q_INVOKABLE [[nodiscard]] QVariant result() const;

signals:
    void itemsChanged();
    void selectionChanged();

protected:
    [[nodiscard]] quint64 keyOf(const InputItemRow &item) const override { return item.serial; }
    [[nodiscard]] QVariant roleData(const InputItemRow &item, int role) const override;
    [[nodiscard]] QList<int> changedRoles(const InputItemRow &before, const InputItemRow &after) const override;

private:
    using Item = InputItemRow;
    // A list given as a whole (the page's input) resets the view; the page's own
    // edits reach it row by row.
    void seedItems(QList<Item> next);
    void replaceItems(QList<Item> next);
    [[nodiscard]] static QList<Item> placed(QList<Item> items);
    [[nodiscard]] const QList<Item> &rows() const { return KeyedListModel::items(); }
    void setSelection(QSet<QString> set);
    [[nodiscard]] bool sameItem(const Item &a, const Item &b) const;
    [[nodiscard]] static QString position(int row, int count);

    bool m_mapMode = false;
    bool m_seeded = false;
    QList<Item> m_originItems;
    quint64 m_nextSerial = 1;
    QString m_selectionKey;
    // The store at the page's making: a store set later serves later pages only.
    std::shared_ptr<SelectionStore> m_store;
    SelectionStore::Watch m_selectionWatch;
};

} // namespace quorvel::widgets
