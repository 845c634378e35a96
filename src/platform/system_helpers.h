#pragma once
// `System`: the process-level helpers (the system's version, ending the process,
// hiding the window to the tray).
#include "platform/window.h"

namespace quorvel::platform {

/// The major version of the system: Windows' major version on Windows, the
/// kernel's major version elsewhere (the build reports where it really runs).
[[nodiscard]] int systemMajorVersion();

class System
{
public:
    explicit System(Window &window) : m_window(window) {}

    /// Closes the window, then ends the event loop with status 0.
    void exit();
    /// Hides the window, leaving the client in the tray.
    void back();

private:
    Window &m_window;
};

} // namespace quorvel::platform
