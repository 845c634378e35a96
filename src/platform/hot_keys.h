#pragma once
// Keyboard shortcuts that the hot-key manager maps to intents.
#include <QKeyCombination>

class QKeyEvent;

namespace quorvel::platform {

/// The close-window shortcut: W with Control and no other modifier.
[[nodiscard]] QKeyCombination controlSingleActivator();

/// Whether a key press is that shortcut; repeated key events count too.
[[nodiscard]] bool matchesControlSingleActivator(const QKeyEvent &event);

} // namespace quorvel::platform
