// The managers' commands, recorded one line each, for the tests of the managers
// and of the desktop glue that drives them.
#pragma once

#include "enum/enum_support.h"
#include "manager/manager_actions.h"

#include <QStringList>

#include <utility>

namespace quorvel::manager::testing {

/// Records every command a manager gives, one line each.
class RecordingActions final : public manager::ManagerActions
{
public:
    QStringList calls;

    void updateStart() override { calls << "updateStart"; }
    void updateMode() override { calls << "updateMode"; }
    void changeMode(models::Mode mode) override { calls << "changeMode " + models::enumNameQ(mode); }
    void updateAutoLaunch() override { calls << "updateAutoLaunch"; }
    void updateVisible() override { calls << "updateVisible"; }
    void updateSystemProxy() override { calls << "updateSystemProxy"; }
    void updateTun() override { calls << "updateTun"; }
    void updateTray() override { calls << "updateTray"; }
    void handleBackOrExit() override { calls << "handleBackOrExit"; }
    void handleExit() override { calls << "handleExit"; }
    void savePreferencesDebounce() override { calls << "savePreferencesDebounce"; }
    void updateGroupsDebounce() override { calls << "updateGroupsDebounce"; }
    void updateBrightness() override { calls << "updateBrightness"; }
    void updateViewSize(const models::ViewSize &) override { calls << "updateViewSize"; }
    void tryCheckIp() override { calls << "tryCheckIp"; }
    void startIpCheck() override { calls << "startIpCheck"; }
    void addCheckIpNum() override { calls << "addCheckIpNum"; }
    QCoro::Task<> setCoreListening(bool listening) override
    {
        calls << (listening ? "startListener" : "stopListener");
        co_return;
    }

    QStringList take() { return std::exchange(calls, {}); }
};

} // namespace quorvel::manager::testing
