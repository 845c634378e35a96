// A list provider as a model: `ProviderListModel { provider: "logsProvider" }`.
// Each field of a row record is a role, and `modelData` is the whole row.
// Rows are keyed (see keyField), so a new list reaches views as the rows that
// came, went, moved or changed; only a change of the row fields (another
// provider's record type) resets the model.
#pragma once

#include "models/keyed_list_model.h"
#include "providers/qml/provider_scope.h"
#include "providers/qml/watch_binding.h"

#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorvel::providers::qml {

/// One row as the model holds it: its key and its QML form.
struct ProviderListRow {
    QString key;
    QVariant value;
    bool operator==(const ProviderListRow &) const = default;
};

class ProviderListModel : public models::KeyedListModel<ProviderListRow>, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged REQUIRED)
    Q_PROPERTY(QVariant arg READ arg WRITE setArg NOTIFY argChanged)
    Q_PROPERTY(quorvel::providers::qml::ProviderScope *scope READ scope WRITE setScope NOTIFY scopeChanged)
    /// The row field that identifies a row; empty means "id" where rows have
    /// one, else the whole row. Rows whose key repeats are told apart by their
    /// order (the second "a" stays the second "a"), so every row is shown.
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField NOTIFY keyFieldChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    enum Roles {
        ModelDataRole = Qt::UserRole + 1, ///< the whole row
        FirstFieldRole,                   ///< the row record's fields follow, in their declared order
    };
    Q_ENUM(Roles)

    explicit ProviderListModel(QObject *parent = nullptr);
    ~ProviderListModel() override;

    [[nodiscard]] QString provider() const { return m_binding.provider; }
    void setProvider(const QString &provider);
    [[nodiscard]] QVariant arg() const { return m_binding.arg; }
    void setArg(const QVariant &arg);
    [[nodiscard]] ProviderScope *scope() const { return m_binding.scope(); }
    void setScope(ProviderScope *scope);
    [[nodiscard]] QString keyField() const { return m_keyField; }
    void setKeyField(const QString &field);
    [[nodiscard]] QString error() const { return m_error; }

    /// The whole row in its QML form (null outside the list).
    Q_INVOKABLE QVariant get(int row) const;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void providerChanged();
    void argChanged();
    void scopeChanged();
    void keyFieldChanged();
    void errorChanged();

protected:
    [[nodiscard]] QString keyOf(const ProviderListRow &row) const override { return row.key; }
    [[nodiscard]] QVariant roleData(const ProviderListRow &row, int role) const override;

private:
    void onChanged();
    [[nodiscard]] QList<ProviderListRow> keyedRows(WatchHandle *h) const;

    QStringList m_fields;
    QString m_keyField;
    QString m_error;
    WatchBinding m_binding;
};

} // namespace quorvel::providers::qml
