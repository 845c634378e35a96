// The arithmetic of the theme manager: the text scale the whole client uses
// and the top inset it trusts.
#pragma once

#include "models/config.h"
#include "providers/state/container.h"

#include <functional>
#include <optional>

namespace quorvel::manager {

/// The setting's scale when enabled, else the platform's, clamped to 0.8..1.4.
[[nodiscard]] double effectiveTextScale(const models::TextScale &setting, double platformScale);

/// A top inset above 30 % of the screen height is not believed: 20 instead.
[[nodiscard]] double adjustedTopInset(double topInset, double screenHeight);

/// Keeps the client's text scale (`apply`) equal to effectiveTextScale of the
/// theme setting and the platform's factor, from the start and on every change.
class TextScaleFeed
{
public:
    TextScaleFeed(state::Container &container, double platformScale, std::function<void(double scale)> apply);

private:
    state::Subscription m_subscription;
};

} // namespace quorvel::manager
