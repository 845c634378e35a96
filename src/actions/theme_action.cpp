#include "actions/theme_action.h"

#include "providers/runtime_providers.h"
#include "providers/view_providers.h"

namespace quorvel::actions {

void ThemeAction::updateBrightness()
{
    ui().afterNextFrame([this, alive = aliveToken()] {
        if (alive.expired())
            return;
        container().notifier(providers::systemBrightnessProvider)->setState(ui().platformBrightness());
    });
}

void ThemeAction::updateViewSize(const models::ViewSize &size)
{
    // Called while the application is being laid out: the value lands after
    // that frame, so no watcher rebuilds in the middle of a layout.
    ui().afterNextFrame([this, alive = aliveToken(), size] {
        if (alive.expired())
            return;
        container().notifier(providers::viewSizeProvider)->setState(size);
    });
}

const st::NotifierProvider<ThemeAction> themeActionProvider{"themeActionProvider", st::Lifetime::KeepAlive};

} // namespace quorvel::actions

#include "moc_theme_action.cpp"
