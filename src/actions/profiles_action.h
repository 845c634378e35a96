// Every command on a whole profile: adding from a URL, a file or a QR code,
// storing, updating (one or all due), deleting with its files, the proxy
// choice of the current profile, and the provider account's subscription.
#pragma once

#include "actions/action_base.h"

#include "models/profile.h"
#include "quorvel/quorvel_auth_service.h"

namespace quorvel::actions {

/// The provider subscription the account hands over.
struct QuorvelSubscription {
    QString subscribeUrl;
    std::optional<QString> planName;
};

class ProfilesAction : public ActionBase
{
    Q_OBJECT
public:
    QCoro::Task<> addProfileFormURL(QString url);
    QCoro::Task<> addProfileFormFile();
    QCoro::Task<> addProfileFormQrCode();
    void putProfile(const models::Profile &profile);
    QCoro::Task<> updateProfile(models::Profile profile, bool showLoading = false);
    QCoro::Task<> autoUpdateProfiles();
    QCoro::Task<> deleteProfile(qint64 id);
    QCoro::Task<> clearEffect(qint64 id);
    Q_INVOKABLE void updateCurrentSelectedMap(const QString &groupName, const QString &proxyName);
    QCoro::Task<models::Profile> updateQuorvelSubscriptionProfile(QuorvelSubscription subscription,
                                                                  bool openProxies = true);
};

inline const st::NotifierProvider<ProfilesAction> profilesActionProvider{"profilesActionProvider",
                                                                         st::Lifetime::KeepAlive};

} // namespace quorvel::actions
