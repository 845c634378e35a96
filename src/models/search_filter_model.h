// Search and order over any list model, for the search fields of long lists:
// rows whose chosen roles contain the text (ignoring case), sorted by one role.
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

namespace quorvel::models {

class SearchFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *source READ sourceModel WRITE setSource NOTIFY sourceChanged)
    /// Rows pass when one of searchRoles holds this text; empty passes every row.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    /// Role names searched; empty searches every role of the source.
    Q_PROPERTY(QStringList searchRoles READ searchRoles WRITE setSearchRoles NOTIFY searchRolesChanged)
    /// Role name to sort by; empty keeps the source's order.
    Q_PROPERTY(QString sortRoleName READ sortRoleName WRITE setSortRoleName NOTIFY sortRoleNameChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit SearchFilterModel(QObject *parent = nullptr);

    void setSource(QAbstractItemModel *source);
    [[nodiscard]] QString searchText() const { return m_text; }
    void setSearchText(const QString &text);
    [[nodiscard]] QStringList searchRoles() const { return m_roleNames; }
    void setSearchRoles(const QStringList &roles);
    [[nodiscard]] QString sortRoleName() const { return m_sortRoleName; }
    void setSortRoleName(const QString &role);
    void setSortOrder(Qt::SortOrder order);
    [[nodiscard]] int count() const { return rowCount(); }

    /// The source row of a row of this model, or -1.
    Q_INVOKABLE [[nodiscard]] int sourceRow(int row) const;

signals:
    void sourceChanged();
    void searchTextChanged();
    void searchRolesChanged();
    void sortRoleNameChanged();
    void sortOrderChanged();
    void countChanged();

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void resolveRoles();
    void applySort();

    QString m_text;
    QStringList m_roleNames;
    QString m_sortRoleName;
    QList<int> m_roles; // resolved from the source's role names
    int m_lastCount = 0;
};

} // namespace quorvel::models
