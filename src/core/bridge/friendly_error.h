#pragma once
#include <QString>

namespace quorvel::core {

// The text shown to the user for a core error: a port-in-use error of a local
// listener becomes a message naming the port; anything else comes back trimmed.
[[nodiscard]] QString friendlyUserError(const QString &text);

} // namespace quorvel::core
