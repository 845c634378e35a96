// A container with every service the actions reach replaced by a fake: the
// providers' fakes (data store, core queries, IP lookup, hand-driven timers
// and clock) plus the actions' own (screens, core, desktop), a home folder in
// a temporary directory and the real profile file operations on it.
#pragma once

#include "../providers/fakes.h"

#include "actions/app_services.h"
#include "actions/session_state.h"
#include "providers/database_lists.h"
#include "providers/settings_providers.h"
#include "fake_core_api.h"
#include "fake_platform_services.h"
#include "fake_ui_services.h"

#include "common/wait_for_task.h"

#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace quorvel::actions::testing {

class AcceptingValidator final : public common::ConfigValidator
{
public:
    QCoro::Task<QString> validateConfig(QString) override { co_return QString(); }
};

struct ActionHarness : providers::testing::Harness {
    std::shared_ptr<FakeUiServices> ui = std::make_shared<FakeUiServices>();
    std::shared_ptr<FakeCoreApi> coreApi = std::make_shared<FakeCoreApi>();
    std::shared_ptr<FakePlatformServices> platform = std::make_shared<FakePlatformServices>();
    QTemporaryDir home;
    std::shared_ptr<common::AppPath> paths = std::make_shared<common::AppPath>(
        common::AppPath::Roots{home.path() + "/home", home.path() + "/downloads", home.path() + "/temp",
                               home.path() + "/cache", home.path() + "/bin"});
    common::Request request{*timers, common::Request::Options{}};
    AcceptingValidator validator;
    std::shared_ptr<common::ProfileService> profiles =
        std::make_shared<common::ProfileService>(*paths, request, validator);

    std::optional<state::Subscription> keepSettings;

    [[nodiscard]] std::vector<state::Override> actionServices()
    {
        return {
            uiServicesProvider.overrideWithValue(ui),
            coreControllerProvider.overrideWithValue(coreApi),
            platformServicesProvider.overrideWithValue(platform),
            appPathProvider.overrideWithValue(paths),
            profileServiceProvider.overrideWithValue(profiles),
            packageUserAgentProvider.overrideWithValue(QStringLiteral("Quorvel/v1.0.0 test")),
        };
    }

    std::unique_ptr<state::Container> makeActions(std::vector<state::Override> extra = {})
    {
        auto all = actionServices();
        for (auto &o : extra)
            all.push_back(std::move(o));
        auto c = make(std::move(all));
        // In the application the save path watches every setting; here this
        // keeps the auto-disposed settings (and what tests write to them) alive.
        keepSettings.emplace(c->listen<models::Config>(
            providers::configProvider, [](const std::optional<models::Config> &, const models::Config &) {}));
        (void)c->read(providers::profilesProvider); // the stored profiles arrive on the next turn
        turn();
        return c;
    }

    /// Runs a task to its end: turns the event loop and moves the clock on in
    /// 50 ms steps while it waits (at most `maxMs`).
    template <typename T>
    T drive(QCoro::Task<T> task, int maxMs = 20000)
    {
        bool done = false;
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
        auto runner = [&]() -> QCoro::Task<> {
            try {
                if constexpr (std::is_void_v<T>)
                    co_await std::move(task);
                else
                    result.emplace(co_await std::move(task));
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        auto running = runner();
        // Background builds finish in real time, so each step also waits a little.
        for (int waited = 0; !done && waited <= maxMs; waited += 10) {
            turn();
            if (done)
                break;
            QThread::msleep(1);
            turn();
            if (!done)
                advance(10);
        }
        if (!done)
            throw std::runtime_error("the task did not finish");
        if (error)
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*result);
    }
};

} // namespace quorvel::actions::testing
