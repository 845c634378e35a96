// A list provider as a model: `ProviderListModel { provider: "logsProvider" }`.
// A change of the list is one model reset; rows are converted only when a
// view asks for them. Each field of a row record is a role, and `modelData`
// is the whole row.
#pragma once

#include "providers/qml/provider_scope.h"
#include "providers/qml/watch_binding.h"

#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorvel::providers::qml {

class ProviderListModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged REQUIRED)
    Q_PROPERTY(QVariant arg READ arg WRITE setArg NOTIFY argChanged)
    Q_PROPERTY(quorvel::providers::qml::ProviderScope *scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    enum Roles { ModelDataRole = Qt::UserRole + 1, FirstFieldRole };
    Q_ENUM(Roles)

    explicit ProviderListModel(QObject *parent = nullptr);
    ~ProviderListModel() override;

    [[nodiscard]] QString provider() const { return m_binding.provider; }
    void setProvider(const QString &provider);
    [[nodiscard]] QVariant arg() const { return m_binding.arg; }
    void setArg(const QVariant &arg);
    [[nodiscard]] ProviderScope *scope() const { return m_binding.scope(); }
    void setScope(ProviderScope *scope);
    [[nodiscard]] int count() const { return rowCount(); }
    [[nodiscard]] QString error() const { return m_error; }

    /// The whole row in its QML form (null outside the list).
    Q_INVOKABLE QVariant get(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void providerChanged();
    void argChanged();
    void scopeChanged();
    void countChanged();
    void errorChanged();

private:
    void onChanged();

    int m_count = 0;
    QStringList m_fields;
    QString m_error;
    WatchBinding m_binding;
};

} // namespace quorvel::providers::qml
