// A recording PlatformServices for tests.
#pragma once

#include "actions/platform_services.h"

#include <QStringList>

namespace quorvel::actions::testing {

class FakePlatformServices : public PlatformServices
{
public:
    QCoro::Task<platform::AuthorizeCode> authorizeCore() override
    {
        calls.append(QStringLiteral("authorizeCore"));
        co_return authorizeCode;
    }
    void exit() override { calls.append(QStringLiteral("exit")); }
    void back() override { calls.append(QStringLiteral("back")); }
    [[nodiscard]] bool hasWindow() const override { return window; }
    QCoro::Task<std::optional<bool>> isWindowVisible() override
    {
        calls.append(QStringLiteral("isWindowVisible"));
        {
        auto copy = windowVisible; // the coroutine library moves from what it returns
        co_return copy;
    }
    }
    void showWindow() override { calls.append(QStringLiteral("showWindow")); }
    void hideWindow() override { calls.append(QStringLiteral("hideWindow")); }
    void closeWindow() override { calls.append(QStringLiteral("closeWindow")); }
    [[nodiscard]] bool hasTray() const override { return tray; }
    void updateTray(const models::TrayState &state) override
    {
        calls.append(QStringLiteral("updateTray"));
        trayStates.append(state);
    }
    void destroyTray() override { calls.append(QStringLiteral("destroyTray")); }
    [[nodiscard]] bool hasSystemProxy() const override { return systemProxy; }
    QCoro::Task<> stopSystemProxy() override
    {
        calls.append(QStringLiteral("stopSystemProxy"));
        co_return;
    }

    QStringList calls;
    platform::AuthorizeCode authorizeCode = platform::AuthorizeCode::none;
    bool window = true;
    std::optional<bool> windowVisible = true;
    bool tray = true;
    QList<models::TrayState> trayStates;
    bool systemProxy = true;
};

} // namespace quorvel::actions::testing
