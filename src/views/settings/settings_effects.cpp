#include "views/settings/settings_effects.h"

#include "actions/store_action.h"
#include "actions/uiservices.h"
#include "providers/qml/facade.h"
#include "providers/state/container.h"

#include <QPointer>

namespace quorvel::settings {

QString resetApp(state::Container *container)
{
    if (!container) {
        return QStringLiteral("no state container installed");
    }
    try {
        // The store action cancels a pending settings save before it removes anything,
        // so a late save cannot bring the old settings back.
        auto clearing = container->notifier(actions::storeActionProvider)->handleClear();
        Q_UNUSED(clearing);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

void SettingsEffects::resetApp()
{
    const QString error = settings::resetApp(providers::qml::installedContainer());
    if (!error.isEmpty()) {
        emit resetFailed(error);
    }
}

void SettingsEffects::toast(const QString &text)
{
    if (state::Container *c = providers::qml::installedContainer()) {
        try {
            c->read(actions::uiServicesProvider)->showNotifier(text);
        } catch (const std::exception &) {
            // No UI services (a test scene): the toast has nowhere to go.
        }
    }
}

} // namespace quorvel::settings

#include "moc_settings_effects.cpp"
