#pragma once
// What the profiles page and its cards do beyond showing: updating one URL
// profile or all of them, deleting after a question, copying a subscription
// link, exporting a profile's file and saving a new order. The functions take
// the container so that tests drive them without a window; ProfilesFlow is
// the page's handle on them, holding the page's one sync-all flag.
#include "models/profile.h"
#include "models/runtime.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quorvel::state {
class Container;
}

namespace quorvel::profiles {

/// Updates every URL profile of `list` at once (file profiles are skipped)
/// and waits for all of them; the failures in list order.
QCoro::Task<QList<models::UpdatingMessage>> updateProfiles(state::Container &c, QList<models::Profile> list);
/// updateProfiles, then one dialog listing the failures, if any.
QCoro::Task<> syncAll(state::Container &c, QList<models::Profile> list);
/// One card's Sync, under the page's busy bar; a failure shows in a dialog.
QCoro::Task<> updateOne(state::Container &c, models::Profile profile);
/// Asks first; true when the profile was deleted.
QCoro::Task<bool> deleteWithQuestion(state::Container &c, qint64 id);
/// Offers the profile's file to a save dialog; true when the user chose a path.
QCoro::Task<bool> exportProfile(state::Container &c, models::Profile profile);
/// The stored profiles in the order of `ids`; ids that name no profile are
/// dropped and profiles that `ids` misses keep their place at the end, so a
/// list changed while the sheet was open loses nothing.
[[nodiscard]] QList<models::Profile> orderedBy(const QList<models::Profile> &profiles, const QList<qint64> &ids);

class ProfilesFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// A sync-all run is under way; further presses do nothing until it ends.
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
public:
    using QObject::QObject;
    [[nodiscard]] bool syncing() const { return m_syncing; }

    /// Every URL profile as the list stands now.
    Q_INVOKABLE void syncAll();
    Q_INVOKABLE void sync(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void copyLink(const QString &id);
    Q_INVOKABLE void exportFile(const QString &id);
    /// The reorder sheet's save: the profile ids in their new order.
    Q_INVOKABLE void reorder(const QStringList &ids);

signals:
    void syncingChanged();

private:
    bool m_syncing = false;
};

} // namespace quorvel::profiles
