#include "actions/theme_action.h"

namespace quorvel::actions {

void ThemeAction::updateBrightness() {}
void ThemeAction::updateViewSize(const models::ViewSize &) {}

} // namespace quorvel::actions
