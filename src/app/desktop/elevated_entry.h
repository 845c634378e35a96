#pragma once
// The client's executable doubles as the elevated step of the helper service's
// installation on Windows: the installation starts it again under elevation
// with kInstallServiceArgument (and kReplaceServiceArgument for a stale
// service). main hands its arguments here before anything else.
#include <QStringList>

#include <optional>

namespace quorvel::desktop {

enum class ElevatedStep { none, install, replace };

/// The step the arguments (program name first) ask for: only the exact forms
/// "<program> --install-helper-service" and "<program> --install-helper-service
/// --replace"; anything else is an ordinary start.
[[nodiscard]] ElevatedStep elevatedStepOf(const QStringList &arguments);

/// Windows: runs the step the arguments ask for and returns the process's exit
/// code. The helper is always the one next to the executable, never a path of
/// the arguments. None for an ordinary start, and always none on other systems
/// (Linux installs the helper through pkexec).
[[nodiscard]] std::optional<int> runElevatedStep(const QStringList &arguments);

} // namespace quorvel::desktop
