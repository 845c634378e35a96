#include "actions/setup_action.h"

namespace quorvel::actions {

QCoro::Task<> SetupAction::applyProfile(bool, PreloadInvoke, bool) { co_return; }
void SetupAction::applyProfileDebounce(bool) {}
void SetupAction::autoApplyProfile() {}
QCoro::Task<models::VM2<QString, QString>> SetupAction::getProfile(models::PatchClashConfig, models::SetupState)
{
    co_return models::VM2<QString, QString>{};
}
QCoro::Task<QString> SetupAction::getProfileWithId(qint64) { co_return QString(); }
QCoro::Task<> SetupAction::updateStatus(bool, bool) { co_return; }
void SetupAction::changeStatus(bool) {}
QCoro::Task<> SetupAction::handleStop() { co_return; }
QCoro::Task<> SetupAction::initStatus() { co_return; }
bool SetupAction::isStart() const { return false; }
void SetupAction::fullSetup() {}
void SetupAction::changeMode(models::Mode) {}
void SetupAction::updateConfigDebounce() {}
void SetupAction::tryCheckIp() {}
QCoro::Task<> SetupAction::_setupConfig(bool, PreloadInvoke, bool) { co_return; }
QCoro::Task<models::Result<bool>> SetupAction::_requestAdmin(bool enable) { co_return models::Result<bool>::success(enable); }
QCoro::Task<> SetupAction::_handleStart() { co_return; }
models::SetupParams SetupAction::_setupParams() const { return {}; }
void SetupAction::onTick() {}

} // namespace quorvel::actions
