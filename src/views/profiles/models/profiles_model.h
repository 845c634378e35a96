#pragma once
// The profile cards of the profiles page, one row per profile in stored order,
// keyed by the profile id as text: a new profiles state reaches the grid as the
// cards that came, went, moved or changed, so marking another profile current
// repaints two cards, not the grid.
#include "l10n/app_localizations.h"
#include "models/keyed_list_model.h"
#include "models/view_state.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

namespace quorvel::profiles {

/// What one card shows, worked out once per state.
struct ProfileCardRow
{
    qint64 id = 0;
    QString label;    // the display label: the label, or the id when it is blank
    QString url;      // empty for a file profile
    bool current = false;
    bool showsUsage = false;
    double usageProgress = 0;
    QString usageText;
    QDateTime lastUpdate; // invalid: never updated
    QString updatingKey;
    bool operator==(const ProfileCardRow &) const = default;
};

/// Turns the profiles and the current id into card rows (the texts in the current locale).
[[nodiscard]] QList<ProfileCardRow> profileCardRows(const models::ProfilesState &state,
                                                   const l10n::AppLocalizations &messages);

class ProfilesModel : public models::KeyedListModel<ProfileCardRow>
{
    Q_OBJECT
    QML_ELEMENT
    /// The profiles state in its QML form (a ProviderWatch's value of profilesStateProvider).
    Q_PROPERTY(QVariant state READ state WRITE setStateValue NOTIFY stateChanged)
    /// The grid's column count of the last state.
    Q_PROPERTY(int columns READ columns NOTIFY stateChanged)

public:
    /// The roles, each a field of ProfileCardRow.
    enum Roles {
        IdRole = Qt::UserRole + 1,
        LabelRole,
        UrlRole,
        IsUrlRole,          ///< a URL profile (a non-empty URL)
        CurrentRole,        ///< the current profile's card is drawn selected
        ShowsUsageRole,     ///< a URL profile with a quota
        UsageProgressRole,  ///< used / total, 0..1
        UsageTextRole,      ///< "2GB / 10GB · 2027-03-09"
        LastUpdateRole,     ///< a date, invalid when never updated
        UpdatingKeyRole,    ///< "profile_<id>", the key of the card's busy mark
    };
    Q_ENUM(Roles)

    using KeyedListModel::KeyedListModel;

    void setState(const models::ProfilesState &state, const l10n::AppLocalizations &messages)
    {
        m_columns = int(std::max<qint64>(1, state.columns));
        setItems(profileCardRows(state, messages));
    }

    [[nodiscard]] QVariant state() const { return m_state; }
    /// A value that is not a profiles state leaves the cards as they were.
    void setStateValue(const QVariant &value);
    [[nodiscard]] int columns() const { return m_columns; }
    /// The cards as [{ id, label, url }] in list order: what the reorder sheet copies on opening.
    Q_INVOKABLE [[nodiscard]] QVariantList entries() const;

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void stateChanged();

protected:
    [[nodiscard]] QString keyOf(const ProfileCardRow &row) const override { return QString::number(row.id); }
    [[nodiscard]] QVariant roleData(const ProfileCardRow &row, int role) const override;

private:
    QVariant m_state;
    int m_columns = 1;
};

} // namespace quorvel::profiles
