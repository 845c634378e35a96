#include "views/profiles/models/profiles_model.h"

#include "providers/qml/variant_convert.h"
#include "views/profiles/profile_rules.h"

namespace quorvel::profiles {

QList<ProfileCardRow> profileCardRows(const models::ProfilesState &state, const l10n::AppLocalizations &messages)
{
    QList<ProfileCardRow> rows;
    rows.reserve(state.profiles.size());
    for (const models::Profile &profile : state.profiles) {
        ProfileCardRow row;
        row.id = profile.id;
        row.label = models::ProfileExtension::realLabel(profile);
        row.url = profile.url;
        row.current = state.currentProfileId == profile.id;
        if (const auto usage = cardSubscription(profile, messages)) {
            row.showsUsage = true;
            row.usageProgress = usage->progress;
            row.usageText = usage->text;
        }
        row.lastUpdate = profile.lastUpdateDate.value_or(QDateTime());
        row.updatingKey = models::ProfileExtension::updatingKey(profile);
        rows.append(std::move(row));
    }
    return rows;
}

void ProfilesModel::setStateValue(const QVariant &value)
{
    m_state = value;
    try {
        setState(providers::qml::fromVariant<models::ProfilesState>(value), l10n::AppLocalizations{});
    } catch (const providers::qml::ConvertError &) {
        // Not a profiles state (yet): the cards stay as they were.
    }
    emit stateChanged();
}

QVariantList ProfilesModel::entries() const
{
    QVariantList out;
    for (const auto &row : items()) {
        out.append(QVariantMap{{QStringLiteral("id"), QString::number(row.id)},
                               {QStringLiteral("label"), row.label},
                               {QStringLiteral("url"), row.url}});
    }
    return out;
}

QHash<int, QByteArray> ProfilesModel::roleNames() const
{
    return {
        {IdRole, "profileId"},
        {LabelRole, "label"},
        {UrlRole, "url"},
        {IsUrlRole, "isUrl"},
        {CurrentRole, "current"},
        {ShowsUsageRole, "showsUsage"},
        {UsageProgressRole, "usageProgress"},
        {UsageTextRole, "usageText"},
        {LastUpdateRole, "lastUpdate"},
        {UpdatingKeyRole, "updatingKey"},
    };
}

QVariant ProfilesModel::roleData(const ProfileCardRow &row, int role) const
{
    switch (role) {
    case IdRole:
        return row.id;
    case LabelRole:
        return row.label;
    case UrlRole:
        return row.url;
    case IsUrlRole:
        return !row.url.isEmpty();
    case CurrentRole:
        return row.current;
    case ShowsUsageRole:
        return row.showsUsage;
    case UsageProgressRole:
        return row.usageProgress;
    case UsageTextRole:
        return row.usageText;
    case LastUpdateRole:
        return row.lastUpdate;
    case UpdatingKeyRole:
        return row.updatingKey;
    default:
        return {};
    }
}

} // namespace quorvel::profiles

#include "moc_profiles_model.cpp"
