#include "platform/hot_keys.h"

#include <QKeyEvent>

namespace quorvel::platform {

QKeyCombination controlSingleActivator()
{
    return QKeyCombination(Qt::ControlModifier, Qt::Key_W);
}

bool matchesControlSingleActivator(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    // The keypad flag says where a key sits, not which modifier is held.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const auto wanted = controlSingleActivator();
    return event.key() == wanted.key() && modifiers == wanted.keyboardModifiers();
}

} // namespace quorvel::platform
