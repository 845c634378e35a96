#pragma once
// The providers sheet: the external providers the core reports, proxy
// providers first, then rule providers, each row with its description, its
// subscription usage and whether it is being updated; and the sheet's three
// flows: update all, update one, and side-load a picked file into one.
#include "models/keyed_list_model.h"
#include "models/runtime.h"

#include "providers/state/container.h"

#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace quorvel::proxies {

/// The providers as the sheet lists them: proxy providers, then rule
/// providers, each in list order; other kinds are not shown.
[[nodiscard]] QList<models::ExternalProvider> providerSections(const QList<models::ExternalProvider> &providers);
/// Whether a row shows its description: only after the start of the epoch.
[[nodiscard]] bool showsUpdateTime(const QDateTime &updateAt);
/// The time text alone for no entries, else "time  ·  <count><entries>".
[[nodiscard]] QString providerDescription(const QString &time, qint64 count, const QString &entriesText);

struct ProviderRow {
    models::ExternalProvider provider;
    QString desc;
    bool updating = false;
    bool operator==(const ProviderRow &) const = default;
};

class ProvidersModel : public models::KeyedListModel<ProviderRow>, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    enum Roles {
        NameRole = Qt::UserRole + 1, ///< the provider's name
        TypeRole,                    ///< "Proxy" or "Rule" (the section)
        DescRole,                    ///< the last update and the entry count; empty when never updated
        HttpRole,                    ///< fetched from an address: it can be synced
        UpdatingRole,                ///< its update runs
        SubscriptionRole,            ///< {upload, download, total, expire}, or null
    };
    Q_ENUM(Roles)

    explicit ProvidersModel(QObject *parent = nullptr);
    ~ProvidersModel() override;

    [[nodiscard]] bool busy() const { return m_running > 0; }

    /// Asks the core to update every provider at once; failures are listed together at the end.
    Q_INVOKABLE void updateAll();
    /// Asks the core to update one provider; a failure shows the core's text in a dialog.
    Q_INVOKABLE void updateOne(const QString &name);
    /// Lets the user pick a file and loads it into the provider (see provider_side_load.h).
    Q_INVOKABLE void sideLoad(const QString &name);

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    void classBegin() override {}
    void componentComplete() override;
    void attach(state::Container *container);

    /// The flows as tasks (the invokables start them): tests await them.
    QCoro::Task<> updateAllTask();
    QCoro::Task<> updateOneTask(QString name);
    QCoro::Task<> sideLoadTask(QString name);

signals:
    void busyChanged();

protected:
    [[nodiscard]] QString keyOf(const ProviderRow &row) const override
    {
        return row.provider.type + QChar(0x1f) + row.provider.name;
    }
    [[nodiscard]] QVariant roleData(const ProviderRow &row, int role) const override;

private:
    void rebuild();
    void setUpdating(const QString &key, bool updating);
    void start(QCoro::Task<> task);
    [[nodiscard]] std::optional<models::ExternalProvider> find(const QString &name) const;

    state::Container *m_container = nullptr;
    std::vector<state::Subscription> m_subs;
    std::vector<state::Subscription> m_flags;
    int m_running = 0;
};

} // namespace quorvel::proxies
