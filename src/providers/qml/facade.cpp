#include "providers/qml/facade.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>

#include <stdexcept>

namespace quorvel::providers::qml {

namespace {
struct Installed {
    state::Container *container = nullptr;
    QHash<QString, QPointer<QObject>> actions;
};
Installed &installed()
{
    static Installed i;
    return i;
}
} // namespace

void installContainer(state::Container *root)
{
    installed().container = root;
}

state::Container *installedContainer()
{
    return installed().container;
}

const QStringList &actionNames()
{
    static const QStringList names{
        QStringLiteral("setupAction"),  QStringLiteral("coreAction"),  QStringLiteral("proxiesAction"),
        QStringLiteral("commonAction"), QStringLiteral("systemAction"), QStringLiteral("storeAction"),
        QStringLiteral("themeAction"),  QStringLiteral("profilesAction"),
    };
    return names;
}

void registerAction(const QString &name, QObject *action)
{
    if (!actionNames().contains(name))
        throw std::invalid_argument("no action property named " + name.toStdString());
    if (action)
        QQmlEngine::setObjectOwnership(action, QQmlEngine::CppOwnership);
    installed().actions.insert(name, action);
}

QObject *registeredAction(const QString &name)
{
    return installed().actions.value(name);
}

void resetFacade()
{
    installed() = Installed{};
}

} // namespace quorvel::providers::qml
