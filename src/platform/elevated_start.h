#pragma once
// Starting a program with administrator rights (`Windows.runas`). Only Windows has
// such a start: there the shell asks the user to allow it; elsewhere the call says
// it is not available and starts nothing.
#include <QString>

namespace quorvel::platform {

/// Whether this system offers the elevated start at all.
[[nodiscard]] bool elevatedStartAvailable();

/// Starts `program` (a full path, unquoted) with `arguments` under elevation and
/// returns without waiting for it. True when the program was started; a refused
/// prompt or a missing program is false. Logs the shell's result code at warning level.
bool startElevated(const QString &program, const QString &arguments);

} // namespace quorvel::platform
