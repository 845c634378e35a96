// A container with every service the actions reach replaced by a fake, a
// hand-driven timer source and clock, and seeds for the settings.
#pragma once

#include "actions/session_state.h"
#include "fake_core_api.h"
#include "fake_platform_services.h"
#include "fake_timer_source.h"
#include "fake_ui_services.h"

#include "common/debouncer.h"
#include "common/wait_for_task.h"
#include "providers/services.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <memory>

namespace quorvel::actions::testing {

inline void spin()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct ActionHarness {
    std::shared_ptr<quorvel::testing::FakeTimerSource> timers = std::make_shared<quorvel::testing::FakeTimerSource>();
    std::shared_ptr<common::Debouncer> debouncer = std::make_shared<common::Debouncer>(*timers);
    std::shared_ptr<FakeUiServices> ui = std::make_shared<FakeUiServices>();
    std::shared_ptr<FakeCoreApi> core = std::make_shared<FakeCoreApi>();
    std::shared_ptr<FakePlatformServices> platform = std::make_shared<FakePlatformServices>();
    qint64 nowMs = 1'700'000'000'000;

    [[nodiscard]] std::vector<state::Override> overrides(std::vector<state::Override> extra = {})
    {
        std::vector<state::Override> o{
            uiServicesProvider.overrideWithValue(ui),
            coreControllerProvider.overrideWithValue(core),
            platformServicesProvider.overrideWithValue(platform),
            providers::debouncerProvider.overrideWithValue(debouncer),
            providers::timerSourceProvider.overrideWithValue(timers),
            providers::clockProvider.overrideWithValue([this] { return nowMs; }),
        };
        for (auto &e : extra)
            o.push_back(std::move(e));
        return o;
    }
};

} // namespace quorvel::actions::testing
