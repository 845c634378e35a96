#pragma once

#include <string>

#include <windows.h>

namespace quorvel::service::windows {

/// "quorvelHelperService" as a NUL-terminated UTF-16 string, built per use.
[[nodiscard]] std::wstring ServiceNameWide();

/// The program entry: connects to the Service Control Manager and blocks while
/// the service runs. Started by anything else it writes "Error: ..." with the
/// Windows error code to standard error and returns 1.
int HelperMain();

/// The service entry the Service Control Manager calls on its own thread.
void WINAPI ServiceMain(DWORD argc, LPWSTR *argv);

/// Stop: stops the core and ends the process with exit code 0; interrogate:
/// NO_ERROR; anything else: ERROR_CALL_NOT_IMPLEMENTED.
DWORD WINAPI ControlHandler(DWORD control, DWORD eventType, LPVOID eventData, LPVOID context);

/// Registration, the one running-status report, then serving until the
/// process ends.
void RunService();

/// Where the installation's secret lives: %ProgramData%\quorvelHelperService\helper-secret.
[[nodiscard]] std::wstring SecretFilePath();

/// Installation step, run elevated by the installing user before the service
/// is created: writes a fresh secret that only SYSTEM, Administrators and that
/// user can read. Returns the process exit status.
int CreateSecretMain();

} // namespace quorvel::service::windows
