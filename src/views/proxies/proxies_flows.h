#pragma once
// The proxies page's flows that reach beyond the state: renewing the nodes
// from the provider account (subscription, node metadata, the profile made
// from it), the quiet node-metadata refresh when the page opens, and the tip
// shown when a group cannot be chosen in.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quorvel::state {
class Container;
}

namespace quorvel::proxies {

/// Whether a tap in a group of this type (GroupType as int) can choose a proxy:
/// Selector, URLTest and Fallback groups; LoadBalance and Relay cannot.
[[nodiscard]] bool isSelectableGroup(int groupType);

/// Signs in from the stored session, renews the address list (its failure is
/// ignored), fetches the subscription, renews the node metadata and imports the
/// subscription as the current profile. Throws on any failure, "请先登录"
/// without a session.
QCoro::Task<> refreshNodes(state::Container &c);

class ProxiesFlows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
public:
    using QObject::QObject;
    [[nodiscard]] bool refreshing() const { return m_refreshing; }

    /// The refresh button: toast "节点已更新", or the failure's friendly text.
    Q_INVOKABLE void refreshNodes();
    /// Once when the page opens: renews the node metadata with a session, ignoring failures.
    Q_INVOKABLE void refreshNodeMetasSilently();
    /// The tip of a group whose proxy cannot be chosen.
    Q_INVOKABLE void notSelected();
    Q_INVOKABLE bool isSelectable(int groupType) const { return isSelectableGroup(groupType); }

signals:
    void refreshingChanged();

private:
    bool m_refreshing = false;
};

} // namespace quorvel::proxies
