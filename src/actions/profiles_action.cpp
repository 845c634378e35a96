#include "actions/profiles_action.h"

namespace quorvel::actions {

QCoro::Task<> ProfilesAction::addProfileFormURL(QString) { co_return; }
QCoro::Task<> ProfilesAction::addProfileFormFile() { co_return; }
QCoro::Task<> ProfilesAction::addProfileFormQrCode() { co_return; }
void ProfilesAction::putProfile(const models::Profile &) {}
QCoro::Task<> ProfilesAction::updateProfile(models::Profile, bool) { co_return; }
QCoro::Task<> ProfilesAction::autoUpdateProfiles() { co_return; }
QCoro::Task<> ProfilesAction::deleteProfile(qint64) { co_return; }
QCoro::Task<> ProfilesAction::clearEffect(qint64) { co_return; }
void ProfilesAction::updateCurrentSelectedMap(const QString &, const QString &) {}
QCoro::Task<models::Profile> ProfilesAction::updateQuorvelSubscriptionProfile(QuorvelSubscription, bool)
{
    co_return models::Profile{};
}

} // namespace quorvel::actions
