// The desktop facilities the actions use: the helper service's authorisation
// for TUN, ending the process, the window, the tray and the system proxy.
// The application adapts the real objects; tests install a fake. A facility
// the platform lacks says so through its `has...` call.
#pragma once

#include "platform/helper_service.h"
#include "providers/services.h"
#include "models/view_state.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::actions {

namespace st = quorvel::state;

class PlatformServices
{
public:
    virtual ~PlatformServices() = default;

    /// Makes sure the helper service runs, installing it under elevation when needed.
    virtual QCoro::Task<platform::AuthorizeCode> authorizeCore() = 0;

    /// Closes the window when there is one and ends the process.
    virtual void exit() = 0;
    /// Hides the window, leaving the client in the tray.
    virtual void back() = 0;

    [[nodiscard]] virtual bool hasWindow() const = 0;
    /// None when the window cannot tell.
    virtual QCoro::Task<std::optional<bool>> isWindowVisible() = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void closeWindow() = 0;

    [[nodiscard]] virtual bool hasTray() const = 0;
    virtual void updateTray(const models::TrayState &state) = 0;
    virtual void destroyTray() = 0;

    [[nodiscard]] virtual bool hasSystemProxy() const = 0;
    virtual QCoro::Task<> stopSystemProxy() = 0;
};

extern const st::Computed<std::shared_ptr<PlatformServices>> platformServicesProvider;

} // namespace quorvel::actions
