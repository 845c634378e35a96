#pragma once
// Connection records as list rows keyed by connection id (the connections
// page's open connections, the requests page's records): a poll that brings a
// thousand connections repaints only the rows whose traffic or chains changed,
// and a closed connection removes one row.
#include "models/keyed_list_model.h"
#include "models/runtime.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvel::monitoring {

class ConnectionsModel : public models::KeyedListModel<models::TrackerInfo>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the connections page state")

public:
    enum Roles {
        IdRole = Qt::UserRole + 1, ///< the core's connection id, the row's key
        DescRole,                  ///< "network://host/ip:port"
        ProcessRole,               ///< process name and "(uid)", trimmed; may be ""
        TrafficRole,               ///< "<up> ↑ <down> ↓"
        StartRole,                 ///< when the connection opened, for the relative age
        ChainsRole,                ///< the chain names, first to last
    };
    Q_ENUM(Roles)

    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    /// What the detail sheet of a row shows, as it is now (the sheet does not
    /// follow later refreshes): {lines: [{labelKey, value}], chains: [...]};
    /// empty for an unknown id.
    Q_INVOKABLE QVariantMap detailOf(const QString &id) const;

protected:
    [[nodiscard]] QString keyOf(const models::TrackerInfo &info) const override { return info.id; }
    [[nodiscard]] QVariant roleData(const models::TrackerInfo &info, int role) const override;
    [[nodiscard]] QList<int> changedRoles(const models::TrackerInfo &before,
                                          const models::TrackerInfo &after) const override;
};

} // namespace quorvel::monitoring
