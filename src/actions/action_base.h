// The shape every action shares: a notifier with an empty state whose
// commands are its methods, also a QObject so that screens call them as
// Q_INVOKABLEs. It reaches the injected services through its container.
#pragma once

#include "actions/core_api.h"
#include "actions/platform_services.h"
#include "actions/uiservices.h"

#include "common/debouncer.h"
#include "common/timer_source.h"
#include "providers/services.h"

#include <QObject>

#include <variant>

namespace quorvel::actions {

class ActionBase : public QObject, public st::Notifier<std::monostate>
{
    Q_OBJECT
public:
    std::monostate build(st::Ref &) override { return {}; }

protected:
    [[nodiscard]] UiServices &ui() const { return *container().read(uiServicesProvider); }
    [[nodiscard]] CoreApi &core() const { return *container().read(coreControllerProvider); }
    [[nodiscard]] PlatformServices &platform() const { return *container().read(platformServicesProvider); }
    [[nodiscard]] common::Debouncer &debouncer() const { return *container().read(providers::debouncerProvider); }
    [[nodiscard]] common::TimerSource &timers() const { return *container().read(providers::timerSourceProvider); }
    /// Milliseconds since the epoch, from the injected clock.
    [[nodiscard]] qint64 now() const { return container().read(providers::clockProvider)(); }
};

} // namespace quorvel::actions
